/*
 * Converts between Text and QString by way of the UTF-16 code-page conversions.
 */
#include "platform/qt_text.h"

#include "platform/code_page.h"

namespace platform {

QString ToQString(const Text& text) { return QString::fromStdU16String(AnsiToUtf16(text)); }

Text FromQString(const QString& text) { return Utf16ToAnsi(text.toStdU16String()); }

}  // namespace platform
