// The main of every scenario test binary: a child scenario when the environment names one,
// otherwise the tests. The process ends without static destructors: the program's threads and
// windows are still alive when the tests are done.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "scenario_internal.h"

int main(int argc, char** argv) {
  if (const char* child = std::getenv("TAMBLIX_CHILD_SCENARIO"); child && *child) {
    return scenario::internal::ChildMain(child, argc, argv);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  scenario::internal::RemoveOwnScratchFolder();
  std::fflush(nullptr);
  _exit(result);
}
