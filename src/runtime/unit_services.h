#pragma once
// What the splash, terms and capture windows need of the runtime beyond properties, so that
// their code stays free of Qt: fonts from memory, a message filter per graphic button, a blend
// surface per unit, the unit under the cursor, and pixel drawing on a drawing board.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/basic_types.h"
#include "runtime/designer_runtime.h"

// ---- fonts from memory (private to the process) ----
Handle AddFontFromMemory(const Bytes& font_file);  // 0 when the font cannot be added
void RemoveFontFromMemory(Handle font);

// ---- decoded pictures ----
// A decoded image (PNG, JPG, GIF, BMP); empty when the bytes do not decode. Cheap to copy.
class Picture {
 public:
  Picture() = default;
  static Picture Decode(const Bytes& bytes);
  bool IsNull() const { return !data_; }
  int Width() const;
  int Height() const;
  struct Data;
  const std::shared_ptr<const Data>& data() const { return data_; }

 private:
  std::shared_ptr<const Data> data_;
};

// ---- graphic-button message filter ----
enum class UnitMessage : std::uint32_t { Paint = 0x000F, MouseMove = 0x0200, ButtonDown = 0x0201, ButtonUp = 0x0202 };
// Sees a graphic button's mouse-move, button-down, button-up and paint messages before the
// button does (UI thread). Return true to consume the message (the button never sees it),
// false to pass it on. A graphic button releases any mouse grab on button-up.
using UnitMessageFilter = std::function<bool(Handle unit, UnitMessage message)>;
void SetUnitMessageFilter(Handle unit, UnitMessageFilter filter);

Handle UnitUnderCursor();  // the unit (or window) under the mouse cursor; 0 for none of ours
void CaptureMouse(Handle unit);
void ReleaseMouseCapture();

// ---- blend surface: what a unit shows ----
// Any thread. Moves every pixel of what the unit shows alpha/255 of the way toward `picture`
// (constant alpha, drawn at the picture's own size from the unit's top-left), then repaints
// the unit. A null picture or a dead unit changes nothing.
void BlendOntoUnit(Handle unit, const Picture& picture, int alpha);
// Any thread: draws the picture opaque (alpha 255).
void DrawOntoUnit(Handle unit, const Picture& picture);

// ---- drawing board ----
// Any thread, never waits for the UI thread: the board's image is changed under a lock and a
// repaint is posted. Colours are COLORREF 0x00BBGGRR; points outside the board are clipped.
void ClearDrawingBoard(UnitRef board);
void SetBoardPixel(UnitRef board, int x, int y, std::uint32_t colorref);
// Any thread, never waits: the text property is written on the UI thread later, in order, and
// at the latest when its window closes, while the window still exists.
void PostTextProperty(UnitRef unit, Property property, const Text& value);
