// The clipboard and window titles need a GUI application with the UI dispatcher.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/threads.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  platform::StartUiDispatcher();
  return RUN_ALL_TESTS();
}
