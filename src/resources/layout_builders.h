#pragma once
// Builders shared by the designer-window layouts: a unit at its place, and a label on the dark
// background the splash and terms windows share.
#include <cstdint>

#include "resources/form_layout.h"

namespace layout_builders {

// The splash and terms windows' background and caption colours.
constexpr std::uint32_t kDarkBack = 0x302D2D;
constexpr std::uint32_t kWhite = 0xFFFFFF;

inline runtime::UnitLayout UnitAt(runtime::UnitKind kind, const char* name, int x, int y, int w,
                                  int h) {
  runtime::UnitLayout unit;
  unit.kind = kind;
  unit.name = name;
  unit.x = x;
  unit.y = y;
  unit.width = w;
  unit.height = h;
  return unit;
}

// A regular-weight label on the dark background. `face` may be null (the runtime's default).
inline runtime::UnitLayout DarkLabel(const char* name, int x, int y, int w, int h,
                                     const char* face, int height, std::uint32_t color,
                                     const char* caption) {
  runtime::UnitLayout unit = UnitAt(runtime::UnitKind::Label, name, x, y, w, h);
  unit.text_color = color;
  unit.back_color = kDarkBack;
  unit.font = {face, height, 400};
  unit.caption = caption;
  return unit;
}

}  // namespace layout_builders
