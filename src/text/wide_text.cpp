/*
 * Keeps text as a byte buffer of UTF-16LE code units and implements WideText's editing, slicing
 * and conversion on it through file-local helpers. ANSI conversion goes through the platform
 * code-page layer, and reading units stops at the first NUL unit. Most operations first strip one
 * trailing NUL pair from the bytes they take in (AdjustNulPair with add 0), and the byte getters
 * append one unless bare is asked. Character counts and positions are doubled into byte offsets
 * and clamped to the buffer.
 */
#include "text/wide_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/code_page.h"
#include "platform/window_text.h"

namespace {

const Bytes kNulPair = {0, 0};

bool EndsInNulPair(const Bytes& bytes) {
  return bytes.size() >= 2 && bytes[bytes.size() - 1] == 0 && bytes[bytes.size() - 2] == 0;
}

// Byte count of n characters clamped to [0, available].
std::size_t ClampedBytes(std::int64_t n, std::size_t available) {
  // Example: n = 5 with 6 bytes available gives min(10, 6) = 6; n = -1 gives 0.
  if (n <= 0) return 0;
  return static_cast<std::size_t>(std::min<std::int64_t>(2 * n, available));
}

Bytes WithPairUnlessBare(Bytes bytes, bool bare) { return bare ? bytes : AdjustNulPair(bytes, 1); }

std::u16string UnitsBeforeNul(const Bytes& bytes) {
  std::u16string units;
  // Reads pairs low byte first: bytes 0x41, 0x00 give unit 0x0041. A trailing odd byte is ignored,
  // and the scan stops at the first zero unit.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return units;
}

Bytes UnitsToBytes(const std::u16string& units) {
  Bytes bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t unit : units) {
    // Low byte first, the same order UnitsToBytes' counterpart UnitsBeforeNul reads.
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

}  // namespace

// ---- free functions ----

WideText MakeWideText(const Text& text) {
  WideText result;
  result.SetAnsi(text);
  return result;
}

WideText WideTextFromBytes(const Bytes& bytes) {
  WideText result;
  result.SetBytes(bytes);
  return result;
}

Bytes AnsiToUtf16Bytes(const Text& text, int strip) {
  // The text ends at its first NUL byte, as a C string does.
  Bytes bytes = UnitsToBytes(platform::AnsiToUtf16(Text(text.c_str())));
  // strip 0 appends a NUL pair; any nonzero strip leaves the bytes bare.
  if (!strip) bytes.insert(bytes.end(), kNulPair.begin(), kNulPair.end());
  return bytes;
}

Text Utf16ToAnsi(const Bytes& bytes) { return platform::Utf16ToAnsi(UnitsBeforeNul(bytes)); }

Bytes AdjustNulPair(const Bytes& bytes, int add) {
  Bytes result = bytes;
  // Adding appends a pair only when none ends the bytes, and removing drops just one pair, so
  // content ending in two pairs keeps one.
  if (add) {
    if (!EndsInNulPair(result)) result.insert(result.end(), kNulPair.begin(), kNulPair.end());
  } else if (EndsInNulPair(result)) {
    result.resize(result.size() - 2);
  }
  return result;
}

Bytes InsertBytesAt(const Bytes& target, const Bytes& piece, int offset) {
  // The offset is in bytes and clamped into [0, size], so a negative offset prepends and an
  // overlarge one appends.
  const std::size_t at = static_cast<std::size_t>(std::clamp<std::int64_t>(offset, 0, target.size()));
  Bytes result;
  result.reserve(target.size() + piece.size());
  result.insert(result.end(), target.begin(), target.begin() + at);
  result.insert(result.end(), piece.begin(), piece.end());
  result.insert(result.end(), target.begin() + at, target.end());
  return result;
}

void DebugPrintAnsi(const Text& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

// ---- operations ----

void WideText::Release() { Bytes().swap(content_); }

WideText WideText::Copy() const { return *this; }

void WideText::SetAnsi(const Text& text) { content_ = AnsiToUtf16Bytes(text, 1); }

void WideText::SetBytes(const Bytes& bytes) { content_ = bytes; }

void WideText::Allocate(int n) {
  // Example: n = 3 gives (3 + 1) * 2 = 8 zero bytes, room for three units and a NUL pair. n = -1
  // or less gives an empty buffer.
  content_.assign(static_cast<std::size_t>(std::max<std::int64_t>(0, (std::int64_t{n} + 1) * 2)), 0);
}

void WideText::SetFromWindow(Handle window) {
  const std::u16string title = platform::WindowTitle(window);
  // Allocating the title length plus one leaves the last pair zero after the copy, which is how
  // the title ends in a NUL pair.
  Allocate(static_cast<int>(title.size()));
  const Bytes bytes = UnitsToBytes(title);
  std::copy(bytes.begin(), bytes.end(), content_.begin());
}

void WideText::Clear() { content_.clear(); }

void WideText::InsertAnsi(int pos, const Text& text) { InsertBytes(pos, AnsiToUtf16Bytes(text, 0)); }

void WideText::InsertBytes(int pos, const Bytes& bytes) {
  // pos counts characters, so it is doubled: pos 2 in 8 bytes inserts at byte 4, and pos 10
  // appends.
  const std::int64_t offset = std::clamp<std::int64_t>(2 * std::int64_t{pos}, 0, content_.size());
  content_ = InsertBytesAt(content_, AdjustNulPair(bytes, 0), static_cast<int>(offset));
}

int WideText::InsertChar(int pos, int code) {
  // Only the low 8 bits become the unit, with a zero high byte: code 0x141 inserts unit 0x41, and
  // code 0x100 inserts nothing and returns 0. pos is masked too, so pos 257 inserts after one
  // character.
  const int unit = code & 0xFF;
  if (unit == 0) return 0;
  InsertBytes(pos & 0xFF, Bytes{static_cast<std::uint8_t>(unit), 0});
  return 1;
}

void WideText::InsertText(int pos, const WideText& other) { InsertBytes(pos, other.content_); }

void WideText::AppendAnsi(const Text& text) {
  const Bytes bytes = AnsiToUtf16Bytes(text, 1);
  content_.insert(content_.end(), bytes.begin(), bytes.end());
}

void WideText::AppendBytes(const Bytes& bytes) {
  const Bytes piece = AdjustNulPair(bytes, 0);
  content_.insert(content_.end(), piece.begin(), piece.end());
}

void WideText::AppendChar(int code) {
  // Unlike InsertChar, a zero low byte is appended as a NUL unit.
  content_.push_back(static_cast<std::uint8_t>(code & 0xFF));
  content_.push_back(0);
}

void WideText::AppendText(const WideText& other) {
  const Bytes piece = other.GetBytes(true);  // a copy: other may be this object
  content_.insert(content_.end(), piece.begin(), piece.end());
}

void WideText::DropLeft(int n) {
  // Dropping more characters than there are empties the buffer.
  content_.erase(content_.begin(), content_.begin() + ClampedBytes(n, content_.size()));
}

void WideText::DropRight(int n) { content_.resize(content_.size() - ClampedBytes(n, content_.size())); }

void WideText::DeleteCharAt(int pos) {
  // pos must name a whole unit inside the buffer: pos 1 removes bytes 0 and 1, while pos 0 or a
  // pos past the last full unit does nothing.
  if (pos < 1 || 2 * std::int64_t{pos} > static_cast<std::int64_t>(content_.size())) return;
  const auto at = content_.begin() + 2 * (pos - 1);
  content_.erase(at, at + 2);
}

void WideText::Delete(int pos, int n) {
  // Example: with 10 bytes, Delete(2, 9) keeps bytes 0 to 3 and erases 4 to 9, since count is
  // clamped to what follows start.
  const std::size_t start = ClampedBytes(pos, content_.size());
  const std::size_t count = ClampedBytes(n, content_.size() - start);
  content_.erase(content_.begin() + start, content_.begin() + start + count);
}

Text WideText::ToAnsi() const { return Utf16ToAnsi(content_); }

Bytes WideText::GetBytes(bool bare) const { return WithPairUnlessBare(content_, bare); }

Bytes WideText::LeftBytes(int n, bool bare) const {
  return WithPairUnlessBare(Bytes(content_.begin(), content_.begin() + ClampedBytes(n, content_.size())),
                            bare);
}

Text WideText::LeftAnsi(int n) const { return Utf16ToAnsi(LeftBytes(n)); }

WideText WideText::Left(int n) const { return WideTextFromBytes(LeftBytes(n, true)); }

Bytes WideText::RightBytes(int n, bool bare) const {
  return WithPairUnlessBare(Bytes(content_.end() - ClampedBytes(n, content_.size()), content_.end()),
                            bare);
}

Text WideText::RightAnsi(int n) const { return Utf16ToAnsi(RightBytes(n)); }

WideText WideText::Right(int n) const { return WideTextFromBytes(RightBytes(n, true)); }

Bytes WideText::MidBytes(int start, int n, bool bare) const {
  // start below 1 counts as 1, and start 3 begins at byte 4. A start at or past the end gives an
  // empty slice, with a pair unless bare.
  const std::int64_t offset = 2 * (std::int64_t{std::max(start, 1)} - 1);
  if (offset >= static_cast<std::int64_t>(content_.size())) return WithPairUnlessBare({}, bare);
  const auto from = content_.begin() + offset;
  return WithPairUnlessBare(Bytes(from, from + ClampedBytes(n, content_.end() - from)), bare);
}

Text WideText::MidAnsi(int start, int n) const { return Utf16ToAnsi(MidBytes(start, n)); }

// Calls MidBytes without bare, so the result's content carries a NUL pair, unlike Left and Right.
WideText WideText::Mid(int start, int n) const { return WideTextFromBytes(MidBytes(start, n)); }

int WideText::CharCodeAt(int pos) const {
  // pos below 1 reads the first unit. Bytes 0x41, 0x00 give 65.
  const std::size_t offset = 2 * (static_cast<std::size_t>(std::max(pos, 1)) - 1);
  if (offset + 2 > content_.size()) return 0;
  return content_[offset] | (content_[offset + 1] << 8);
}

void WideText::ReplaceBytes(const Bytes& find, const Bytes& replacement, int start, int count) {
  // Both pieces lose one trailing NUL pair, so a terminated find still matches inside the content.
  const Bytes needle = AdjustNulPair(find, 0);
  const Bytes piece = AdjustNulPair(replacement, 0);
  // An empty find piece would match everywhere; it replaces nothing.
  if (needle.empty()) return;
  // start is a 1-based byte position: start 2 begins the search at byte 1. The search compares
  // bytes, so a match need not begin on a unit boundary.
  const std::size_t from = static_cast<std::size_t>(std::max(start, 1)) - 1;
  if (from >= content_.size()) return;
  Bytes result(content_.begin(), content_.begin() + from);
  auto cursor = content_.begin() + from;
  int replaced = 0;
  // count 0 or negative replaces every match, otherwise at most count. The cursor moves past each
  // match, so inserted replacement text is never searched again.
  while (count <= 0 || replaced < count) {
    const auto found = std::search(cursor, content_.end(), needle.begin(), needle.end());
    if (found == content_.end()) break;
    result.insert(result.end(), cursor, found);
    result.insert(result.end(), piece.begin(), piece.end());
    cursor = found + needle.size();
    ++replaced;
  }
  result.insert(result.end(), cursor, content_.end());
  content_ = std::move(result);
}

void WideText::ReplaceAnsi(const Text& find, const Text& replacement, int start, int count) {
  // Both texts are converted bare, so neither brings a NUL pair into the search.
  ReplaceBytes(AnsiToUtf16Bytes(find, 1), AnsiToUtf16Bytes(replacement, 1), start, count);
}

void WideText::ReplaceText(const WideText& find, const WideText& replacement, int start, int count) {
  ReplaceBytes(find.content_, replacement.content_, start, count);
}

void WideText::Assign(const WideText& other) {
  Bytes content = other.content_;
  // The pair is appended unconditionally, so a source that already ends in one leaves two.
  content.insert(content.end(), kNulPair.begin(), kNulPair.end());
  content_ = std::move(content);
}

void WideText::CopyTo(WideText& other) const { other.content_ = content_; }

int WideText::IsEmpty() const { return content_.empty() ? 1 : 0; }

int WideText::Equals(const WideText& other) const {
  // One trailing pair is dropped on each side before comparing, so a text with a NUL pair equals
  // the same text without it.
  return AdjustNulPair(content_, 0) == AdjustNulPair(other.content_, 0) ? 1 : 0;
}

// Counts units up to the first NUL unit, not bytes; an odd trailing byte is not counted.
int WideText::Length() const { return static_cast<int>(UnitsBeforeNul(content_).size()); }

void WideText::DebugPrint() const { DebugPrintAnsi(ToAnsi()); }

void WideText::ToClipboard() const {
  platform::SetClipboardText(UnitsBeforeNul(content_));
}
