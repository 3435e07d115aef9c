#pragma once
// The Windows faces the layouts name (微软雅黑, 宋体) and the installed faces that draw them
// (Qt side only: kit, runtime, platform).
#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// 微软雅黑 under either of its names.
bool IsYaHeiName(const QString& family);
// 宋体 under either of its names.
bool IsSongTiName(const QString& family);

// The installed face for text set in `windows_face` (微软雅黑 or 宋体, either name): the Windows
// face itself, else the Linux face that stands in for it (Noto Sans / Noto Serif CJK SC); empty
// when none of them is among `installed`, or for any other face.
QString InstalledFaceFor(const QString& windows_face, const QStringList& installed);

// A font made for a Windows face that is not installed names the face standing in for it first
// and the Windows face after it: Qt finds the installed face at once, with no search for one it
// does not have (a search costs more than the rest of the splash window's first frame), and the
// drawing still knows which face the layout was made for.
//
// The Windows face `font` was made for (wherever it is named), else its first family.
QString DesignFamily(const QFont& font);

}  // namespace platform
