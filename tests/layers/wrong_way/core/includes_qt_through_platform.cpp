// A subsystem includes a platform header that brings Qt in.
// expect: platform/qt_text.h
// expect: QString: No such file or directory
#include "platform/qt_text.h"
