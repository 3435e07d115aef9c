// The scenario run: the program in-process on the UI (main) thread, the body on a driver thread.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "app/program.h"
#include "core/program_objects.h"
#include "kit/kit.h"
#include "testing/beep_recorder.h"
#include "testing/kit_testing.h"
#include "platform/clock.h"
#include "testing/manual_clock.h"
#include "platform/shell.h"
#include "platform/threads.h"
#include "runtime/app_host.h"
#include "testing/runtime_testing.h"
#include "scenario_internal.h"

namespace scenario {
namespace internal {
namespace {

std::map<std::string, ChildBody>& Children() {
  static auto* children = new std::map<std::string, ChildBody>;
  return *children;
}

std::atomic<bool> scenario_started{false};

// The clean-up frees every program-wide object and sets it to null; the start-up made them
// before anything else ran.
bool ProgramObjectsReleased() { return MainKitWindow == nullptr && MessageBoxButtons == nullptr; }

// The child's report for its parent: exit code, whether the clean-up ran, toolkit releases.
void ReportProcessEnd(int code) {
  const char* file = std::getenv("TAMBLIX_CHILD_RESULT_FILE");
  if (!file) return;
  char line[128];
  const int length = std::snprintf(line, sizeof line, "%d cleanup=%d releases=%d\n", code,
                                   ProgramObjectsReleased() ? 1 : 0, kit_testing::ReleaseCount());
  const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (write(fd, line, static_cast<std::size_t>(length)) < 0) perror("scenario: result file");
  close(fd);
}

// Outside a child the program must not end the process: that path belongs in RunChild.
void FailOnProcessEnd(int code) {
  RemoveOwnScratchFolder();
  std::fprintf(stderr,
               "\nscenario: the program ended the process (code %d, clean-up %s) during a "
               "scenario; run paths that end the process with RunChild\n",
               code, ProgramObjectsReleased() ? "ran" : "not run");
  std::fflush(nullptr);
  _exit(1);
}

// The result of a test that ends with the process instead of returning to the test runner.
[[noreturn]] void EndWithTestResult(bool child) {
  const bool failed = ::testing::Test::HasFailure();
  RemoveOwnScratchFolder();
  if (child) {
    std::fflush(nullptr);
    _exit(failed ? kChildBodyFailed : kChildBodyReturned);
  }
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::printf("scenario: the body ended while the program was inside a modal loop\n");
  if (test) {
    std::printf("[  %s  ] %s.%s\n", failed ? "FAILED" : "    OK", test->test_suite_name(),
                test->name());
  }
  std::fflush(nullptr);
  _exit(failed ? 1 : 0);
}

class ChildTest : public ::testing::Test {
 public:
  ChildTest(ChildBody body, Options options) : body_(body), options_(options) {}
  void TestBody() override {
    RunScenario(options_, [this](Driver& driver) { body_(driver); });
  }

 private:
  ChildBody body_;
  Options options_;
};

// A second scenario in one process (the binary run without a filter) runs in a fresh process.
void RelayToFreshProcess() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  ASSERT_NE(test, nullptr);
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const ProcessResult result = RunThisBinary({filter}, {});
  std::printf("%s", result.output.c_str());
  EXPECT_TRUE(result.exited_normally && result.exit_code == 0)
      << "the scenario failed in its own process (exit code " << result.exit_code << ")";
}

}  // namespace

Scenario& Current() {
  static auto* scenario = new Scenario;
  return *scenario;
}

void RemoveOwnScratchFolder() {
  Scenario& scenario = Current();
  if (scenario.owns_root) RemoveScratchFolder(scenario.root);
  scenario.owns_root = false;
}

int ChildMain(const char* name, int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto found = Children().find(name);
  if (found == Children().end()) {
    std::fprintf(stderr, "scenario: no child body named %s\n", name);
    return kChildUnknown;
  }
  Current().child = true;
  const Options options = DecodeOptions(
      std::getenv("TAMBLIX_CHILD_OPTIONS") ? std::getenv("TAMBLIX_CHILD_OPTIONS") : "");
  const ChildBody body = found->second;
  ::testing::RegisterTest(
      "ScenarioChild", name, nullptr, nullptr, __FILE__, __LINE__,
      [body, options]() -> ::testing::Test* { return new ChildTest(body, options); });
  GTEST_FLAG_SET(filter, std::string("ScenarioChild.") + name);
  const int failed = RUN_ALL_TESTS();
  RemoveOwnScratchFolder();
  std::fflush(nullptr);
  _exit(failed ? kChildBodyFailed : kChildBodyReturned);
}

}  // namespace internal

using namespace internal;

bool RegisterChild(const char* name, ChildBody body) {
  Children()[name] = body;
  return true;
}

ChildResult RunChild(const std::string& name, const Options& options) {
  const std::filesystem::path scratch = MakeScratchFolder();
  const std::string result_file = (scratch / "child-result").string();
  const ProcessResult process = RunThisBinary(
      {},
      {"TAMBLIX_CHILD_SCENARIO=" + name, "TAMBLIX_CHILD_OPTIONS=" + EncodeOptions(options),
       "TAMBLIX_CHILD_RESULT_FILE=" + result_file, "TAMBLIX_SCENARIO_ROOT=" + scratch.string()});
  ChildResult result;
  result.exited_normally = process.exited_normally;
  result.exit_code = process.exit_code;
  result.output = process.output;
  std::ifstream report(result_file);
  int code = 0;
  std::string cleanup, releases;
  if (report >> code >> cleanup >> releases) {
    result.cleanup_ran = cleanup == "cleanup=1";
    result.release_count = std::atoi(releases.substr(releases.find('=') + 1).c_str());
  }
  WaitForStandins(scratch);
  RemoveScratchFolder(scratch);
  if (!process.exited_normally || process.exit_code == kChildBodyFailed ||
      process.exit_code == kChildUnknown) {
    std::printf("---- child %s ----\n%s---- end of child %s ----\n", name.c_str(),
                process.output.c_str(), name.c_str());
  }
  return result;
}

void RunScenario(const Options& options, const std::function<void(Driver&)>& body) {
  if (scenario_started.exchange(true)) {
    RelayToFreshProcess();
    return;
  }
  Scenario& scenario = Current();
  scenario.options = options;

  runtime::UseWidgetDialogs();
  platform::RecordBeeps();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::UseManualClock();
  PrepareFolders(scenario);
  platform::SetProcessEndObserver(scenario.child ? &ReportProcessEnd : &FailOnProcessEnd);
  static int argc = 1;
  static char name[] = "scenario";
  static char* argv[] = {name, nullptr};
  runtime::StartApplication(argc, argv);
  TrackWindowStacking();
  runtime_testing::SetDefaultRandomSeed(1);
  // A layout binding a routine nobody registered ends the scenario at its load.
  runtime_testing::RequireKnownRoutines();

  // The driver starts once the UI thread runs its loop and the start-up has begun.
  std::mutex mutex;
  std::condition_variable changed;
  bool ui_running = false;
  std::atomic<bool> body_done{false};
  const int base_level = QThread::currentThread()->loopLevel() + 1;
  QEventLoop harness_loop;
  const bool program_loop = options.start == Start::Program;

  auto finish = [&] {
    // Only from the loop the harness entered can the scenario unwind back to the test runner;
    // inside a modal loop the process ends here with the test's result.
    if (QThread::currentThread()->loopLevel() != base_level) EndWithTestResult(scenario.child);
    body_done = true;
    if (program_loop) {
      runtime_testing::StopMessageLoop();
    } else {
      harness_loop.quit();
    }
  };

  std::thread driver_thread([&] {
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return ui_running; });
    }
    Driver driver;
    driver.Settle();
    try {
      body(driver);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the scenario body threw: " << error.what();
    } catch (...) {
      ADD_FAILURE() << "the scenario body threw";
    }
    if (scenario.child) EndWithTestResult(true);
    platform::PostToUi(finish);
  });

  auto mark_running = [&] {
    std::lock_guard lock(mutex);
    ui_running = true;
    changed.notify_all();
  };

  switch (options.start) {
    case Start::Program:
      if (scenario.child) {
        platform::PostToUi(mark_running);
        RunProgram();
      }
      ProgramStartUp();
      platform::PostToUi(mark_running);
      for (;;) {
        RunMessageLoop();
        if (body_done) break;
        // The program's own loop ended: the program ends as RunProgram ends it.
        ExitProgram(0);
      }
      break;
    case Start::MainWindow:
      SetUpProgram();
      platform::PostToUi([&] {
        mark_running();
        LoadDesignerWindow(FormId::MainForm);
      });
      harness_loop.exec();
      break;
    case Start::Nothing:
      SetUpProgram();
      platform::PostToUi(mark_running);
      harness_loop.exec();
      break;
  }
  driver_thread.join();
}

}  // namespace scenario
