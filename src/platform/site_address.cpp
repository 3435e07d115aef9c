/*
 * Derives the site's host and domain from a build-time address; each is computed once, on first
 * use, and then returned by reference.
 */
#include "platform/site_address.h"

#ifndef TAMBLIX_SITE_ADDRESS
#define TAMBLIX_SITE_ADDRESS "https://www.velquor.example"
#endif

namespace platform {

Text HostOfAddress(const Text& address) {
  std::size_t start = address.find("://");
  start = start == Text::npos ? 0 : start + 3;
  std::size_t end = address.find_first_of("/?#", start);
  Text host = address.substr(start, end == Text::npos ? Text::npos : end - start);
  const std::size_t at = host.rfind('@');
  if (at != Text::npos) host.erase(0, at + 1);
  const std::size_t colon = host.find(':');
  if (colon != Text::npos) host.erase(colon);
  return host;
}

Text DomainOfHost(const Text& host) {
  const std::size_t dot = host.find('.');
  // A single-label host has no parent domain; it stands for itself.
  return dot == Text::npos ? host : host.substr(dot + 1);
}

const Text& SiteAddress() {
  static const Text address = TAMBLIX_SITE_ADDRESS;
  return address;
}

const Text& SiteHost() {
  static const Text host = HostOfAddress(SiteAddress());
  return host;
}

const Text& SiteDomain() {
  static const Text domain = DomainOfHost(SiteHost());
  return domain;
}

}  // namespace platform
