/*
 * Forwards the test seams to the runtime's internal functions. It also looks up loaded forms and
 * units through FindForm and FindUnit, and gives nullptr, 0 or an empty list when the form, its
 * layout or the unit is not found.
 */
#include "testing/runtime_testing.h"

#include <QVariant>
#include <QWidget>

#include "runtime/internal/runtime_internal.h"
#include "runtime/internal/unit_widgets.h"

using namespace runtime::detail;

namespace runtime_testing {

void StopMessageLoop() { runtime::detail::StopMessageLoop(); }

void SetDefaultRandomSeed(std::optional<std::uint32_t> seed) {
  runtime::detail::SetDefaultRandomSeed(seed);
}

void RequireKnownRoutines(bool required) { runtime::detail::RequireKnownRoutines(required); }

std::vector<std::string> UnknownRoutineNames(FormId form) {
  const runtime::FormLayout* layout = LayoutOf(form);
  return layout ? UnknownRoutineBindings(*layout) : std::vector<std::string>{};
}

QWidget* FormWidgetOf(FormId form) {
  FormInstance* found = FindForm(form);
  return found ? found->widget.data() : nullptr;
}

QWidget* UnitWidgetOf(UnitRef unit) {
  FormInstance* found = FindForm(unit.form);
  if (!found) return nullptr;
  // A reference without a unit stands for the form itself, so the form's top-level widget is
  // returned.
  if (!unit.unit) return found->widget.data();
  UnitInstance* u = FindUnit(found, unit.unit);
  // qobject_cast gives nullptr for a unit whose object is not a widget.
  return u ? qobject_cast<QWidget*>(u->object.data()) : nullptr;
}

int WindowAlpha(FormId form) {
  FormInstance* found = FindForm(form);
  // A missing form, or one whose widget is gone, reads as 0 rather than the 255 of a window whose
  // alpha was never set.
  if (!found || !found->widget) return 0;
  const QVariant alpha = found->widget->property("tamblixAlpha");
  return alpha.isValid() ? alpha.toInt() : 255;
}

}  // namespace runtime_testing
