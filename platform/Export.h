// Export.h: VEXLOR_API marks the names a viewer links against. The libraries
// are compiled with hidden visibility, so a shared build exports these names
// and nothing else: the layer's internals and whatever the tests reach stay
// inside. In the static libraries the mark changes nothing. Messages.h,
// SysUtils.h and Failure.h include this header; the other public headers get
// it through them.
#pragma once

#if defined(__GNUC__)
#define VEXLOR_API __attribute__((visibility("default")))
#else
#define VEXLOR_API
#endif
