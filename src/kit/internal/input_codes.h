#pragma once
// Qt's key and mouse events in the terms the toolkit's handlers and hooks receive: Windows
// virtual-key codes and the key-state bits of a mouse message.
#include <cstdint>

#include "kit/internal/inside.h"

class QKeyEvent;
class QMouseEvent;

namespace kit {

int VirtualKey(const QKeyEvent* event);
// MK_LBUTTON, MK_RBUTTON, MK_SHIFT and MK_CONTROL of the buttons held and modifiers.
std::int64_t MouseKeys(const QMouseEvent* event);

}  // namespace kit
