#pragma once
// The two window-system texts the wide-text value reads and writes, so that it needs no Qt.
// Both may be called from any thread; the work is done on the UI thread.
#include <string>

#include "platform/basic_types.h"

namespace platform {

// The title of the window behind a handle; empty for a dead handle.
std::u16string WindowTitle(Handle window);
// Puts the text on the clipboard; nothing happens without a GUI application.
void SetClipboardText(const std::u16string& text);

}  // namespace platform
