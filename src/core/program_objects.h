#pragma once
// The program-wide UI objects: made empty by CreateProgramObjects (app) before anything else
// runs, found by name and array position by every window and handler, freed and set to null by
// ReleaseProgramObjects (app) when the program ends through ExitProgram.
#include <cstddef>

#include "kit/kit.h"

constexpr std::size_t kStepButtonCount = 20;
constexpr std::size_t kPageContainerCount = 2;
constexpr std::size_t kMainLabelCount = 40;
constexpr std::size_t kMainButtonCount = 300;
constexpr std::size_t kOptionSwitchCount = 10;
constexpr std::size_t kMainEditBoxCount = 10;
constexpr std::size_t kMainCheckBoxCount = 100;
constexpr std::size_t kMainDropDownCount = 5;
constexpr std::size_t kPopupMenuCount = 10;
constexpr std::size_t kAnimatedPictureCount = 10;
constexpr std::size_t kProgressBarCount = 3;
constexpr std::size_t kMessageBoxLabelCount = 3;
constexpr std::size_t kMessageBoxButtonCount = 2;

extern KitWindow* MainKitWindow;
extern KitImageButton* StepButtons;        // [20]
extern KitTabControl* PageContainers;      // [2]
extern KitLabel* MainLabels;               // [40]
extern KitButton* MainButtons;             // [300]
extern KitSwitch* OptionSwitches;          // [10]
extern KitEditBox* MainEditBoxes;          // [10]
extern KitCheckBox* MainCheckBoxes;        // [100]
extern KitComboBox* MainDropDowns;         // [5]
extern KitPopupMenu* PopupMenus;           // [10]
extern KitGridList* SoundSourceGrid;       // [1]
extern KitGifBox* AnimatedPictures;        // [10]
extern KitProgressBar* ProgressBars;       // [3]
extern KitWindow* MessageBoxKitWindow;
extern KitLabel* MessageBoxLabels;         // [3]
extern KitImageBox* MessageBoxIcon;        // [1]
extern KitButton* MessageBoxButtons;       // [2]
