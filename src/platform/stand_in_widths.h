#pragma once
// Windows-like widths for the face that stands in for 微软雅黑 (Noto Sans CJK SC). The layouts were
// made with the Windows face, whose blank is wider and whose Latin is narrower: with the stand-in
// as it is, a blank gap made to hold a link is too short and a title cut to its text loses its
// last character. For the kit and the runtime (Qt side only).
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include "platform/windows_faces.h"

namespace platform {

// Blanks are set a third of the pixel size wide, in whole pixels as Windows sets them.
constexpr double kStandInBlankEm = 1.0 / 3.0;
// Latin letters, digits and marks are condensed to this QFont stretch; CJK keeps its size.
constexpr int kStandInLatinStretch = 89;

// True when `font` was made for 微软雅黑 and draws with another face.
bool StandsInForYaHei(const QFont& font);

// The formats that give `text` in `font` those widths in a QTextLayout: letter spacing on the
// runs of ASCII blanks, stretch on the runs of Latin. Empty unless `font` stands in for 微软雅黑.
QList<QTextLayout::FormatRange> WindowsLikeWidths(const QString& text, const QFont& font);

// The advance of `text` on one line with those widths (QFontMetricsF's for any other font), for
// carets, selections and sizes that must agree with what is drawn.
qreal WindowsLikeAdvance(const QString& text, const QFont& font);

}  // namespace platform
