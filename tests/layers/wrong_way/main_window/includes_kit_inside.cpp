// A subsystem includes the toolkit's inside.
// expect: kit/internal/ is the toolkit's inside
#include "kit/internal/accessibility.h"
