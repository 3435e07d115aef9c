// The build's folders for a test binary started by hand: ctest hands every test these variables,
// and a direct run (build/tests/unit_platform --gtest_filter=...) finds the same folders here.
// A variable that is already set keeps its value.
#include <cstdlib>

namespace {

struct BuildEnvironment {
  BuildEnvironment() {
    setenv("TAMBLIX_STANDIN_DIR", TAMBLIX_BUILD_STANDIN_DIR, 0);
    setenv("TAMBLIX_SOURCE_DIR", TAMBLIX_BUILD_SOURCE_DIR, 0);
    setenv("TAMBLIX_TEST_OUTPUT_DIR", TAMBLIX_BUILD_TEST_OUTPUT_DIR, 0);
  }
};

// Before main, so before any test or the harness reads the environment.
const BuildEnvironment build_environment;

}  // namespace
