/*
 * Turns Qt key and mouse events into the numbers the toolkit's handlers get: a Windows-style
 * virtual-key code for a key, and a bit set of held buttons and modifiers for the mouse.
 */
#include "kit/internal/input_codes.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kit {

int VirtualKey(const QKeyEvent* event) {
  const int key = event->key();
  // Digits and letters pass through unchanged, because Qt's codes for them equal the virtual-key
  // codes (Qt::Key_A is 0x41).
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  switch (key) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
      return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
      return 0x12;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      break;
  }
  // F1 to F24 are consecutive on both sides, so F5 gives 0x70 + 4 = 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  // Any other key takes the platform's native code as it is.
  return static_cast<int>(event->nativeVirtualKey());
}

std::int64_t MouseKeys(const QMouseEvent* event) {
  std::int64_t keys = 0;
  // buttons() is the set still held, so a release event no longer includes the button just
  // released.
  if (event->buttons() & Qt::LeftButton) keys |= 0x1;
  if (event->buttons() & Qt::RightButton) keys |= 0x2;
  if (event->modifiers() & Qt::ShiftModifier) keys |= 0x4;
  if (event->modifiers() & Qt::ControlModifier) keys |= 0x8;
  return keys;
}

}  // namespace kit
