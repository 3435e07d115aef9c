/*
 * Allocates every program-wide kit object, then the fade-button list and the capture state. At the
 * end it releases and frees them again, kit objects in the order they were made. Both helpers
 * return early on a null pointer and null the pointer afterwards, so a repeated release, or one
 * after a partial creation, skips the pointers already freed.
 */
#include "app/program_lifetime.h"

#include "capture/capture_routines.h"
#include "core/message_box.h"
#include "core/program_objects.h"
#include "welcome/welcome_routines.h"

namespace {

// Calls Release on every element, then frees the array with delete[] to match the new[] in
// CreateProgramObjects. The count must be the one used there, for example kMainButtonCount (300)
// for MainButtons.
template <typename Object>
void ReleaseArray(Object*& objects, std::size_t count) {
  if (!objects) return;
  // Elements never created are released too; releasing them is harmless.
  for (std::size_t i = 0; i < count; ++i) objects[i].Release();
  delete[] objects;
  // The pointer is taken by reference, so nulling it makes a second call stop at the null check.
  objects = nullptr;
}

// For objects made with plain new, which must be freed with delete and not delete[].
template <typename Object>
void ReleaseSingle(Object*& object) {
  if (!object) return;
  object->Release();
  delete object;
  object = nullptr;
}

}  // namespace

void CreateProgramObjects() {
  MainKitWindow = new KitWindow;
  StepButtons = new KitImageButton[kStepButtonCount];
  PageContainers = new KitTabControl[kPageContainerCount];
  MainLabels = new KitLabel[kMainLabelCount];
  MainButtons = new KitButton[kMainButtonCount];
  OptionSwitches = new KitSwitch[kOptionSwitchCount];
  MainEditBoxes = new KitEditBox[kMainEditBoxCount];
  MainCheckBoxes = new KitCheckBox[kMainCheckBoxCount];
  MainDropDowns = new KitComboBox[kMainDropDownCount];
  PopupMenus = new KitPopupMenu[kPopupMenuCount];
  SoundSourceGrid = new KitGridList;
  AnimatedPictures = new KitGifBox[kAnimatedPictureCount];
  ProgressBars = new KitProgressBar[kProgressBarCount];
  MessageBoxKitWindow = new KitWindow;
  MessageBoxLabels = new KitLabel[kMessageBoxLabelCount];
  MessageBoxIcon = new KitImageBox;
  MessageBoxButtons = new KitButton[kMessageBoxButtonCount];
  // These are called after the kit objects, and ReleaseProgramObjects frees them after the kit
  // objects too.
  CreateFadeButtonList();
  CreateCaptureState();
}

void ReleaseProgramObjects() {
  ReleaseSingle(MainKitWindow);
  ReleaseArray(StepButtons, kStepButtonCount);
  ReleaseArray(PageContainers, kPageContainerCount);
  ReleaseArray(MainLabels, kMainLabelCount);
  ReleaseArray(MainButtons, kMainButtonCount);
  ReleaseArray(OptionSwitches, kOptionSwitchCount);
  ReleaseArray(MainEditBoxes, kMainEditBoxCount);
  ReleaseArray(MainCheckBoxes, kMainCheckBoxCount);
  ReleaseArray(MainDropDowns, kMainDropDownCount);
  ReleaseArray(PopupMenus, kPopupMenuCount);
  ReleaseSingle(SoundSourceGrid);
  ReleaseArray(AnimatedPictures, kAnimatedPictureCount);
  ReleaseArray(ProgressBars, kProgressBarCount);
  ReleaseSingle(MessageBoxKitWindow);
  ReleaseArray(MessageBoxLabels, kMessageBoxLabelCount);
  ReleaseSingle(MessageBoxIcon);
  ReleaseArray(MessageBoxButtons, kMessageBoxButtonCount);
  ReleaseMessageBoxParameters();
  // Stops a capture that is still running before its buffers are freed.
  ReleaseCaptureState();
  ReleaseFadeButtonList();
}
