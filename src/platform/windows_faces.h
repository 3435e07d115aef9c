#pragma once
// The Windows faces the layouts name (微软雅黑, 宋体), the installed faces that draw them and the
// line height Windows gives them (Qt side only: kit, runtime, platform).
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The Windows faces under the names the layouts and the toolkit's defaults give them (UTF-8).
inline constexpr char kYaHeiFace[] = "微软雅黑";
inline constexpr char kSongTiFace[] = "宋体";
// The Linux faces (fonts-noto-cjk) that stand in for them where they are not installed. The
// 微软雅黑 one is also the runtime's face for units designed without a face.
inline constexpr char kYaHeiStandIn[] = "Noto Sans CJK SC";
inline constexpr char kSongTiStandIn[] = "Noto Serif CJK SC";

// 微软雅黑 under either of its names.
bool IsYaHeiName(const QString& family);
// 宋体 under either of its names.
bool IsSongTiName(const QString& family);

// The installed face for text set in `windows_face` (微软雅黑 or 宋体, either name): the Windows
// face itself, else the Linux face that stands in for it (Noto Sans / Noto Serif CJK SC); empty
// when none of them is among `installed`, or for any other face.
QString InstalledFaceFor(const QString& windows_face, const QStringList& installed);

// The face that draws 宋体 among `installed`, else the name of its stand-in even when that is not
// installed either (Qt then picks its own fallback): the last resort of every face.
QString SongTiOrStandIn(const QStringList& installed);

// A font made for a Windows face that is not installed names only the face standing in for it,
// so Qt finds the installed face at once, with no search for one it does not have (a search
// costs more than the rest of the splash window's first frame). The text drawing still has to
// know which face a layout was made for: the font carries the Windows face's kind as its style
// hint, sans-serif for 微软雅黑 and serif for 宋体, which is also the kind Qt looks for should a
// glyph be missing. Naming the Windows face as a second family would tell the same, but Qt
// gathers the fallback faces of every font naming two families as soon as it is first used.
//
// Marks `font`, naming the face that stands in for `windows_face` (微软雅黑 or 宋体, either
// name), as made for that face; any other face leaves it as it is.
void MarkDesignFace(QFont& font, const QString& windows_face);
// The Windows face `font` was made for: 微软雅黑 or 宋体 for a stand-in so marked, else its first
// family.
QString DesignFamily(const QFont& font);

// Windows sets several lines of text at the line height of the face itself: 1.32 times the pixel
// size for 微软雅黑 (its ascent and descent together) and 1.15 times for 宋体. The Noto faces
// standing in for them space their lines wider, so a text laid out for the Windows face would
// run out of its label; its lines keep the Windows spacing instead.
inline constexpr double kYaHeiLineHeightEm = 1.32;
inline constexpr double kSongTiLineHeightEm = 1.15;

// That line height in whole pixels for `font` made for 微软雅黑 or 宋体 (platform::DesignFamily);
// none for any other face, which keeps its own line spacing.
std::optional<qreal> WindowsLineHeight(const QFont& font);

}  // namespace platform
