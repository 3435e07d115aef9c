// A subsystem includes the runtime's inside.
// expect: runtime/internal/ is the runtime's inside
#include "runtime/internal/unit_widgets.h"
