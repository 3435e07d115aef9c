// The built program started where no X server answers, or where the server lacks the screen
// DISPLAY names, or where Qt's own connection fails after the program's check passed: one line
// that names the display and what the program needs, and exit code 1, instead of Qt's abort.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/x_server.h"

namespace {

struct ProgramRun {
  int exit_code = -1;
  std::string output;
};

std::filesystem::path StandinDir() {
  const char* standins = std::getenv("TAMBLIX_STANDIN_DIR");
  return standins ? standins : "";
}

// Runs the built program with `environment` in front of its command line.
ProgramRun RunBuiltProgram(const std::string& environment) {
  const std::filesystem::path program = StandinDir().parent_path() / "bin" / "tamblix";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                              environment + " '" + program.string() + "' 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

void ExpectTheOneLine(const ProgramRun& run, const std::string& names) {
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_THAT(run.output, ::testing::StartsWith("tamblix: "));
  EXPECT_THAT(run.output, ::testing::HasSubstr(names));
  EXPECT_THAT(run.output, ::testing::HasSubstr("X11 session, or XWayland under a Wayland"));
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
}

TEST(DisplayCheck, WithoutAnXServerTheProgramSaysWhatItNeedsAndEndsWithCodeOne) {
  const struct {
    const char* environment;
    const char* names;  // how the line names the display
  } rows[] = {
      {"", "DISPLAY is empty"},
      {"DISPLAY=:4093", "\":4093\""},
      {"DISPLAY=:4093 WAYLAND_DISPLAY=wayland-0", "\":4093\""},
      {"DISPLAY=:4093 QT_QPA_PLATFORM=wayland", "\":4093\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.environment);
    ExpectTheOneLine(RunBuiltProgram(row.environment), row.names);
  }
}

TEST(DisplayCheck, AServerThatHalfWorksEndsWithTheSameLineAndCodeOne) {
  const test_support::VirtualXServer server;
  if (server.display().empty()) GTEST_SKIP() << "needs Xvfb";
  const std::string display = server.display();
  const std::string fail_qt_connection =
      " LD_PRELOAD=" + (StandinDir() / "fail_x_connection.so").string() +
      " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0";
  const struct {
    std::string environment;
    std::string names;
  } rows[] = {
      // The server exists; the screen does not.
      {"DISPLAY=" + display + ".1", "\"" + display + ".1\" has no screen 1"},
      // The check reaches the server, Qt's own connection then fails.
      {"DISPLAY=" + display + fail_qt_connection, "cannot open the X display \"" + display + "\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.environment);
    ExpectTheOneLine(RunBuiltProgram(row.environment), row.names);
  }
}

}  // namespace
