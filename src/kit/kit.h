#pragma once
// The skinned toolkit: everything the program's windows call.
#include "kit/controls.h"
#include "kit/kit_values.h"
#include "kit/toolkit.h"
#include "kit/window.h"
