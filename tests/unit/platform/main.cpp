// The platform tests run on a real Qt application with the UI dispatcher on the main thread.
// Every test uses the manual clock except the RealClock suite.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "platform/clock.h"
#include "testing/manual_clock.h"
#include "platform/threads.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  if (::testing::GTEST_FLAG(filter).rfind("RealClock", 0) != 0) platform::UseManualClock();
  platform::StartUiDispatcher();
  return RUN_ALL_TESTS();
}
