// The harness itself: the pointer hits the top-most window, and the wait for stand-ins sees every
// process that still writes into the scenario's logs.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/form_layout.h"
#include "support/scenario.h"
#include "support/scenario_internal.h"

using scenario::Driver;
namespace fs = std::filesystem;

namespace {

// ---- overlapping windows ----

constexpr FormId kLowerForm = static_cast<FormId>(120);
constexpr FormId kUpperForm = static_cast<FormId>(121);
constexpr char kButton[] = "按钮1";

std::atomic<int> lower_clicks{0}, upper_clicks{0};
void OnLowerClick() { ++lower_clicks; }
void OnUpperClick() { ++upper_clicks; }

// Two windows of one size at one place, each with a button at the same spot.
const runtime::FormLayout& OverlappingForm(const char* routine) {
  static std::vector<runtime::FormLayout>* layouts = new std::vector<runtime::FormLayout>;
  layouts->reserve(2);
  runtime::FormLayout form;
  form.x = 100;
  form.y = 100;
  form.width = 200;
  form.height = 120;
  runtime::UnitLayout button;
  button.kind = runtime::UnitKind::Button;
  button.name = kButton;
  button.x = 40;
  button.y = 40;
  button.width = 100;
  button.height = 30;
  button.caption = "按钮";
  button.on_event = routine;
  form.units = {button};
  layouts->push_back(form);
  return layouts->back();
}

void LoadOverlappingWindows(Driver& d) {
  d.OnUi([] {
    RegisterRoutine("OnLowerClick", &OnLowerClick);
    RegisterRoutine("OnUpperClick", &OnUpperClick);
    RegisterFormLayout(kLowerForm, &OverlappingForm("OnLowerClick"));
    RegisterFormLayout(kUpperForm, &OverlappingForm("OnUpperClick"));
  });
  LoadDesignerWindow(kLowerForm);
  LoadDesignerWindow(kUpperForm);
  d.Settle();
}

// Hides and shows a window again, which brings it to the top.
void ShowAgain(Driver& d, FormId form) {
  WriteProperty(UnitRef{form}, Property::Visible, 0);
  WriteProperty(UnitRef{form}, Property::Visible, 1);
  d.Settle();
}

scenario::Options Bare() {
  scenario::Options options;
  options.start = scenario::Start::Nothing;
  return options;
}

TEST(HarnessPointer, AClickGoesToTheWindowOnTopWhicheverWindowTheTargetLiesIn) {
  scenario::RunScenario(Bare(), [](Driver& d) {
    LoadOverlappingWindows(d);
    d.ClickUnit({kLowerForm, kButton});  // covered by the later window
    EXPECT_EQ(lower_clicks, 0);
    EXPECT_EQ(upper_clicks, 1);

    ShowAgain(d, kLowerForm);
    d.ClickUnit({kUpperForm, kButton});
    EXPECT_EQ(lower_clicks, 1);
    EXPECT_EQ(upper_clicks, 1);
  });
}

// ---- stand-ins ----

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  std::vector<char*> argv, envp;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// The kernel lets the spawner go on before the new program's environment is in place.
void WaitUntilStarted(pid_t pid) {
  const fs::path environ_file = fs::path("/proc") / std::to_string(pid) / "environ";
  for (;;) {
    std::ifstream in(environ_file);
    if (in.peek() != std::ifstream::traits_type::eof()) return;
  }
}

// Reads what the process writes into the FIFO (it waits in its open until then) and reaps it.
std::string Drain(const fs::path& fifo, pid_t pid) {
  std::string data;
  const int fd = open(fifo.c_str(), O_RDONLY);
  if (fd >= 0) {
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, n);
    close(fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return data;
}

// A stand-in still writing keeps the wait going: the xdg-open stand-in run from the scratch
// folder (named here through a link, as a TMPDIR with a link in it would), and an opener script
// run by the shell, known only by the log its environment names.
TEST(HarnessStandins, EveryProcessWritingIntoTheScratchFolderCounts) {
  const fs::path scratch = scenario::internal::MakeScratchFolder();
  const fs::path outside = scenario::internal::MakeScratchFolder();
  const fs::path link = outside / "link";
  fs::create_directory_symlink(scratch, link);
  fs::create_directories(scratch / "bin");
  fs::copy_file(fs::path(Env("TAMBLIX_STANDIN_DIR")) / "xdg-open", scratch / "bin/xdg-open");
  ASSERT_EQ(mkfifo((outside / "bin-log").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((scratch / "opened.log").c_str(), 0600), 0);

  struct Case {
    const char* name;
    std::vector<std::string> arguments, environment;
    fs::path fifo, named_as;
    std::string written;
  } cases[] = {
      {"stand-in under the scratch folder",
       {(scratch / "bin/xdg-open").string(), "https://a.example/"},
       {"TAMBLIX_OPEN_LOG=" + (outside / "bin-log").string()},
       outside / "bin-log",
       link,
       "https://a.example/\n"},
      {"opener script",
       {"/bin/sh", "-c", "echo \"$0\" >> \"$TAMBLIX_OPEN_LOG\"", "https://b.example/"},
       {"TAMBLIX_OPEN_LOG=" + (scratch / "opened.log").string()},
       scratch / "opened.log",
       scratch,
       "https://b.example/\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t pid = Spawn(c.arguments, c.environment);
    ASSERT_GT(pid, 0);
    WaitUntilStarted(pid);
    EXPECT_TRUE(scenario::internal::StandinsRunning(c.named_as));
    EXPECT_EQ(Drain(c.fifo, pid), c.written);
    EXPECT_FALSE(scenario::internal::StandinsRunning(c.named_as));
  }
  scenario::internal::RemoveScratchFolder(scratch);
  scenario::internal::RemoveScratchFolder(outside);
}

}  // namespace
