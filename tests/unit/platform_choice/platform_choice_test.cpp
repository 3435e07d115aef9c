// X11 is chosen for the program alone: a Wayland session's QT_QPA_PLATFORM=wayland (with no
// Wayland plugin installed here) still runs through X11, a headless platform chosen from outside
// is kept, and the programs it starts see the user's own QT_QPA_PLATFORM.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/x_server.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ChildRun {
  int exit_code = -1;
  std::string output;
};

bool NamedIn(const std::string& entry, const std::vector<std::string>& names) {
  const std::string name = entry.substr(0, entry.find('=') + 1);
  for (const std::string& other : names) {
    if (other.compare(0, other.find('=') + 1, name) == 0) return true;
  }
  return false;
}

// This binary as the child, with `extra` in place of the parent's variables of the same names
// and without the parent's QT_QPA_PLATFORM.
ChildRun RunChild(const std::vector<std::string>& extra) {
  std::vector<std::string> entries = extra;
  for (char** entry = environ; *entry; ++entry) {
    if (!NamedIn(*entry, extra) && !NamedIn(*entry, {"QT_QPA_PLATFORM="})) {
      entries.emplace_back(*entry);
    }
  }
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  char* argv[] = {const_cast<char*>(self.c_str()), nullptr};

  ChildRun run;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (spawned == 0) {
    char buffer[4096];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  close(output[0]);
  return run;
}

TEST(PlatformChoice, X11ForTheProgramAloneAndTheUsersOwnPlatformForWhatItStarts) {
  const test_support::VirtualXServer server;
  if (server.display().empty()) GTEST_SKIP() << "needs Xvfb";
  const char* standins = std::getenv("TAMBLIX_STANDIN_DIR");
  ASSERT_NE(standins, nullptr);
  const fs::path recorder = fs::path(standins) / "record_environment";

  const struct {
    std::optional<std::string> exported;  // the user's QT_QPA_PLATFORM
    const char* chosen;                   // the platform the program runs on
    const char* started_see;              // what a started program finds
  } rows[] = {
      {std::nullopt, "xcb", "QT_QPA_PLATFORM unset"},
      {"wayland", "xcb", "QT_QPA_PLATFORM=wayland"},
      {"offscreen", "offscreen", "QT_QPA_PLATFORM=offscreen"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.exported.value_or("(unset)"));
    char pattern[] = "/tmp/tamblix-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path scratch = pattern;
    // The desktop opener on PATH is the recorder too.
    fs::create_directories(scratch / "bin");
    fs::copy_file(recorder, scratch / "bin" / "xdg-open");
    const fs::path log = scratch / "environment.log";
    std::vector<std::string> environment = {
        "TAMBLIX_PLATFORM_CHILD=1",
        "DISPLAY=" + server.display(),
        "PATH=" + (scratch / "bin").string() + ":" + std::getenv("PATH"),
        "HOME=" + scratch.string(),
        "TAMBLIX_RECORDER=" + recorder.string(),
        "TAMBLIX_ENVIRONMENT_LOG=" + log.string(),
    };
    if (row.exported) environment.push_back("QT_QPA_PLATFORM=" + *row.exported);

    const ChildRun run = RunChild(environment);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_THAT(run.output, ::testing::HasSubstr(std::string("platform=") + row.chosen));
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_THAT(lines, ::testing::ElementsAre(row.started_see, row.started_see)) << run.output;
    fs::remove_all(scratch);
  }
}

}  // namespace
