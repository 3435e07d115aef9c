/*
 * Defines the program-wide UI object pointers. Each one is null until CreateProgramObjects
 * allocates it and null again after ReleaseProgramObjects.
 */
#include "core/program_objects.h"

KitWindow* MainKitWindow = nullptr;
KitImageButton* StepButtons = nullptr;
KitTabControl* PageContainers = nullptr;
KitLabel* MainLabels = nullptr;
KitButton* MainButtons = nullptr;
KitSwitch* OptionSwitches = nullptr;
KitEditBox* MainEditBoxes = nullptr;
KitCheckBox* MainCheckBoxes = nullptr;
KitComboBox* MainDropDowns = nullptr;
KitPopupMenu* PopupMenus = nullptr;
// A single object, not an array, so it is freed with delete.
KitGridList* SoundSourceGrid = nullptr;
KitGifBox* AnimatedPictures = nullptr;
KitProgressBar* ProgressBars = nullptr;
KitWindow* MessageBoxKitWindow = nullptr;
KitLabel* MessageBoxLabels = nullptr;
KitImageBox* MessageBoxIcon = nullptr;
KitButton* MessageBoxButtons = nullptr;
