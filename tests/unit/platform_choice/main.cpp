// The platform the application starts on, and the environment of the programs it starts. Each
// case runs in a child process of this binary (one application object per process) on an X
// server of the test's own; the child is this main with TAMBLIX_PLATFORM_CHILD set.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/shell.h"
#include "runtime/app_host.h"

namespace {

std::size_t LinesIn(const char* path) {
  std::ifstream in(path);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// Starts the application as the program does, names the platform Qt chose on stdout, then starts
// the recording stand-in directly (as RunFile starts a companion) and through the desktop
// opener (as a web address is opened), and waits until both have written their line.
int RunChild(int argc, char** argv) {
  if (!runtime::StartApplication(argc, argv)) return 2;
  std::printf("platform=%s\n", qPrintable(QGuiApplication::platformName()));
  std::fflush(stdout);
  const char* recorder = std::getenv("TAMBLIX_RECORDER");
  const char* log = std::getenv("TAMBLIX_ENVIRONMENT_LOG");
  if (!recorder || !log) return 3;
  if (!platform::StartProgram(recorder, {})) return 4;
  if (!platform::OpenAddress("https://example.org/")) return 5;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (LinesIn(log) < 2 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("TAMBLIX_PLATFORM_CHILD")) return RunChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
