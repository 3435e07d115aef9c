/*
 * Checks that OpenLibraryFunctions binds a whole list of named functions from a shared library or
 * binds none of them, using the C math library's cos and sin as known symbols. It also checks that
 * the audio library loaders hand every thread the same loaded table, with its function pointers
 * filled in.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/canberra_library.h"
#include "platform/pulse_library.h"
#include "platform/shared_library.h"

namespace {

using MathFunction = double(double);

TEST(SharedLibrary, BindsEveryFunctionOrNone) {
  struct Case {
    const char* soname;
    const char* second;
    bool opens;
  };
  const Case cases[] = {
      {"libm.so.6", "sin", true},
      {"libm.so.6", "no_such_function_in_libm", false},  // incomplete: nothing bound
      {"libno-such-library.so.0", "sin", false},          // missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " " + c.second);
    MathFunction* cosine = nullptr;
    MathFunction* second = nullptr;
    // Each case binds cos and then a second name, so when only the second name or the whole
    // library is missing, cos staying null shows that nothing is kept from a partial bind.
    EXPECT_EQ(platform::OpenLibraryFunctions(
                  c.soname, {platform::Bind("cos", cosine), platform::Bind(c.second, second)}),
              c.opens);
    if (c.opens) {
      ASSERT_NE(cosine, nullptr);
      EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
      // sin(0) is 0 and cos(0) is 1, so these values show that each pointer was bound to its own
      // symbol.
      EXPECT_DOUBLE_EQ(second(0.0), 0.0);
    } else {
      EXPECT_EQ(cosine, nullptr);
      EXPECT_EQ(second, nullptr);
    }
  }
}

// The audio libraries are opened once, whichever thread asks first.
TEST(SharedLibrary, AudioLibrariesOpenOnceFromAnyThread) {
  const platform::PulseLibrary* pulse[4] = {};
  const platform::CanberraLibrary* canberra[4] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    // Four threads call both loaders at the same time, and all of them must get identical pointers
    // from a single load.
    threads.emplace_back([&, i] {
      pulse[i] = platform::LoadPulseLibrary();
      canberra[i] = platform::LoadCanberraLibrary();
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_NE(pulse[0], nullptr);  // the Debian package depends on both
  ASSERT_NE(canberra[0], nullptr);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(pulse[i], pulse[0]);
    EXPECT_EQ(canberra[i], canberra[0]);
  }
  EXPECT_NE(pulse[0]->threaded_mainloop_new, nullptr);
  EXPECT_NE(canberra[0]->context_play, nullptr);
}

}  // namespace
