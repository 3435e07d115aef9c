#include "welcome/terms_form.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/threads.h"
#include "resources/program_layouts.h"
#include "runtime/designer_runtime.h"
#include "welcome/fade_button.h"
#include "welcome/start_marker.h"

namespace {

constexpr FormId kTermsForm = FormId::TermsForm;
constexpr UnitRef kWindow{kTermsForm};
constexpr UnitRef kAgreeText{kTermsForm, "标签1"};
constexpr UnitRef kSiteLine{kTermsForm, "标签3"};
constexpr UnitRef kNotice{kTermsForm, "标签5"};
constexpr UnitRef kTermsLink{kTermsForm, "超级链接框1"};
constexpr UnitRef kPanel{kTermsForm, "图片框2"};
constexpr UnitRef kAgreeBox{kTermsForm, "图形按钮1"};    // unticked
constexpr UnitRef kAgreedBox{kTermsForm, "图形按钮2"};   // ticked
constexpr const char* kFadeButtonUnits[] = {"图形按钮1", "图形按钮2", "图形按钮3", "图形按钮4",
                                            "图形按钮5"};

// The controls that slide in from the right, in the order they move.
constexpr UnitRef kSliding[] = {kSiteLine, kNotice, kAgreedBox, kAgreeBox, kAgreeText, kTermsLink};

constexpr int kFadeButtonStep = 20;
constexpr int kSlideSteps = 30;
constexpr int kSlideWait = 10;
constexpr int kPanelSteps = 10;
constexpr int kPanelWait = 15;
constexpr int kPanelHeight = 100;
constexpr int kClosedHeight = 409;
constexpr int kOpenHeight = 509;
constexpr int kFadeWait = 10;
constexpr int kFadeStep = 15;

void MoveBy(UnitRef unit, Property property, int delta) {
  WriteProperty(unit, property, ReadProperty(unit, property) + delta);
}

// One step of an animation, its reads and writes in one call on the UI thread: the step wakes
// that thread once and is drawn in one repaint, instead of a round trip per property and a
// repaint between them, which made the steps late.
void Step(const std::function<void()>& moves) { platform::RunOnUi(moves); }

// The terms page, as the link unit was designed with it.
const char* TermsAddress() {
  for (const auto& unit : TermsFormLayout().units) {
    if (std::string(unit.name) == kTermsLink.unit) return unit.address ? unit.address : "";
  }
  return "";
}

}  // namespace

void OnTermsFormCreated() {
  for (const char* unit : kFadeButtonUnits) AttachFadeButton(kTermsForm, unit);
  SetFadeStepInterval(kFadeButtonStep);
  WriteProperty(kPanel, Property::Height, 0);
  for (UnitRef unit : {kSiteLine, kNotice, kAgreedBox, kAgreeBox}) {
    WriteProperty(unit, Property::Left, 390);
  }
  WriteProperty(kAgreeText, Property::Left, 414);
  WriteProperty(kTermsLink, Property::Left, 464);
  WriteProperty(kWindow, Property::Visible, 1);
  StartDetachedThread(&SlideInTermsThread);
}

void SlideInTermsThread() {
  for (int i = 1; i <= kSlideSteps; ++i) {
    WaitMilliseconds(kSlideWait);
    const int d = std::min(i, 16);
    Step([d] {
      for (UnitRef unit : kSliding) MoveBy(unit, Property::Left, -d);
    });
  }
  Step([] {
    for (UnitRef unit : {kSiteLine, kNotice, kAgreedBox, kAgreeBox}) {
      WriteProperty(unit, Property::Left, 26);
    }
    WriteProperty(kTermsLink, Property::Left, 98);
    WriteProperty(kAgreeText, Property::Left, 50);
  });
}

void OnAgreeBoxChecked() {
  WriteProperty(kAgreeBox, Property::Visible, 0);
  WriteProperty(kAgreedBox, Property::Visible, 1);
  StartDetachedThread(&OpenNextPanelThread);
}

void OpenNextPanelThread() {
  for (int i = 1; i <= kPanelSteps; ++i) {
    WaitMilliseconds(kPanelWait);
    Step([i] { MoveBy(kPanel, Property::Height, i + 5); });
  }
  WriteProperty(kPanel, Property::Height, kPanelHeight);
  for (int i = 1; i <= kPanelSteps; ++i) {
    WaitMilliseconds(kPanelWait);
    Step([i] {
      MoveBy(kWindow, Property::Height, i + 5);
      MoveBy(kPanel, Property::Top, i + 5);
    });
  }
  Step([] {
    WriteProperty(kWindow, Property::Height, kOpenHeight);
    WriteProperty(kPanel, Property::Top, kClosedHeight);
  });
}

void OnAgreeBoxUnchecked() {
  WriteProperty(kAgreedBox, Property::Visible, 0);
  WriteProperty(kAgreeBox, Property::Visible, 1);
  StartDetachedThread(&CloseNextPanelThread);
}

void CloseNextPanelThread() {
  for (int i = 1; i <= kPanelSteps; ++i) {
    WaitMilliseconds(kPanelWait);
    Step([i] {
      MoveBy(kWindow, Property::Height, -5 - i);
      MoveBy(kPanel, Property::Top, -5 - i);
    });
  }
  // The panel's top stays where the steps left it; the next opening moves it back.
  WriteProperty(kWindow, Property::Height, kClosedHeight);
  for (int i = 1; i <= kPanelSteps; ++i) {
    WaitMilliseconds(kPanelWait);
    Step([i] { MoveBy(kPanel, Property::Height, -5 - i); });
  }
  WriteProperty(kPanel, Property::Height, 0);
}

void OnTermsNextClick() {
  LoadDesignerWindow(FormId::MainForm, false);
  CloseDesignerWindow(kTermsForm);
}

void OnTermsMinimizeClick() { WriteProperty(kWindow, Property::WindowState, 2); }

void OnTermsCloseClick() { StartDetachedThread(&FadeOutTermsThread); }

void FadeOutTermsThread() {
  const Handle window = DesignerWindowHandle(kTermsForm);
  SetWindowTransparency(window, 255);
  for (int alpha = 255; alpha >= 0; alpha -= kFadeStep) {
    WaitMilliseconds(kFadeWait);
    SetWindowTransparency(window, alpha);
  }
  SetWindowTransparency(window, 0);
  // Closing first runs the destroyed handler, so the marker file goes on this path too. Both
  // steps run in one call on the UI thread, so the message loop cannot end the program between
  // them by seeing no window left.
  platform::RunOnUi([] {
    CloseDesignerWindow(kTermsForm);
    ExitProgram(0);
  });
}

void OnTermsLinkClick(int, int, int) { OpenWebAddress(TermsAddress()); }

void OnTermsFormDestroyed() { RemoveFile(StartMarkerPath()); }
