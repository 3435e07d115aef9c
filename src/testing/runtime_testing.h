#pragma once
// Test seams of the runtime, for the scenario harness and the runtime's own tests. UI thread
// unless stated.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/designer_runtime.h"

class QWidget;

namespace runtime_testing {
// Makes a running RunMessageLoop return although windows are still loaded. Any thread.
void StopMessageLoop();
// The seed SeedRandom uses when it is given none (nullopt: a fresh random seed). Any thread.
void SetDefaultRandomSeed(std::optional<std::uint32_t> seed);
// From now on, loading a layout that binds a routine nobody registered ends the process, naming
// the layout, the unit and the routine, or with `false` ignores the name (as the program always
// does). Any thread.
void RequireKnownRoutines(bool required = true);
// The routine names the layout registered for `form` binds that nobody registered, each as
// "<unit>: <name>" ("form" for the form's own events). Any thread.
std::vector<std::string> UnknownRoutineNames(FormId form);
// The top-level widget of a loaded window; the widget of a unit (nullptr for a timer or a
// common dialog, or when not loaded).
QWidget* FormWidgetOf(FormId form);
QWidget* UnitWidgetOf(UnitRef unit);
// The opacity last set with SetWindowTransparency, exactly (255 when never set).
int WindowAlpha(FormId form);
}  // namespace runtime_testing
