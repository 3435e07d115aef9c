#pragma once
// The headers in kit/internal/ are the toolkit's inside: its own sources, its tests and its
// benchmarks include them. Every other layer uses the public face, kit/kit.h and what it
// includes; there this guard stops the build.
#ifndef TAMBLIX_KIT_INSIDE
#error "kit/internal/ is the toolkit's inside: include kit/kit.h"
#endif
