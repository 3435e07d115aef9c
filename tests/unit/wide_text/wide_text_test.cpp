/*
 * Checks WideText and its free helpers, which keep UTF-16LE content as bytes, with or without a
 * trailing NUL pair. They convert it to and from the narrow text, the UTF-8 literals here, and
 * edit it at positions whose base and clamping each test pins down per call. Replacing works on
 * bytes. B and WithPair build expected contents from u-literals, without and with the two zero
 * bytes, and W wraps them as a text. The last tests use the Qt application and UI dispatcher that
 * main sets up: a window title and the clipboard, each read or written from a worker thread too.
 */
#include "text/wide_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include <atomic>
#include <thread>

#include "platform/handles.h"
#include "platform/threads.h"

namespace {

// UTF-16LE bytes of a literal, without a NUL pair.
Bytes B(std::u16string_view units) {
  Bytes bytes;
  for (char16_t unit : units) {
    // Each code unit goes low byte first, so 确 (0x786E) gives 0x6E and then 0x78.
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}
Bytes WithPair(std::u16string_view units) {
  Bytes bytes = B(units);
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}
WideText W(std::u16string_view units) { return WideTextFromBytes(B(units)); }

TEST(WideText, MakeFromChinese) {
  const WideText text = MakeWideText("确定");
  EXPECT_EQ(text.Content(), B(u"确定"));
  // Two characters give 4 bytes of content and no pair; GetBytes adds the pair unless it is passed
  // true.
  EXPECT_EQ(text.Content().size(), 4u);
  EXPECT_EQ(text.Length(), 2);
  EXPECT_EQ(text.GetBytes(), WithPair(u"确定"));
  EXPECT_EQ(text.GetBytes(true), B(u"确定"));
  EXPECT_EQ(text.ToAnsi(), "确定");
  // IsEmpty returns an int, 1 or 0, rather than a bool.
  EXPECT_EQ(MakeWideText("").IsEmpty(), 1);
}

TEST(WideText, ConversionFunctions) {
  // A second argument of 0 adds the NUL pair and 1 leaves it off, as the empty and "a确" cases
  // show.
  EXPECT_EQ(AnsiToUtf16Bytes("", 0), WithPair(u""));
  EXPECT_EQ(AnsiToUtf16Bytes("", 1), Bytes{});
  EXPECT_EQ(AnsiToUtf16Bytes("a确", 0), WithPair(u"a确"));
  EXPECT_EQ(AnsiToUtf16Bytes(std::string("ab\0cd", 5), 1), B(u"ab"));  // ends at the first NUL
  EXPECT_EQ(AnsiToUtf16Bytes("\xEE\x81\x92", 1), B(u"\uE052"));
  // An overlong two-byte NUL does not end the text; it becomes a single '?'.
  EXPECT_EQ(AnsiToUtf16Bytes("a\xC0\x80z", 1), B(u"a?z"));

  EXPECT_EQ(Utf16ToAnsi(WithPair(u"")), "");
  // Conversion stops at the first zero code unit, so the 'a' after it is never read.
  EXPECT_EQ(Utf16ToAnsi(Bytes{0, 0, 'a', 0, 0, 0}), "");  // first code unit 0
  EXPECT_EQ(Utf16ToAnsi(WithPair(u"音乐")), "音乐");
  EXPECT_EQ(Utf16ToAnsi(B(u"ab\0cd")), "ab");
  // A lone high surrogate becomes '?', while a proper pair, on the next line, becomes one
  // four-byte UTF-8 sequence.
  EXPECT_EQ(Utf16ToAnsi(WithPair(u"x\xD800y")), "x?y");
  EXPECT_EQ(Utf16ToAnsi(WithPair(u"\U0001F3B5")), "\xF0\x9F\x8E\xB5");
}

// With add 1, a pair is appended only when the content does not already end in two zero bytes;
// with add 0, one trailing pair goes if it is there. {0} with add 1 gives three zeros, because a
// single zero is no pair.
TEST(WideText, AdjustNulPairTable) {
  struct {
    Bytes in;
    int add;
    Bytes out;
  } const cases[] = {
      {{}, 1, {0, 0}},
      {{'a', 0}, 1, {'a', 0, 0, 0}},
      {{'a', 0, 0, 0}, 1, {'a', 0, 0, 0}},
      {{0}, 1, {0, 0, 0}},
      {{'a', 0, 0, 0}, 0, {'a', 0}},
      {{'a', 0}, 0, {'a', 0}},
      {{0, 0, 0, 0}, 0, {0, 0}},  // only one pair goes
      {{}, 0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(AdjustNulPair(c.in, c.add), c.out);
  EXPECT_EQ(AdjustNulPair({'a', 0}), Bytes({'a', 0, 0, 0}));  // add defaults to 1
}

TEST(WideText, InsertBytesAtClampsTheOffset) {
  const Bytes target = {1, 2, 3};
  EXPECT_EQ(InsertBytesAt(target, {9}, 0), Bytes({9, 1, 2, 3}));
  EXPECT_EQ(InsertBytesAt(target, {9}, 2), Bytes({1, 2, 9, 3}));
  EXPECT_EQ(InsertBytesAt(target, {9}, 3), Bytes({1, 2, 3, 9}));
  // Offsets past the end append and negative offsets prepend; offset 2 puts the byte after the
  // first two.
  EXPECT_EQ(InsertBytesAt(target, {9}, 70), Bytes({1, 2, 3, 9}));
  EXPECT_EQ(InsertBytesAt(target, {9}, -4), Bytes({9, 1, 2, 3}));
}

TEST(WideText, InsertionPoints) {
  struct {
    int pos;
    std::u16string_view expected;
  } const cases[] = {{0, u"XYabc"}, {1, u"aXYbc"}, {3, u"abcXY"}, {99, u"abcXY"}, {-5, u"XYabc"}};
  for (const auto& c : cases) {
    WideText text = W(u"abc");
    text.InsertAnsi(c.pos, "XY");
    EXPECT_EQ(text.Content(), B(c.expected)) << "InsertAnsi at " << c.pos;
    text = W(u"abc");
    text.InsertBytes(c.pos, WithPair(u"XY"));  // the piece's NUL pair is dropped
    EXPECT_EQ(text.Content(), B(c.expected)) << "InsertBytes at " << c.pos;
    text = W(u"abc");
    text.InsertText(c.pos, W(u"XY"));
    EXPECT_EQ(text.Content(), B(c.expected)) << "InsertText at " << c.pos;
  }
}

TEST(WideText, InsertCharTakesEightBitValues) {
  WideText text = W(u"abc");
  // Only the low 8 bits of the value count. A zero low byte inserts nothing and returns 0, while
  // 'X' + 0x300 still inserts 'X'.
  EXPECT_EQ(text.InsertChar(1, 0), 0);
  EXPECT_EQ(text.InsertChar(1, 0x100), 0);  // low byte 0
  EXPECT_EQ(text.Content(), B(u"abc"));
  EXPECT_EQ(text.InsertChar(1, 'X' + 0x300), 1);
  EXPECT_EQ(text.Content(), B(u"aXbc"));

  // Fifty characters keep position 44 inside the text, so '!' follows character 44 and reads back
  // at 45.
  WideText long_text = MakeWideText(std::string(50, '.'));
  EXPECT_EQ(long_text.InsertChar(300, '!'), 1);  // 300 is 44 as an 8-bit value
  EXPECT_EQ(long_text.CharCodeAt(45), '!');
  EXPECT_EQ(long_text.Length(), 51);
}

TEST(WideText, Appending) {
  WideText text = W(u"ab");
  text.AppendAnsi("确");
  text.AppendBytes(WithPair(u"c"));
  text.AppendChar('d' + 0x100);
  EXPECT_EQ(text.Content(), B(u"ab确cd"));
  text.AppendText(W(u"e"));
  EXPECT_EQ(text.Content(), B(u"ab确cde"));
  text.AppendChar(0);  // a NUL character: Length stops there, the content keeps it
  text.AppendAnsi("f");
  EXPECT_EQ(text.Content(), B(std::u16string_view(u"ab确cde\0f", 8)));
  // 确 is a single code unit, so a, b, 确, c, d, e make 6 before the NUL, even though 8 units are
  // stored.
  EXPECT_EQ(text.Length(), 6);
  EXPECT_EQ(text.ToAnsi(), "ab确cde");

  WideText self = W(u"xy");
  // Appending a text to itself doubles it, just as if the source had been read before it changed.
  self.AppendText(self);
  EXPECT_EQ(self.Content(), B(u"xyxy"));
  WideText with_pair = W(u"q");
  with_pair.AppendText(W(u"ab").Mid(1, 1));  // the other's content as it is, pair and all
  EXPECT_EQ(with_pair.Content(), WithPair(u"qa"));
}

// DeleteCharAt counts from 1 and ignores 0 or any position past the end. Delete takes a start
// counting from 0, treats a negative start as 0, and cuts a count that runs past the end.
TEST(WideText, DroppingAndDeleting) {
  struct {
    const char* name;
    void (*op)(WideText&);
    std::u16string_view expected;
  } const cases[] = {
      {"DropLeft 2", [](WideText& t) { t.DropLeft(2); }, u"cde"},
      {"DropLeft 0", [](WideText& t) { t.DropLeft(0); }, u"abcde"},
      {"DropLeft -1", [](WideText& t) { t.DropLeft(-1); }, u"abcde"},
      {"DropLeft 9", [](WideText& t) { t.DropLeft(9); }, u""},
      {"DropRight 2", [](WideText& t) { t.DropRight(2); }, u"abc"},
      {"DropRight 9", [](WideText& t) { t.DropRight(9); }, u""},
      {"DeleteCharAt 1", [](WideText& t) { t.DeleteCharAt(1); }, u"bcde"},
      {"DeleteCharAt 5", [](WideText& t) { t.DeleteCharAt(5); }, u"abcd"},
      {"DeleteCharAt 0", [](WideText& t) { t.DeleteCharAt(0); }, u"abcde"},
      {"DeleteCharAt 6", [](WideText& t) { t.DeleteCharAt(6); }, u"abcde"},
      {"Delete 1,2", [](WideText& t) { t.Delete(1, 2); }, u"ade"},
      {"Delete 0,1", [](WideText& t) { t.Delete(0, 1); }, u"bcde"},
      {"Delete 3,99", [](WideText& t) { t.Delete(3, 99); }, u"abc"},
      {"Delete 9,1", [](WideText& t) { t.Delete(9, 1); }, u"abcde"},
      {"Delete 2,0", [](WideText& t) { t.Delete(2, 0); }, u"abcde"},
      {"Delete -1,1", [](WideText& t) { t.Delete(-1, 1); }, u"bcde"},
  };
  for (const auto& c : cases) {
    WideText text = W(u"abcde");
    c.op(text);
    EXPECT_EQ(text.Content(), B(c.expected)) << c.name;
  }
}

TEST(WideText, PartsWithAndWithoutPair) {
  const WideText text = W(u"音乐abc");
  EXPECT_EQ(text.LeftBytes(2, true), B(u"音乐"));
  EXPECT_EQ(text.LeftBytes(2, false), WithPair(u"音乐"));
  EXPECT_EQ(text.LeftBytes(0, true), Bytes{});
  // A negative count gives no characters, but the pair is still there when asked for.
  EXPECT_EQ(text.LeftBytes(-3, false), WithPair(u""));
  EXPECT_EQ(text.LeftBytes(50, true), B(u"音乐abc"));
  EXPECT_EQ(text.LeftAnsi(3), "音乐a");
  EXPECT_EQ(text.Left(2).Content(), B(u"音乐"));

  EXPECT_EQ(text.RightBytes(2, true), B(u"bc"));
  EXPECT_EQ(text.RightBytes(2, false), WithPair(u"bc"));
  EXPECT_EQ(text.RightBytes(50, true), B(u"音乐abc"));
  EXPECT_EQ(text.RightAnsi(4), "乐abc");
  EXPECT_EQ(text.Right(1).Content(), B(u"c"));

  EXPECT_EQ(text.MidBytes(2, 2, true), B(u"乐a"));
  // Mid positions count from 1, and a start of 0 reads as 1.
  EXPECT_EQ(text.MidBytes(0, 2, true), text.MidBytes(1, 2, true));
  EXPECT_EQ(text.MidBytes(4, 99, true), B(u"bc"));
  // Start 6 is past the five characters, so the result is no bytes at all.
  EXPECT_EQ(text.MidBytes(6, 1, true), Bytes{});
  EXPECT_EQ(text.MidBytes(2, 0, false), WithPair(u""));
  EXPECT_EQ(text.MidAnsi(2, 2), "乐a");

  const WideText mid = text.Mid(3, 2);
  EXPECT_EQ(mid.GetBytes(true), WithPair(u"ab"));  // the pair stays, even bare
  EXPECT_EQ(mid.Length(), 2);
  EXPECT_EQ(mid.IsEmpty(), 0);
}

TEST(WideText, CharCodeAt) {
  // Positions count from 1, with 0 read as 1. Past the end, or on a default text, the result is 0.
  const WideText text = W(u"a确\uE052");
  EXPECT_EQ(text.CharCodeAt(1), 'a');
  EXPECT_EQ(text.CharCodeAt(0), 'a');
  EXPECT_EQ(text.CharCodeAt(2), 0x786E);
  EXPECT_EQ(text.CharCodeAt(3), 0xE052);  // above 0x7FFF, still positive
  EXPECT_EQ(text.CharCodeAt(4), 0);
  EXPECT_EQ(WideText().CharCodeAt(1), 0);
}

TEST(WideText, Replacing) {
  struct {
    const char* name;
    std::u16string_view content;
    Text find;
    Text replacement;
    int start;
    int count;
    std::u16string_view expected;
  } const cases[] = {
      {"absent replacement deletes all", u"a-b-c", "-", "", 0, 0, u"abc"},
      {"count 1: only the first", u"a-b-c", "-", "", 0, 1, u"ab-c"},
      {"count 2", u"x.x.x.x", ".", "::", 0, 2, u"x::x::x.x"},
      {"longer replacement", u"aaa", "a", "aa", 0, 0, u"aaaaaa"},
      {"start is a byte position", u"abab", "a", "X", 3, 0, u"abXb"},
      {"start inside a character", u"abab", "a", "X", 2, 0, u"abXb"},
      {"start 1 is the first byte", u"abab", "a", "X", 1, 1, u"Xbab"},
      {"start past the end", u"abab", "a", "X", 99, 0, u"abab"},
      {"empty find replaces nothing", u"abc", "", "X", 0, 0, u"abc"},
      {"not found", u"abc", "z", "X", 0, 0, u"abc"},
      {"chinese", u"音乐音乐", "乐", "符", 0, 0, u"音符音符"},
  };
  for (const auto& c : cases) {
    WideText text = W(c.content);
    text.ReplaceAnsi(c.find, c.replacement, c.start, c.count);
    EXPECT_EQ(text.Content(), B(c.expected)) << c.name;
  }
  WideText text = W(u"a-b-c");
  text.ReplaceAnsi("-");
  EXPECT_EQ(text.Content(), B(u"abc"));

  // The search runs over bytes: a match may straddle two characters.
  WideText bytes = WideTextFromBytes({0x41, 0x42, 0x43, 0x44});  // U+4241 U+4443
  // 0x42 and 0x43 are the high byte of the first unit and the low byte of the second, and both are
  // overwritten in place.
  bytes.ReplaceBytes({0x42, 0x43}, {0x5A, 0x5A});
  EXPECT_EQ(bytes.Content(), Bytes({0x41, 0x5A, 0x5A, 0x44}));

  WideText pairs = W(u"a-b");
  pairs.ReplaceBytes(WithPair(u"-"), WithPair(u"+"));  // both pieces lose their pair
  EXPECT_EQ(pairs.Content(), B(u"a+b"));
  // The replacement is one unit longer than the piece it replaces, so the content grows by two
  // bytes.
  pairs.ReplaceText(W(u"+"), W(u"=="), 0, 0);
  EXPECT_EQ(pairs.Content(), B(u"a==b"));
}

TEST(WideText, AssignCopyAndCompare) {
  WideText empty;
  WideText target = W(u"old");
  // Assigning a default text leaves just a pair: IsEmpty gives 0 even though Length is 0.
  target.Assign(empty);
  EXPECT_EQ(target.Content(), WithPair(u""));
  EXPECT_EQ(target.IsEmpty(), 0);
  EXPECT_EQ(target.Length(), 0);

  const WideText source = MakeWideText("确定");
  target.Assign(source);
  EXPECT_EQ(target.Content(), WithPair(u"确定"));
  EXPECT_EQ(target.Equals(source), 1);
  EXPECT_EQ(source.Equals(target), 1);
  EXPECT_EQ(MakeWideText("确定").Equals(source), 1);
  EXPECT_EQ(MakeWideText("确").Equals(source), 0);
  // One trailing NUL pair is dropped from each side, no more.
  EXPECT_EQ(WideTextFromBytes(WithPair(u"a")).Equals(W(u"a")), 1);
  EXPECT_EQ(WideTextFromBytes({'a', 0, 0, 0, 0, 0}).Equals(W(u"a")), 0);
  // Assigning a text to itself adds a pair to content that already ended in one, leaving a NUL
  // unit before the new pair.
  target.Assign(target);
  EXPECT_EQ(target.Content(), WithPair(std::u16string_view(u"确定\0", 3)));

  // The copy is separate from its source, so appending to it leaves source as it was.
  WideText copy = source.Copy();
  copy.AppendAnsi("!");
  EXPECT_EQ(source.Content(), B(u"确定"));
  WideText other = W(u"other");
  // CopyTo overwrites other with source's content exactly as stored, here with no pair.
  source.CopyTo(other);
  EXPECT_EQ(other.Content(), B(u"确定"));

  // Clear and Release both give IsEmpty 1, unlike assigning an empty text.
  other.Clear();
  EXPECT_EQ(other.IsEmpty(), 1);
  copy.Release();
  EXPECT_EQ(copy.IsEmpty(), 1);
}

TEST(WideText, SettingContent) {
  WideText text;
  // With no argument, Allocate fills 514 zero bytes, yet Length is 0 and IsEmpty is 0.
  text.Allocate();
  EXPECT_EQ(text.Content(), Bytes(514, 0));
  EXPECT_EQ(text.Length(), 0);
  EXPECT_EQ(text.IsEmpty(), 0);
  text.Allocate(0);
  EXPECT_EQ(text.Content(), Bytes(2, 0));
  text.SetAnsi("音乐");
  EXPECT_EQ(text.Content(), B(u"音乐"));
  text.SetBytes(WithPair(u"x"));
  EXPECT_EQ(text.Content(), WithPair(u"x"));  // unchanged, pair and all
}

TEST(WideText, SetFromWindowReadsTheTitle) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("智能编曲 5.1"));
  // The widget is reached through a Handle from RegisterObject, not by pointer.
  const Handle handle = platform::RegisterObject(&window);
  WideText text;
  text.SetFromWindow(handle);
  EXPECT_EQ(text.Content(), WithPair(u"智能编曲 5.1"));
  // The four Chinese characters, the space and "5.1" are one unit each: 4 + 1 + 3 = 8.
  EXPECT_EQ(text.Length(), 8);

  // From a worker, through the UI thread.
  WideText from_worker;
  std::atomic<bool> done{false};
  // The test thread joins only after WaitForCondition has seen done; WakeWaiters prompts it to
  // check again.
  std::thread worker([&] {
    from_worker.SetFromWindow(handle);
    done = true;
    platform::WakeWaiters();
  });
  platform::WaitForCondition([&] { return done.load(); });
  worker.join();
  EXPECT_EQ(from_worker.Content(), WithPair(u"智能编曲 5.1"));

  text.SetFromWindow(0);  // no such window: an empty title
  EXPECT_EQ(text.Content(), WithPair(u""));
}

TEST(WideText, ToClipboardReplacesTheClipboard) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The clipboard is set first so the check shows the old text was replaced.
  clipboard->setText(QStringLiteral("previous content"));
  MakeWideText("abc").ToClipboard();
  EXPECT_EQ(clipboard->text(), QStringLiteral("abc"));

  W(std::u16string_view(u"音乐\0tail", 7)).ToClipboard();  // ends at the NUL character
  EXPECT_EQ(clipboard->text(), QStringLiteral("音乐"));

  std::atomic<bool> done{false};
  // Same pattern as the window test: wait until done, then join.
  std::thread worker([&] {
    MakeWideText("from a worker").ToClipboard();
    done = true;
    platform::WakeWaiters();
  });
  platform::WaitForCondition([&] { return done.load(); });
  worker.join();
  EXPECT_EQ(clipboard->text(), QStringLiteral("from a worker"));
}

TEST(WideText, DebugPrintWritesALine) {
  ::testing::internal::CaptureStderr();
  // Each call writes its narrow text and a newline to stderr.
  MakeWideText("调试").DebugPrint();
  DebugPrintAnsi("plain");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "调试\nplain\n");
}

}  // namespace
