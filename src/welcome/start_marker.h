#pragma once
// The empty marker file the splash window writes and the terms window deletes.
#include "platform/basic_types.h"

Text StartMarkerPath();
