// The built program started where no X server answers: one line that names the display and
// what the program needs, and exit code 1, instead of Qt's abort.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct ProgramRun {
  int exit_code = -1;
  std::string output;
};

// Runs the built program with `environment` in front of its command line.
ProgramRun RunBuiltProgram(const std::string& environment) {
  const char* standins = std::getenv("TAMBLIX_STANDIN_DIR");
  const std::filesystem::path program =
      std::filesystem::path(standins ? standins : "").parent_path() / "bin" / "tamblix";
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

TEST(DisplayCheck, WithoutAnXServerTheProgramSaysWhatItNeedsAndEndsWithCodeOne) {
  const struct {
    const char* environment;
    const char* names;  // how the line names the display
  } rows[] = {
      {"", "DISPLAY is empty"},
      {"DISPLAY=:4093", "\":4093\""},
      {"DISPLAY=:4093 WAYLAND_DISPLAY=wayland-0", "\":4093\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.environment);
    const ProgramRun run = RunBuiltProgram(row.environment);
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_THAT(run.output, ::testing::StartsWith("tamblix: "));
    EXPECT_THAT(run.output, ::testing::HasSubstr(row.names));
    EXPECT_THAT(run.output, ::testing::HasSubstr("X11 session, or XWayland under a Wayland"));
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
  }
}

}  // namespace
