// core asks for a subsystem above it.
// expect: main_window/main_window.h: No such file or directory
#include "main_window/main_window.h"
