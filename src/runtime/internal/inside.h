#pragma once
// The headers in runtime/internal/ are the runtime's inside: its own sources, its tests and the
// test machinery's inspection of it include them. Every other layer uses the public headers
// (runtime/designer_runtime.h, runtime/unit_services.h, runtime/app_host.h); there this guard
// stops the build.
#ifndef TAMBLIX_RUNTIME_INSIDE
#error "runtime/internal/ is the runtime's inside: include runtime/designer_runtime.h"
#endif
