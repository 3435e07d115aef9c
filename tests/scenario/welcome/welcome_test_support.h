#pragma once
// Small helpers shared by the splash, terms and fade-button scenarios.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/basic_types.h"
#include "runtime/designer_runtime.h"
#include "support/scenario.h"

namespace welcome_test {

constexpr UnitRef kSpinner{FormId::StartForm, "标签1"};
constexpr UnitRef kInitCaption{FormId::StartForm, "标签2"};
constexpr UnitRef kHandOverTimer{FormId::StartForm, "时钟4"};

constexpr UnitRef kTermsWindow{FormId::TermsForm};
constexpr UnitRef kSiteLine{FormId::TermsForm, "标签3"};
constexpr UnitRef kNotice{FormId::TermsForm, "标签5"};
constexpr UnitRef kAgreeText{FormId::TermsForm, "标签1"};
constexpr UnitRef kTermsLink{FormId::TermsForm, "超级链接框1"};
constexpr UnitRef kPanel{FormId::TermsForm, "图片框2"};
constexpr UnitRef kUntickedBox{FormId::TermsForm, "图形按钮1"};
constexpr UnitRef kTickedBox{FormId::TermsForm, "图形按钮2"};
constexpr UnitRef kMinimize{FormId::TermsForm, "图形按钮3"};
constexpr UnitRef kClose{FormId::TermsForm, "图形按钮4"};
constexpr UnitRef kNext{FormId::TermsForm, "图形按钮5"};

constexpr std::int64_t kHandOverMs = 7500;
// The slide-in has ended (30 steps of 10 ms after the hand-over).
constexpr std::int64_t kTermsSettledMs = kHandOverMs + 400;

// Moves the manual clock to `ms` after the start of the program.
inline void AdvanceTo(scenario::Driver& d, std::int64_t ms) {
  const std::int64_t now = d.NowMs();
  if (ms > now) d.Advance(ms - now);
}

// UTF-8 text of one code point of the Basic Multilingual Plane.
inline Text Utf8(char16_t code) {
  return QString(QChar(code)).toStdString();
}

inline Text MarkerPath(scenario::Driver& d) {
  Text folder = d.UserFolder();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + "pvlomrd.zip";
}

// Largest channel difference between two pixels.
inline int ColorDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace welcome_test
