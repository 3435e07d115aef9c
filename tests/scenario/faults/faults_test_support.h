#pragma once
// Helpers shared by the fault scenarios: a main window loaded after the body has damaged the
// program folder, and answering whatever boxes a run leaves open.
#include <filesystem>
#include <string>

#include "platform/threads.h"
#include "scenario/main_window/main_window_test_support.h"

namespace faults_test {

using namespace main_window_test;
namespace fs = std::filesystem;

inline scenario::Options NothingLoaded() {
  scenario::Options options;
  options.start = scenario::Start::Nothing;
  return options;
}

// Loads the main window as the start-up chain does; the decoder check's box may hold the load
// in a modal loop, so the load is posted rather than awaited.
inline void LoadMainWindow(Driver& d) {
  platform::PostToUi([] { LoadDesignerWindow(FormId::MainForm); });
  d.Settle();
  SettleAfterModal(d);
}

// Reads a sound source in and presses the button that calls up the sound-source controller,
// "Corvane/Corvane.exe".
inline void CallUpSoundSourceController(Driver& d) {
  ChooseStyle(d, 3, "流行");
  ReadSoundSource(d);
  d.Advance(8000);
  AnswerMessage(d, LoadedMessage());
  GoToPage(d, 4);
  d.Click(MainButtons[21].GetId());
}

inline fs::path ScratchRoot(Driver& d) { return fs::path(d.ProgramFolder()).parent_path(); }

}  // namespace faults_test
