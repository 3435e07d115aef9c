// The key and octave drop-down lists of page 2. Nothing reads their selection.
#include "core/program_objects.h"
#include "main_window/main_window.h"

namespace {

void CreateSelector(KitComboBox& list, int x, const Text& text) {
  list.Create(PageId(2), KitMakeRect(x, 50, 80, 24), 160, 24, KitMakeArgb(0xFF, 0x3E, 0x98, 0xD7),
              KitMakeArgb(0x0A, 0x94, 0x88, 0xC7), MakeWideText(text), KitArgbFromRgb(0xFFFFFF),
              KitArgbFromRgb(0xFF8800), KitMakeTextStyle(0x1220), std::nullopt, std::nullopt,
              std::nullopt, KitMakeArgb(0x0A, 0xFF, 0xFF, 0xFF));
}

template <std::size_t N>
void AddEntries(KitComboBox& list, const char* const (&entries)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    list.AddItem(static_cast<int>(i) + 1, MakeWideText(entries[i]), KitMakeTextStyle(0x1220),
                 std::nullopt, std::nullopt, KitMakeArgb(0xFF, 0xFF, 0xFF, 0xFF));
  }
}

const char* const kKeys[] = {"C", "#C", "D", "#D", "E", "F", "#F", "G", "#G", "A", "#A", "B"};
const char* const kOctaves[] = {"1", "2", "3", "4", "5", "6", "7", "8"};

}  // namespace

void BuildKeyOctaveSelectors() {
  CreateSelector(MainDropDowns[0], 115, "默认音阶");
  CreateSelector(MainDropDowns[1], 515, "默认八度");
  AddEntries(MainDropDowns[0], kKeys);
  AddEntries(MainDropDowns[1], kOctaves);
}
