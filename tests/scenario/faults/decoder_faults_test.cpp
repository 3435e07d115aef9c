// The decoder check fails whenever no file stands under the decoder's name: the fatal message,
// then the process ends with code 0 and without the clean-up.
#include <gtest/gtest.h>

#include "faults_test_support.h"

using namespace faults_test;

namespace {

// `_Exit(7)` ends the child at once, without exit handlers. So any failed step shows in the parent
// as code 7, never as the 0 the parent expects.
[[noreturn]] void FailChild(const char* why) {
  std::fprintf(stderr, "decoder fault child: %s\n", why);
  std::fflush(nullptr);
  std::_Exit(7);
}

// Every path through here ends in `FailChild`. The child passes only if the process itself ends
// while settling after the fatal box has been answered. No box may appear before the 3000 ms
// pause.
void ExpectFatalPath(Driver& d) {
  LoadMainWindow(d);
  if (d.MessageBox()) FailChild("a message before the pause");
  d.Advance(3000);
  const auto box = d.MessageBox();
  if (!box) FailChild("no fatal message");
  if (box->text != "致命错误\r\n检测到未安装音源解码器，请安装后再试！Velquor网！ - " + Domain()) {
    FailChild("not the fatal message");
  }
  d.AnswerMessageBox();
  SettleAfterModal(d);
  d.Advance(2000);
  FailChild("the process outlived the fatal message");
}

SCENARIO_CHILD(FaultDecoderMissing) { ExpectFatalPath(driver); }

// A directory under the decoder's file name must fail the check the same way a missing file does.
SCENARIO_CHILD(FaultDecoderIsAFolder) {
  fs::create_directory(fs::path(driver.ProgramFolder()) / "Sorvenna.dll");
  ExpectFatalPath(driver);
}

// Both children are run in separate processes. Each must exit normally with code 0, and the
// clean-up must not have run.
TEST(DecoderFaults, NoDecoderFileEndsTheProcessWithCodeZeroAndNoCleanUp) {
  scenario::Options options = NothingLoaded();
  options.decoder_present = false;
  for (const char* child : {"FaultDecoderMissing", "FaultDecoderIsAFolder"}) {
    const scenario::ChildResult result = scenario::RunChild(child, options);
    EXPECT_TRUE(result.exited_normally) << child << "\n" << result.output;
    EXPECT_EQ(result.exit_code, 0) << child << "\n" << result.output;
    EXPECT_FALSE(result.cleanup_ran) << child;
  }
}

}  // namespace
