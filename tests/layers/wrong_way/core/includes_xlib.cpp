// A subsystem includes an X11 header, which lies in the system include folder every compile
// sees: the check of what each object read finds it.
// expect: core reads /usr/include/X11/Xlib.h, which is not part of the standard library
#include <X11/Xlib.h>
