#pragma once
// Text <-> QString for the layers that hide Qt (kit, runtime, platform). Qt sees only the UTF-16
// that the code-page conversions make.
#include <QString>

#include "platform/basic_types.h"

namespace platform {
QString ToQString(const Text& text);
Text FromQString(const QString& text);
}  // namespace platform
