// Designer timers: periodic on the program clock, ticking whether or not their window is shown.
// While their window is hidden they tick on a coarse common beat instead of their own: each
// tick still runs, later, and the process wakes twice a second for all of them rather than
// every few milliseconds for a window nobody sees.
#include <string>

#include "platform/clock.h"
#include "runtime/internal/runtime_internal.h"

namespace runtime::detail {
namespace {

constexpr std::int64_t kHiddenBeatUs = 500'000;

// The first beat at or after `due_us`; beats fall on whole multiples from the clock's zero, so
// timers whose periods are multiples of the beat keep their times when started on one.
std::int64_t NextBeat(std::int64_t due_us) {
  return (due_us + kHiddenBeatUs - 1) / kHiddenBeatUs * kHiddenBeatUs;
}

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
  if (!form->visible) next = NextBeat(next);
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
  const std::int64_t due = clock.NowUs() + static_cast<std::int64_t>(unit.interval) * 1000;
  Arm(form.id, unit.layout->name, unit, form.visible ? due : NextBeat(due));
}

void StopTimers(FormInstance& form) {
  for (auto& [name, unit] : form.units) {
    if (unit.timer) platform::ProgramClock().Cancel(unit.timer);
    unit.timer = 0;
  }
}

}  // namespace runtime::detail
