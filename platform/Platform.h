/// @file Platform.h
/// @brief The whole platform layer, the stand-in for the form library and the
/// window system's graphics calls.
///
/// Includes every other header of the layer; Vexlor.h includes it.
#pragma once

#include "Classes.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Failure.h"
#include "Forms.h"
#include "Graphics.h"
#include "Messages.h"
#include "SysUtils.h"
#include "Wgl.h"
