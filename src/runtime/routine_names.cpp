// The routine names a layout binds, checked against the registered routines before it loads.
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "runtime/internal/runtime_internal.h"

namespace runtime::detail {
namespace {

// Off in the program, whatever the build: an unknown name makes its event do nothing. Test
// harnesses turn it on through RequireKnownRoutines.
std::atomic<bool> known_routines_required{false};

}  // namespace

std::vector<std::string> UnknownRoutineBindings(const FormLayout& layout) {
  std::vector<std::string> unknown;
  auto check = [&unknown](const char* unit, const char* name, bool link) {
    if (!name || !*name) return;
    if (link ? IsLinkRoutineRegistered(name) : IsRoutineRegistered(name)) return;
    unknown.push_back(std::string(unit) + ": " + name);
  };
  for (const char* name : {layout.on_created, layout.on_destroyed, layout.on_close_request})
    check("form", name, false);
  for (const UnitLayout& unit : layout.units)
    check(unit.name ? unit.name : "", unit.on_event, unit.kind == UnitKind::Link);
  return unknown;
}

void CheckRoutineNames(const FormLayout& layout) {
  if (!known_routines_required.load(std::memory_order_relaxed)) return;
  const std::vector<std::string> unknown = UnknownRoutineBindings(layout);
  if (unknown.empty()) return;
  for (const std::string& binding : unknown) {
    std::fprintf(stderr, "layout %s binds a routine nobody registered: %s\n",
                 layout.name ? layout.name : "", binding.c_str());
  }
  std::fflush(stderr);
  std::abort();
}

void RequireKnownRoutines(bool required) {
  known_routines_required.store(required, std::memory_order_relaxed);
}

}  // namespace runtime::detail
