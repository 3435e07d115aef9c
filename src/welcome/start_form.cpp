#include "welcome/start_form.h"

#include <string>

#include "text/wide_text.h"
#include "resources/embedded_files.h"
#include "resources/program_layouts.h"
#include "runtime/designer_runtime.h"
#include "runtime/unit_services.h"
#include "welcome/start_marker.h"

Handle EmbeddedFontHandle = 0;
int SpinnerGlyphCode = 0;
int InitDotsPhase = 0;

namespace {

constexpr FormId kStartForm = FormId::StartForm;
constexpr UnitRef kSpinnerLabel{kStartForm, "标签1"};
constexpr UnitRef kInitLabel{kStartForm, "标签2"};
constexpr UnitRef kSpinnerTimer{kStartForm, "时钟1"};
constexpr UnitRef kSpinnerPauseTimer{kStartForm, "时钟2"};
constexpr UnitRef kHandOverTimer{kStartForm, "时钟4"};

constexpr int kFirstGlyph = 0xE052;
constexpr int kLastGlyph = 0xE0CB;
constexpr int kSpinnerInterval = 30;
constexpr int kSpinnerPause = 250;
constexpr int kShownOpacity = 220;  // the splash is never fully opaque
constexpr int kFadeStep = 15;
constexpr int kFadeWait = 10;
constexpr int kMarkerLifetime = 20000;

// The initialising caption as designed, without dots.
const char* InitCaption() {
  for (const auto& unit : StartFormLayout().units) {
    if (std::string(unit.name) == kInitLabel.unit) return unit.caption;
  }
  return "";
}

}  // namespace

void OnStartFormCreated() {
  EmbeddedFontHandle = AddFontFromMemory(EmbeddedToBytes(
      TAMBLIX_EMBEDDED_BYTES(embedded_spinner_glyph_font_ttf)));
  SpinnerGlyphCode = kFirstGlyph;
  WriteTextProperty(kSpinnerLabel, Property::Font, "Setup");
  StartDetachedThread(&WriteMarkerThread);
  StartDetachedThread(&FadeInStartThread);
}

void WriteMarkerThread() {
  WriteFileBytes(StartMarkerPath(), Bytes{});
  WaitMilliseconds(kMarkerLifetime);
  CloseDesignerWindow(kStartForm);
}

void FadeInStartThread() {
  const Handle window = DesignerWindowHandle(kStartForm);
  SetWindowTransparency(window, 0);
  for (int alpha = 0; alpha <= kShownOpacity; alpha += kFadeStep) {
    WaitMilliseconds(kFadeWait);
    SetWindowTransparency(window, alpha);
  }
  SetWindowTransparency(window, kShownOpacity);
}

void FadeOutStartThread() {
  const Handle window = DesignerWindowHandle(kStartForm);
  SetWindowTransparency(window, kShownOpacity);
  for (int alpha = kShownOpacity; alpha >= 0; alpha -= kFadeStep) {
    WaitMilliseconds(kFadeWait);
    SetWindowTransparency(window, alpha);
  }
  SetWindowTransparency(window, 0);
  // Hidden, not closed: the marker thread closes the window later.
  WriteProperty(UnitRef{kStartForm}, Property::Visible, 0);
}

void OnSpinnerTick() {
  // The code point goes through the ANSI code page like any caption; the private-use frames
  // survive the round trip, so the glyph font draws them.
  WriteTextProperty(kSpinnerLabel, Property::Caption, Utf16ToAnsi(ToByteSet(SpinnerGlyphCode)));
  ++SpinnerGlyphCode;
  if (SpinnerGlyphCode > kLastGlyph) {
    SpinnerGlyphCode = kFirstGlyph;
    WriteTextProperty(kSpinnerLabel, Property::Caption, " ");
    WriteProperty(kSpinnerPauseTimer, Property::Interval, kSpinnerPause);
    WriteProperty(kSpinnerTimer, Property::Interval, 0);
  }
}

void OnSpinnerPauseTick() {
  WriteProperty(kSpinnerTimer, Property::Interval, kSpinnerInterval);
  WriteProperty(kSpinnerPauseTimer, Property::Interval, 0);
}

void OnInitDotsTick() {
  static constexpr const char* kDots[] = {".", "..", "...", ""};
  WriteTextProperty(kInitLabel, Property::Caption, std::string(InitCaption()) + kDots[InitDotsPhase]);
  InitDotsPhase = (InitDotsPhase + 1) % 4;
}

void OnHandOverTick() {
  LoadDesignerWindow(FormId::TermsForm, false);
  StartDetachedThread(&FadeOutStartThread);
  WriteProperty(kHandOverTimer, Property::Interval, 0);
}

// Closed by the window manager before the hand-over: the program ends as the terms window's
// close would end it, without its marker and with exit code 0.
void OnStartFormCloseRequest() {
  CloseDesignerWindow(kStartForm);
  RemoveFile(StartMarkerPath());
  ExitProgram(0);
}

void OnStartFormDestroyed() {
  RemoveFontFromMemory(EmbeddedFontHandle);
  EmbeddedFontHandle = 0;
}
