#pragma once
// Test seams of the runtime, for the scenario harness and the runtime's own tests. UI thread
// unless stated.
#include <cstdint>
#include <optional>

#include "runtime/designer_runtime.h"

class QWidget;

namespace runtime_testing {
// Makes a running RunMessageLoop return although windows are still loaded. Any thread.
void StopMessageLoop();
// The seed SeedRandom uses when it is given none (nullopt: a fresh random seed). Any thread.
void SetDefaultRandomSeed(std::optional<std::uint32_t> seed);
// The top-level widget of a loaded window; the widget of a unit (nullptr for a timer or a
// common dialog, or when not loaded).
QWidget* FormWidgetOf(FormId form);
QWidget* UnitWidgetOf(UnitRef unit);
// The opacity last set with SetWindowTransparency, exactly (255 when never set).
int WindowAlpha(FormId form);
}  // namespace runtime_testing
