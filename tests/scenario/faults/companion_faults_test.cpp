// Companion programs that cannot run, and no web opener on PATH: the window carries on as if
// they had started, and nothing is reported.
#include <gtest/gtest.h>

#include <fstream>

#include "faults_test_support.h"

using namespace faults_test;

namespace {

// Three ways a companion program can fail to run: absent, without execute permission, or exiting
// at once with a nonzero code.
enum class Companion { Missing, NotExecutable, FailsAtOnce };

struct CompanionCase {
  const char* name;
  Companion fault;
};

// Paths relative to the program folder, one for each companion the test breaks.
constexpr const char* kCompanions[] = {"Corvane/Corvane.exe", "Brevand/Brevand.exe",
                                       "Quillet/1.exe", "Quillet/2.exe"};

// `fs::remove` on a missing file just returns false. The two `fs::permissions` calls, though, need
// the file to exist and throw otherwise. Parent folders are created first so that the script
// written for `FailsAtOnce` can be opened.
void BreakCompanions(const fs::path& program, Companion fault) {
  for (const char* relative : kCompanions) {
    const fs::path file = program / relative;
    fs::create_directories(file.parent_path());
    switch (fault) {
      case Companion::Missing:
        fs::remove(file);
        break;
      case Companion::NotExecutable:
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace);
        break;
      case Companion::FailsAtOnce:
        // A shell script made executable that exits with code 3 as soon as it runs.
        std::ofstream(file, std::ios::trunc) << "#!/bin/sh\nexit 3\n";
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::replace);
        break;
    }
  }
}

std::ostream& operator<<(std::ostream& out, const CompanionCase& row) { return out << row.name; }

class CompanionFaults : public testing::TestWithParam<CompanionCase> {};

// In every case, the status labels must read exactly as they do for working companions, and no box
// may appear. `StartedPrograms` must also stay empty.
TEST_P(CompanionFaults, StatusTextsAreSetAllTheSameAndNothingIsReported) {
  const Companion fault = GetParam().fault;
  RunMainWindow([fault](Driver& d) {
    BreakCompanions(d.ProgramFolder(), fault);

    CallUpSoundSourceController(d);
    ExpectNoMessage(d);
    EXPECT_EQ(LabelText(d, 5), "当前音源状态：已调用音源");

    GoToPage(d, 3);
    d.Click(StepButtons[10].GetId());
    ExpectNoMessage(d);
    EXPECT_EQ(LabelText(d, 3), "当前状态：干声录制完毕    解析状态：波形未解析");

    EXPECT_TRUE(d.StartedPrograms().empty());
    EXPECT_TRUE(MainWindowView(d).visible);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Broken, CompanionFaults,
    testing::Values(CompanionCase{"Missing", Companion::Missing},
                    CompanionCase{"NotExecutable", Companion::NotExecutable},
                    CompanionCase{"FailsAtOnce", Companion::FailsAtOnce}),
    [](const testing::TestParamInfo<CompanionCase>& info) { return std::string(info.param.name); });

TEST(CompanionFaults, ProductLinksWithoutAWebOpenerDoNothingVisible) {
  RunMainWindow([](Driver& d) {
    // Removing `xdg-open` from the scratch `bin` folder leaves no web opener. Buttons 17–19 and
    // menu item 1 must then open no address, raise no box, and leave page 8 selected.
    fs::remove(ScratchRoot(d) / "bin" / "xdg-open");
    GoToPage(d, 8);
    for (int button : {17, 18, 19}) {
      SCOPED_TRACE(button);
      d.Click(StepButtons[button].GetId());
      ExpectNoMessage(d);
      EXPECT_EQ(SelectedPage(d), 8);
    }
    ChooseMenuItem(d, 1);
    ExpectNoMessage(d);
    EXPECT_TRUE(d.OpenedAddresses().empty());
    EXPECT_TRUE(MainWindowView(d).visible);
  });
}

}  // namespace
