#pragma once
// Scenario harness: the whole program in-process on Qt's offscreen platform with the manual
// clock. The scenario body runs on a driver thread of its own and posts its actions to the UI
// thread, so modal loops never block it; each action returns once the program has settled.
//
//   TEST(StyleScenario, ChoosesAStyle) {
//     scenario::RunScenario({.start = scenario::Start::MainWindow}, [](scenario::Driver& d) {
//       d.AnswerMessageBox();                       // the decoder message
//       d.Click(MainButtons[0].GetId());
//       EXPECT_EQ(d.MessageBox()->text.substr(0, 8), ...);
//     });
//   }
//
// Paths that end the process run in a child process: SCENARIO_CHILD(name) { ... } defines a
// body; scenario::RunChild("name") runs it in a fresh process of the same test binary and
// reports its exit code and whether the clean-up ran.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "testing/kit_testing.h"
#include "runtime/designer_runtime.h"
#include "screenshot_check.h"

namespace scenario {

enum class Start {
  Program,      // RunProgram: splash window and the whole start-up chain
  MainWindow,   // program objects, toolkit, then MainForm loaded (as Next does)
  Nothing,      // program objects and toolkit only; the body loads what it needs
};

struct Options {
  Start start = Start::Program;
  bool decoder_present = true;        // "Sorvenna.dll" in the test program folder
  bool companions_present = true;     // stand-in companion programs in the program folder
  bool pictures_present = true;       // the program folder's image/ and Imgs/
  std::string program_folder_name = "program";  // file-system bytes, need not be UTF-8
};

struct MessageBoxView {
  Text text;
  Text title;
  std::vector<Text> buttons;  // left to right
  int style = 0;              // as passed to ShowMessageBox
};

struct PlainMessageBoxView {
  Text text;
  Text title;
};

class Driver {
 public:
  // ---- time ----
  void Advance(std::int64_t ms);  // manual clock; returns settled
  void Settle();
  std::int64_t NowMs() const;

  // ---- running code on the UI thread ----
  void OnUi(const std::function<void()>& call);  // waits for the call; the call must not block

  // ---- designer windows and units ----
  bool IsLoaded(FormId form);
  Text Caption(UnitRef unit);           // a window's title for UnitRef{form}
  int Read(UnitRef unit, Property property);
  bool IsShown(UnitRef unit);           // visible and its window shown
  double Opacity(FormId form);          // 0..255
  void ClickUnit(UnitRef unit);         // real press and release at its centre
  void HoverUnit(UnitRef unit);         // real mouse move onto its centre
  void PressUnit(UnitRef unit);
  void ReleaseUnit(UnitRef unit);
  void MoveMouseAway();                 // a real mouse move to a point outside every window

  // ---- toolkit controls ----
  kit_testing::ControlView Control(Handle control);
  void Click(Handle control);           // real press and release at its centre
  void Hover(Handle control);
  void Press(Handle control);
  void Release(Handle control);
  void ClickTitleButton(Handle kit_window_id, int code);
  void TypeText(Handle control, const Text& text);
  void ClickPopupItem(int n);           // item n (1-based) of the open popup or drop-down list

  // ---- message boxes and dialogs ----
  std::optional<MessageBoxView> MessageBox();    // the open box, if any
  void AnswerMessageBox(int button = 0);         // clicks button (0 = right-hand); fails if none
  void CloseMessageBoxByTitleButton();
  std::optional<PlainMessageBoxView> PlainMessageBox();
  void AnswerPlainMessageBox();
  bool FileDialogOpen();
  void AnswerFileDialog(std::optional<Text> path);  // nullopt: cancel

  // ---- pictures ----
  QImage Grab(FormId form);            // the window as shown, at its size
  // The window against docs/screenshots/file_name (see screenshot_check.h):
  //   EXPECT_TRUE(d.MatchesScreenshot(FormId::MainForm, "main_page1.png"));
  ::testing::AssertionResult MatchesScreenshot(FormId form, const std::string& file_name,
                                               const std::vector<screenshots::Mask>& masks = {});

  // ---- outside effects ----
  std::vector<std::vector<Text>> StartedPrograms();  // each: program path, then its arguments
  std::vector<Text> OpenedAddresses();
  Text ProgramFolder();                 // the test program folder
  Text UserFolder();                    // the per-user data folder of this scenario
};

void RunScenario(const Options& options, const std::function<void(Driver&)>& body);

struct ChildResult {
  int exit_code = -1;
  bool exited_normally = false;
  bool cleanup_ran = false;
  int release_count = -1;   // toolkit Release() calls made in the child before it ended
  std::string output;
};
ChildResult RunChild(const std::string& name, const Options& options = {});

using ChildBody = void (*)(Driver&);
bool RegisterChild(const char* name, ChildBody body);

}  // namespace scenario

#define SCENARIO_CHILD(name)                                                         \
  static void ScenarioChild_##name(scenario::Driver&);                                \
  [[maybe_unused]] static const bool scenario_child_registered_##name =               \
      scenario::RegisterChild(#name, &ScenarioChild_##name);                          \
  static void ScenarioChild_##name(scenario::Driver& driver)
