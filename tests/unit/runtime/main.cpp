// The runtime's tests run on Qt's offscreen platform with the manual clock; the test thread is
// the UI thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "testing/manual_clock.h"
#include "runtime/app_host.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::UseManualClock();
  runtime::StartApplication(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  _exit(result);  // workers may still sleep on the clock
}
