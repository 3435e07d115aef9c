#pragma once
#include "platform/basic_types.h"

namespace platform {
// The maker's web site as set at build time ("https://www.velquor.example").
const Text& SiteAddress();
// Its host name as users type it ("www.velquor.example").
const Text& SiteHost();
// The host without its first label ("velquor.example").
const Text& SiteDomain();
}  // namespace platform
