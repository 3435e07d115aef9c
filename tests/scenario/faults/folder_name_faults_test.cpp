// The program folder under a name that is not UTF-8 (an archive unpacked from another code page
// gives such names) or that holds a '\': its pictures, the decoder library and the companion
// programs are all found, since a path keeps the folder's bytes.
#include <gtest/gtest.h>

#include "faults_test_support.h"

using namespace faults_test;

namespace {

struct FolderCase {
  const char* name;
  const char* folder;
};

void PrintTo(const FolderCase& row, std::ostream* out) { *out << row.name; }

class FolderNameFaults : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderNameFaults, MainWindowFindsItsPicturesDecoderAndCompanions) {
  scenario::Options options = MainWindowOptions();
  options.program_folder_name = GetParam().folder;
  scenario::RunScenario(options, [](Driver& d) {
    AnswerMessage(d, "音源解码器加载成功\r\n解码器版本号：V5.3.9.1(RAR高级版)\r\nVelquor网！ - " +
                         Domain());
    ExpectNoMessage(d);
    EXPECT_TRUE(MainWindowView(d).visible);
    EXPECT_TRUE(d.Control(StepButtons[0].GetId()).has_normal_image);

    CallUpSoundSourceController(d);
    EXPECT_EQ(StartsOf(d, "Corvane/Corvane.exe"), 1);
    ExpectNoMessage(d);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Names, FolderNameFaults,
    testing::Values(FolderCase{"Latin1", "caf\xE9"}, FolderCase{"Backslash", "a\\b"},
                    FolderCase{"Gbk", "\xD2\xF4\xC0\xD6 tools"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace
