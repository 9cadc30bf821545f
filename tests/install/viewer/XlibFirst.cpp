// A viewer that also uses Xlib and GLX directly, including them before the
// framework: the window system's macros and global names (Screen, Window,
// Status, None, Bool ...) must leave the framework's headers intact.
#include <X11/Xlib.h>
#include <GL/glx.h>

#include <vexlor/Teksturowanie.h>
#include <vexlor/Vexlor.h>

#include "XlibViewer.h"
