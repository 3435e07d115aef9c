// Designer timers: periodic on the program clock, ticking whether or not their window is shown.
#include <string>

#include "platform/clock.h"
#include "runtime/runtime_internal.h"

namespace runtime::detail {
namespace {

void Tick(FormId form_id, const std::string& name, platform::TimerId id);

void Arm(FormId form_id, const std::string& name, UnitInstance& unit, std::int64_t due_us) {
  unit.due_us = due_us;
  auto holder = std::make_shared<platform::TimerId>(0);
  unit.timer = platform::ProgramClock().Schedule(
      due_us, [form_id, name, holder] { Tick(form_id, name, *holder); });
  *holder = unit.timer;
}

void Tick(FormId form_id, const std::string& name, platform::TimerId id) {
  FormInstance* form = FindLiveForm(form_id);
  UnitInstance* unit = FindUnit(form, name.c_str());
  if (!unit || unit->timer != id) return;  // stopped or restarted meanwhile
  // The next period is armed before the routine runs, which may stop or restart it.
  platform::Clock& clock = platform::ProgramClock();
  const std::int64_t period = static_cast<std::int64_t>(unit->interval) * 1000;
  std::int64_t next = unit->due_us + period;
  // A tick that came late does not pile up: like a window timer it is simply later.
  if (next <= clock.NowUs()) next = clock.NowUs() + period;
  Arm(form_id, name, *unit, next);
  RunRoutine(unit->layout->on_event);
}

}  // namespace

void SetTimerInterval(FormInstance& form, UnitInstance& unit, int interval) {
  platform::Clock& clock = platform::ProgramClock();
  if (unit.timer) clock.Cancel(unit.timer);
  unit.timer = 0;
  unit.interval = std::max(0, interval);
  if (unit.interval == 0) return;
  Arm(form.id, unit.layout->name, unit,
      clock.NowUs() + static_cast<std::int64_t>(unit.interval) * 1000);
}

void StopTimers(FormInstance& form) {
  for (auto& [name, unit] : form.units) {
    if (unit.timer) platform::ProgramClock().Cancel(unit.timer);
    unit.timer = 0;
  }
}

}  // namespace runtime::detail
