// The program's start-up, its two ways of ending, and the harness the other scenarios rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <deque>
#include <mutex>
#include <ostream>
#include <tuple>

#include "core/program_objects.h"
#include "kit/kit.h"
#include "main_window/main_window.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "platform/threads.h"
#include "testing/runtime_testing.h"
#include "support/scenario.h"
#include "welcome/fade_button.h"

using runtime::UnitKind;
using scenario::Driver;
using scenario::Start;
using ::testing::ElementsAre;

namespace {

// Every element of a program-wide array exists and none is created yet.
template <typename Control>
bool AllEmpty(const Control* controls, std::size_t count) {
  // A null array fails the check instead of passing with nothing to inspect. An id of 0 marks an
  // element whose control has not been created yet.
  if (!controls) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (controls[i].GetId() != 0) return false;
  }
  return true;
}

constexpr std::size_t kProgramObjectElements =
    1 + kStepButtonCount + kPageContainerCount + kMainLabelCount + kMainButtonCount +
    kOptionSwitchCount + kMainEditBoxCount + kMainCheckBoxCount + kMainDropDownCount +
    kPopupMenuCount + 1 + kAnimatedPictureCount + kProgressBarCount + 1 + kMessageBoxLabelCount +
    1 + kMessageBoxButtonCount;

TEST(StartUp, WhenTheSplashIsUpTheObjectsTheSettingsAndTheToolkitAreReady) {
  scenario::RunScenario({.start = Start::Program}, [](Driver& d) {
    // The program objects are read inside OnUi, so the reads happen on the UI thread rather than
    // on the scenario's thread.
    d.OnUi([] {
      EXPECT_NE(MainKitWindow, nullptr);
      EXPECT_NE(MessageBoxKitWindow, nullptr);
      // The main kit window object already exists, but its id of 0 shows that no control has been
      // created for it.
      EXPECT_TRUE(MainKitWindow && MainKitWindow->GetId() == 0);
      EXPECT_TRUE(AllEmpty(StepButtons, kStepButtonCount));
      EXPECT_TRUE(AllEmpty(PageContainers, kPageContainerCount));
      EXPECT_TRUE(AllEmpty(MainLabels, kMainLabelCount));
      EXPECT_TRUE(AllEmpty(MainButtons, kMainButtonCount));
      EXPECT_TRUE(AllEmpty(OptionSwitches, kOptionSwitchCount));
      EXPECT_TRUE(AllEmpty(MainEditBoxes, kMainEditBoxCount));
      EXPECT_TRUE(AllEmpty(MainCheckBoxes, kMainCheckBoxCount));
      EXPECT_TRUE(AllEmpty(MainDropDowns, kMainDropDownCount));
      EXPECT_TRUE(AllEmpty(PopupMenus, kPopupMenuCount));
      EXPECT_TRUE(AllEmpty(SoundSourceGrid, 1));
      EXPECT_TRUE(AllEmpty(AnimatedPictures, kAnimatedPictureCount));
      EXPECT_TRUE(AllEmpty(ProgressBars, kProgressBarCount));
      EXPECT_TRUE(AllEmpty(MessageBoxLabels, kMessageBoxLabelCount));
      EXPECT_TRUE(AllEmpty(MessageBoxIcon, 1));
      EXPECT_TRUE(AllEmpty(MessageBoxButtons, kMessageBoxButtonCount));
      // No image button has been wrapped yet; the terms window wraps its buttons later.
      EXPECT_EQ(FadeButtons.Size(), 0u);
    });
    // The fade defaults, before the terms window sets its own step.
    EXPECT_EQ(FadeStepInterval.load(), 10);
    // The default of 1 is the setting under which a press fades toward the pressed image instead
    // of showing it at once.
    EXPECT_EQ(FadeOnPress.load(), 1);
    EXPECT_EQ(KitDefaultFontFamily(), "微软雅黑") << "Noto Sans CJK SC stands in for it";
    EXPECT_EQ(KitGetDefaultTextColor(), 0xFE000000u);

    // This is an ASSERT, so the position, size and caption reads below never run against a form
    // that failed to load.
    ASSERT_TRUE(d.IsLoaded(FormId::StartForm));
    EXPECT_TRUE(d.IsShown(UnitRef{FormId::StartForm}));
    EXPECT_FALSE(d.IsLoaded(FormId::TermsForm));
    EXPECT_EQ(d.Read({FormId::StartForm}, Property::Left), 50);
    EXPECT_EQ(d.Read({FormId::StartForm}, Property::Top), 50);
    // The grab's size is the splash's client size, 460 by 160.
    EXPECT_EQ(d.Grab(FormId::StartForm).size(), QSize(460, 160));
    EXPECT_EQ(d.Caption({FormId::StartForm, "标签4"}), "Tamblix智能编曲客户端");
    EXPECT_EQ(d.Caption({FormId::StartForm, "标签3"}), "Beautiful melody");
    EXPECT_EQ(d.Caption({FormId::StartForm, "标签2"}), "NQ-Z内核正在初始化");
    d.OnUi([] {
      QWidget* splash = runtime_testing::FormWidgetOf(FormId::StartForm);
      EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    });
    // The screenshot is compared only after 100 ms of scenario time have run.
    d.Advance(100);  // the splash fades in meanwhile
    EXPECT_TRUE(d.MatchesScreenshot(FormId::StartForm, "splash_startup.png"));
  });
}

// Every routine the five windows' layouts name is registered by the start-up (the scenarios also
// stop at the load of any layout that names one nobody registered).
TEST(StartUp, EveryWindowBindsOnlyRegisteredRoutines) {
  // Start::Nothing runs no start-up, so only the five layouts' routine names are checked. The form
  // is cast to int in the failure message to show which form named an unknown routine.
  scenario::RunScenario({.start = Start::Nothing}, [](Driver&) {
    for (FormId form : {FormId::StartForm, FormId::TermsForm, FormId::MainForm, FormId::CaptureForm,
                        FormId::MessageBoxForm}) {
      EXPECT_THAT(runtime_testing::UnknownRoutineNames(form), ::testing::IsEmpty())
          << static_cast<int>(form);
    }
  });
}

// ---- the ways the program ends, each in a process of its own ----

SCENARIO_CHILD(ExitProgramOnTheUiThread) {
  // Each SCENARIO_CHILD body runs in a process of its own, started by RunChild under the name
  // given here. Ending that process never ends the test runner.
  driver.OnUi([] { ExitProgram(0); });
}

// A plain function, because StartThread takes a function pointer; ExitProgram is then called off
// the UI thread.
void ExitFromWorker() { ExitProgram(0); }
SCENARIO_CHILD(ExitProgramOnAWorker) {
  // The thread handle is released at once and the thread is never joined. Settle lets the worker's
  // exit take effect.
  driver.OnUi([] { ReleaseThreadHandle(StartThread(&ExitFromWorker)); });
  driver.Settle();
}

// Every window gone: the message loop returns and the program ends through ExitProgram.
SCENARIO_CHILD(LastWindowCloses) {
  // Under Start::Program the splash is the only loaded window at this point, so closing it leaves
  // no windows.
  CloseDesignerWindow(FormId::StartForm);
  driver.Settle();
}

SCENARIO_CHILD(TerminateSelf) {
  driver.OnUi([] { TerminateSelf(); });
}

SCENARIO_CHILD(EndProcessNow) {
  driver.OnUi([] { platform::EndProcessNow(0); });
}

TEST(Exits, EachEndsWithCodeZeroAndOnlyExitProgramCleansUp) {
  struct Case {
    const char* child;
    bool cleanup;
  };
  // Each child name must match a SCENARIO_CHILD name exactly, because RunChild looks the child up
  // by that string.
  const Case cases[] = {
      {"ExitProgramOnTheUiThread", true}, {"ExitProgramOnAWorker", true},
      {"LastWindowCloses", true},         {"TerminateSelf", false},
      {"EndProcessNow", false},
  };
  for (const Case& c : cases) {
    const scenario::ChildResult result = scenario::RunChild(c.child, {.start = Start::Program});
    EXPECT_TRUE(result.exited_normally) << c.child << "\n" << result.output;
    EXPECT_EQ(result.exit_code, 0) << c.child << "\n" << result.output;
    EXPECT_EQ(result.cleanup_ran, c.cleanup) << c.child;
    // The clean-up releases every element, never-created ones included; nothing else did.
    EXPECT_EQ(result.release_count, c.cleanup ? static_cast<int>(kProgramObjectElements) : 0)
        << c.child;
  }
}

// ---- the harness: time, workers and modal windows ----

constexpr FormId kHarnessForm = static_cast<FormId>(200);
constexpr FormId kModalForm = static_cast<FormId>(201);

// Each entry holds a time in whole milliseconds of the program clock and what happened. The
// defaulted == is what the vector comparison and ElementsAre use.
struct Entry {
  std::int64_t ms;
  std::string what;
  bool operator==(const Entry&) const = default;
};
// Lets gtest print an entry as "ms what" in failure messages.
void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.ms << " " << entry.what; }
// Guards the log, because Note is called both from timer routines on the UI thread and from worker
// threads.
std::mutex log_mutex;
std::vector<Entry> log_entries;
void Note(const std::string& what) {
  std::lock_guard lock(log_mutex);
  // Integer division truncates: 30 999 µs is logged as 30 ms.
  log_entries.push_back({platform::ProgramClock().NowUs() / 1000, what});
}
std::vector<Entry> TakeLog() {
  std::lock_guard lock(log_mutex);
  // Returns a copy made under the lock, so the caller can sort it without racing writers.
  return log_entries;
}

void OnFastTick() { Note("fast"); }
void OnSlowTick() { Note("slow"); }
// Closing the modal form is what lets ModalWorker's LoadDesignerWindow(kModalForm, true) return.
void OnCloseModal() { CloseDesignerWindow(kModalForm); }

// Each call builds a fresh layout and stores it in a deque. A deque's push_back never moves
// existing elements, so the pointer handed to RegisterFormLayout stays valid. Calling it twice for
// one id stores two copies.
const runtime::FormLayout& Layout(FormId id) {
  static std::deque<runtime::FormLayout> layouts;
  runtime::FormLayout form;
  form.width = 200;
  form.height = 120;
  // The harness form holds a label that the worker writes to, plus two timers with 30 ms and 500
  // ms intervals.
  if (id == kHarnessForm) {
    runtime::UnitLayout label;
    label.kind = UnitKind::Label;
    label.name = "标签1";
    label.width = 100;
    label.height = 24;
    runtime::UnitLayout fast, slow;
    fast.kind = slow.kind = UnitKind::Timer;
    fast.name = "时钟1";
    fast.interval = 30;
    fast.on_event = "OnFastTick";
    slow.name = "时钟2";
    slow.interval = 500;
    slow.on_event = "OnSlowTick";
    form.units = {label, fast, slow};
  } else {
    // Any other id gets the modal layout: one button whose routine closes the modal form.
    form.x = 300;
    runtime::UnitLayout button;
    button.kind = UnitKind::Button;
    button.name = "按钮1";
    button.caption = "关闭";
    button.x = 20;
    button.y = 20;
    button.width = 80;
    button.height = 30;
    button.on_event = "OnCloseModal";
    form.units = {button};
  }
  layouts.push_back(form);
  return layouts.back();
}

void WritingWorker() {
  // The 28 writes fall every 700 ms, the last at 19 600 ms, which is inside the test's 20 s. The
  // 29th would come at 20 300 ms, so the final caption is "28".
  for (int n = 1; n <= 28; ++n) {
    WaitMilliseconds(700);
    WriteTextProperty({kHarnessForm, "标签1"}, Property::Caption, std::to_string(n));
    Note("worker");
  }
}

// All three routines are registered before any layout is loaded, since a load stops at a routine
// name nobody registered.
void PrepareHarnessForms() {
  RegisterRoutine("OnFastTick", &OnFastTick);
  RegisterRoutine("OnSlowTick", &OnSlowTick);
  RegisterRoutine("OnCloseModal", &OnCloseModal);
  RegisterFormLayout(kHarnessForm, &Layout(kHarnessForm));
  RegisterFormLayout(kModalForm, &Layout(kModalForm));
}

TEST(Harness, TwentySecondsOfTimersAndAWaitingWorkerArriveInTimeOrder) {
  scenario::RunScenario({.start = Start::Nothing}, [](Driver& d) {
    PrepareHarnessForms();
    LoadDesignerWindow(kHarnessForm);
    ReleaseThreadHandle(StartThread(&WritingWorker));
    // The start time is taken after the worker starts. This holds because its 700 ms waits run on
    // the same scenario clock that Advance moves.
    const std::int64_t start = d.NowMs();
    d.Advance(20000);
    EXPECT_EQ(d.NowMs(), start + 20000);

    std::vector<Entry> expected;
    // 20 000 / 30 rounds down to 666 fast ticks, the last at 19 980 ms. There are 40 slow ticks up
    // to 20 000 ms and 28 worker writes up to 19 600 ms.
    for (std::int64_t t = 30; t <= 20000; t += 30) expected.push_back({start + t, "fast"});
    for (std::int64_t t = 500; t <= 20000; t += 500) expected.push_back({start + t, "slow"});
    for (std::int64_t t = 700; t <= 20000; t += 700) expected.push_back({start + t, "worker"});
    std::vector<Entry> seen = TakeLog();
    // The raw log must never go backward in time. Entries sharing a millisecond can come in either
    // order, though: at 3500 ms both a slow tick and a worker write happen.
    for (std::size_t i = 1; i < seen.size(); ++i) {
      ASSERT_LE(seen[i - 1].ms, seen[i].ms) << "entry " << i << " is out of time order";
    }
    auto by_time = [](const Entry& a, const Entry& b) {
      return std::tie(a.ms, a.what) < std::tie(b.ms, b.what);
    };
    // Sorting both lists by (ms, what) breaks those ties the same way, so the comparison ignores
    // order within a millisecond.
    std::sort(seen.begin(), seen.end(), by_time);
    std::sort(expected.begin(), expected.end(), by_time);
    EXPECT_TRUE(seen == expected) << "every tick and every write, at its time";
    EXPECT_EQ(d.Caption({kHarnessForm, "标签1"}), "28");
  });
}

void ModalWorker() {
  Note("modal worker loads");
  // Passing true loads the form as modal, so this call blocks the worker until the window closes.
  LoadDesignerWindow(kModalForm, true);
  Note("modal worker goes on");
}
void OtherWorker() {
  for (int n = 0; n < 5; ++n) {
    WaitMilliseconds(100);
    Note("other worker");
  }
}

TEST(Harness, AWorkersModalWindowBlocksOnlyThatWorker) {
  scenario::RunScenario({.start = Start::Nothing}, [](Driver& d) {
    PrepareHarnessForms();
    const std::int64_t start = d.NowMs();
    ReleaseThreadHandle(StartThread(&ModalWorker));
    ReleaseThreadHandle(StartThread(&OtherWorker));
    // The other worker's 300 ms note is logged during this Advance, before the click. That is why
    // the expected log puts it ahead of "modal worker goes on" at the same millisecond.
    d.Advance(300);
    EXPECT_TRUE(d.IsShown(UnitRef{kModalForm}));
    d.ClickUnit({kModalForm, "按钮1"});  // a real click into the modal window closes it
    EXPECT_FALSE(d.IsLoaded(kModalForm));
    d.Advance(200);
    // Builds an expected entry at a time relative to the scenario's start.
    auto at = [&](std::int64_t ms, const char* what) { return Entry{start + ms, what}; };
    EXPECT_THAT(TakeLog(), ElementsAre(at(0, "modal worker loads"), at(100, "other worker"),
                                       at(200, "other worker"), at(300, "other worker"),
                                       at(300, "modal worker goes on"), at(400, "other worker"),
                                       at(500, "other worker")));
  });
}

}  // namespace
