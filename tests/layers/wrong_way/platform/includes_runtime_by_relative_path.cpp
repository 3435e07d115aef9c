// The platform reaches a runtime header by a path relative to its own file, past its view: the
// check of what each object read names the layer the header belongs to.
// expect: a header of runtime, which is not below it in src/layers.txt
#include "../../../../src/runtime/app_host.h"
