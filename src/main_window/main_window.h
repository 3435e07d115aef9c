#pragma once
// The main window: its builder, handlers, worker routines and the data they share.
#include <cstdint>

#include "kit/kit.h"
#include "runtime/designer_runtime.h"

// ---- the designer units of MainForm ----
constexpr UnitRef kStyleState{FormId::MainForm, "选取风格"};      // StyleState: "0", "1", "2"
constexpr UnitRef kGenerationCounter{FormId::MainForm, "标签2"};  // GenerationCounter
constexpr UnitRef kProgressTimer{FormId::MainForm, "时钟2"};
constexpr UnitRef kExportDialog{FormId::MainForm, "通用对话框1"};
constexpr UnitRef kImportDialog{FormId::MainForm, "通用对话框2"};

// ---- the build (main_window_builder.cpp and the page files) ----
void BuildMainWindow();
void BuildStylePage();                     // page 1 with its handlers
void BuildSettingsPage();                  // page 2 with its handlers
void BuildVocalSourceMixPages();           // pages 3 to 5 with their handlers
void BuildGenerationExportProductPages();  // pages 6 to 8 with their handlers
void BuildKeyOctaveSelectors();
void BuildMainMenu();
void BuildSongListMenu();
void EmptyBuildStep();

int OnMainWindowMessage(Handle window, std::uint32_t message, std::int64_t wparam,
                        std::int64_t lparam, std::int64_t* result);
[[noreturn]] void TerminateSelf(int code = 0);

// ---- handlers and workers ----
int OnMainControlEvent(Handle window, Handle control, int event, std::int64_t value, std::int64_t,
                       std::int64_t, std::int64_t, std::int64_t);
int OnStepButtonEvent(Handle window, Handle control, int event, std::int64_t value, std::int64_t,
                      std::int64_t, std::int64_t, std::int64_t);
int OnMenuOrSwitchEvent(Handle window, Handle control, int event, std::int64_t value, std::int64_t,
                        std::int64_t, std::int64_t, std::int64_t);
int OnSongListMenuEvent(Handle window, Handle control, int event, std::int64_t value, std::int64_t,
                        std::int64_t, std::int64_t, std::int64_t);
void LoadSoundSourcesThread();
void StartGenerationThread();
void OnGenerationProgressTick();
void CheckDecoderFile();
void ReportDecoderMissing();

// ---- shared helpers (main_window_support.cpp) ----
// Every message of the main window: one button, information icon, the maker's title.
void ShowMainMessage(const Text& text);
// The id of page n (1-based) of the page stack: the parent of the page's controls.
Handle PageId(int page);
// A picture file under the program folder ("\image\bkg1.jpg"); own size unless both are given.
KitImage ProgramImage(const Text& relative_path, int width = 0, int height = 0);
// The looks the pages share: a status label (rectangle frame, default text style unless given),
// a check box (caption left-aligned) and a page image button (150 x 150, fading between its
// state images; pressed shows the normal picture; pictures under the program folder).
void CreateStatusLabel(int index, Handle page, const KitRect& rect, const Text& caption,
                       const KitTextStyle& style = KitMakeTextStyle());
void CreateCheckBox(int index, Handle page, const KitRect& rect, const Text& caption);
void CreatePageImageButton(int index, Handle page, int x, int y, const Text& caption,
                           const Text& normal_file, const Text& hover_file, int normal_size = 130,
                           int hover_size = 256);

// ---- tables shared by a page and its handler ----
struct StyleButton {
  int index;  // in MainButtons
  const char* caption;
  const char* word;  // the style's word in the label and the message; nullptr: the caption
};
Text StyleWord(const StyleButton& button);
extern const StyleButton kStyleButtons[16];  // in grid order, row by row

struct ProductLink {
  int index;  // in StepButtons
  int x;
  const char* name;  // caption after "\r\n"; picture "\image\<name>.png"
  const char* page;  // appended to the site address
};
extern const ProductLink kProductLinks[3];

// The progress captions by count text ("2" ... "100").
Text GenericProgressCaption(const Text& count);
const char* GenerationStageText(const Text& count);  // nullptr: no stage at this count
// What the bar shows after the tick that made the count `count`.
Text GenerationCaption(const Text& count);
