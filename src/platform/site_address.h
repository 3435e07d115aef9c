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

namespace platform {
// How the two are derived (exposed for tests): the host part of an address (no scheme, user,
// port or path) and a host without its first label (a single-label host stays as it is).
Text HostOfAddress(const Text& address);
Text DomainOfHost(const Text& host);
}  // namespace platform
