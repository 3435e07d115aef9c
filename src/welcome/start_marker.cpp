/*
 * Builds the marker file's path from the special folder and a fixed file name.
 */
#include "welcome/start_marker.h"

#include "runtime/designer_runtime.h"

Text StartMarkerPath() { return SpecialFolderPath() + "pvlomrd.zip"; }
