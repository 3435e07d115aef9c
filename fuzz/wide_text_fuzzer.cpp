// WideText driven by a byte program. Each op byte picks one of the value's 41 operations (or
// one of the free functions beside them) on the current text of two; the following bytes give
// positions, counts and pieces (empty and NUL-only pieces included). Bit 0x40 of the op byte
// makes the current text its own "other", bit 0x80 switches to the other text afterwards.
// The checks are the value's contract: ranges clamped, insertions and removals exact, content
// even-sized while only even pieces went in, Length within the characters, Copy equal.
#include <QGuiApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "text/wide_text.h"
#include "fuzz_support.h"
#include "platform/threads.h"

namespace {

// Keeps doubling programs (a text appended to itself) from running out of memory.
constexpr std::size_t kMaxContent = 16 * 1024;
// The low six bits of the op byte (0..63) are taken modulo this count, so cases 0..44 each get a
// code of their own and codes 45..63 fall back onto cases 0..18.
constexpr int kOperations = 45;

// One of the two texts a program works on, with the flag that lets CheckInvariants demand
// even-sized content.
struct Slot {
  WideText text;
  bool even = true;  // only even-sized pieces went in since it was last set
};

// Maps an offset already doubled from characters to bytes into 0..limit: Clamp(-6, 10) is 0 and
// Clamp(14, 10) is 10. Taking int64 lets callers write 2LL * INT_MIN or 2LL * INT_MAX without
// overflow.
std::size_t Clamp(std::int64_t value, std::size_t limit) {
  if (value <= 0) return 0;
  return static_cast<std::size_t>(std::min<std::int64_t>(value, static_cast<std::int64_t>(limit)));
}

Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Both offset and count are clamped, so a slice starting past the end is empty and one running
// past the end stops there: Slice({1,2,3}, 2, 5) is {3}.
Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count) {
  offset = std::min(offset, bytes.size());
  count = std::min(count, bytes.size() - offset);
  return Bytes(bytes.begin() + offset, bytes.begin() + offset + count);
}

// True for any buffer whose last two bytes are zero, odd-sized ones included.
bool EndsInNulPair(const Bytes& bytes) {
  return bytes.size() >= 2 && bytes[bytes.size() - 1] == 0 && bytes[bytes.size() - 2] == 0;
}

Bytes WithoutNulPair(const Bytes& bytes) {
  return EndsInNulPair(bytes) ? Bytes(bytes.begin(), bytes.end() - 2) : bytes;
}

// Adds a pair only when none is there, so applying it twice gives the same bytes as applying it
// once.
Bytes WithNulPair(const Bytes& bytes) {
  return EndsInNulPair(bytes) ? bytes : Concat(bytes, Bytes{0, 0});
}

// Bare: the part as it is. With pair: the part ending in a NUL pair, whether one is added to a
// part that already ends in one is the operation's own choice.
void CheckPairing(const Bytes& result, const Bytes& part, bool bare) {
  if (bare) {
    FUZZ_CHECK(result == part);
  } else {
    // Accepts either a pair added only when missing or a pair always appended, even after an
    // existing one.
    FUZZ_CHECK(result == WithNulPair(part) || result == Concat(part, Bytes{0, 0}));
  }
}

// The expected UTF-16LE bytes for UTF-8 text, from the converter with argument 1, which leaves off
// the trailing NUL pair.
Bytes Utf16(const Text& text) { return AnsiToUtf16Bytes(text, 1); }

// Every conversion back to text must be strict UTF-8 and free of NUL bytes.
void CheckAnsi(const Text& text) {
  FUZZ_CHECK(fuzz::IsValidUtf8(text));
  FUZZ_CHECK(text.find('\0') == Text::npos);
}

// Replacing non-empty `find` k times changes the size by k * (|replacement| - |find|).
void CheckReplaced(const Bytes& before, const Bytes& after, const Bytes& find,
                   const Bytes& replacement, int count) {
  // Sizes are taken without a trailing NUL pair, so a pair on the find or replacement piece does
  // not count toward the expected size change.
  const std::int64_t f = static_cast<std::int64_t>(WithoutNulPair(find).size());
  const std::int64_t r = static_cast<std::int64_t>(WithoutNulPair(replacement).size());
  if (f == 0) return;
  const std::int64_t change = static_cast<std::int64_t>(after.size()) -
                              static_cast<std::int64_t>(before.size());
  if (r == f) {
    FUZZ_CHECK(change == 0);
    return;
  }
  // Example: a 4-byte find, a 2-byte replacement and three replacements give change -6, divisible
  // by -2, so times is 3, and 3 * 4 bytes must fit in the text before. A count of zero or less
  // sets no upper bound.
  FUZZ_CHECK(change % (r - f) == 0);
  const std::int64_t times = change / (r - f);
  FUZZ_CHECK(times >= 0 && times * f <= static_cast<std::int64_t>(before.size()));
  if (count > 0) FUZZ_CHECK(times <= count);
}

// Run on both slots after every operation, so any operation that breaks the value's contract is
// caught at once.
void CheckInvariants(const Slot& slot) {
  const Bytes& content = slot.text.Content();
  if (slot.even) FUZZ_CHECK(content.size() % 2 == 0);
  FUZZ_CHECK(slot.text.IsEmpty() == (content.empty() ? 1 : 0));
  FUZZ_CHECK(slot.text.Copy().Content() == content);

  const int length = slot.text.Length();
  // Length may be at most half the size rounded up, so an odd trailing byte may count as a
  // character.
  FUZZ_CHECK(length >= 0 && static_cast<std::size_t>(length) <= (content.size() + 1) / 2);
  // For even content Length must equal the units before the first NUL unit: for the bytes
  // A,0,B,0,0,0,C,0 it is 2.
  if (content.size() % 2 == 0) {
    std::size_t expected = 0;
    while (expected * 2 < content.size() &&
           (content[expected * 2] != 0 || content[expected * 2 + 1] != 0)) {
      ++expected;
    }
    FUZZ_CHECK(static_cast<std::size_t>(length) == expected);
  }
}

// Each step reads one op byte, takes snapshots of all affected contents before the call (other may
// be self), performs one operation, checks its result against the snapshots, and then checks both
// slots.
void Run(fuzz::ByteReader& in) {
  Slot texts[2];
  int current = 0;
  while (!in.AtEnd()) {
    const std::uint8_t code = in.Byte();
    Slot& self = texts[current];
    // With bit 0x40 set, other aliases self, so calls such as AppendText or ReplaceText get the
    // text as their own argument.
    Slot& other = (code & 0x40) ? self : texts[1 - current];
    // Always the non-current slot, whatever bit 0x40 says, so the value-semantics check after the
    // switch watches a slot the operation should leave alone.
    Slot& spare = texts[1 - current];
    WideText& a = self.text;
    const Bytes before = a.Content();
    const Bytes other_before = other.text.Content();
    const bool other_even = other.even;
    const Bytes spare_before = spare.text.Content();
    const int operation = (code & 0x3F) % kOperations;
    // The cases that assign the spare (1, 23, 26, 29, 41, 42) plus 35, which writes other, and
    // other is the spare unless bit 0x40 is set.
    const bool writes_spare = operation == 1 || operation == 23 || operation == 26 ||
                              operation == 29 || operation == 35 || operation == 41 ||
                              operation == 42;

    switch (operation) {
      case 0:
        a.Release();
        FUZZ_CHECK(a.Content().empty());
        self.even = true;
        break;
      case 1: {
        WideText copy = a.Copy();
        FUZZ_CHECK(copy.Content() == before);
        spare.text = copy;
        spare.even = self.even;
        break;
      }
      case 2: {
        const Text text = in.TextPiece();
        a.SetAnsi(text);
        FUZZ_CHECK(a.Content() == Utf16(text));
        // Text converted to UTF-16 comes out as whole units, so the even flag is set again.
        self.even = true;
        break;
      }
      case 3: {
        const Bytes piece = in.Piece();
        a.SetBytes(piece);
        FUZZ_CHECK(a.Content() == piece);
        self.even = piece.size() % 2 == 0;
        break;
      }
      case 4: {
        const std::uint8_t n = in.Byte();
        // Byte 0xFF calls Allocate without an argument and expects 514 zero bytes; any other n
        // calls Allocate(n - 1) and expects 2n zero bytes, e.g. n 3 gives Allocate(2) and 6 bytes,
        // n 0 gives Allocate(-1) and no bytes.
        if (n == 0xFF) {
          a.Allocate();
          FUZZ_CHECK(a.Content() == Bytes(514, 0));
        } else {
          a.Allocate(n - 1);
          FUZZ_CHECK(a.Content() == Bytes(static_cast<std::size_t>(n) * 2, 0));
        }
        self.even = true;
        break;
      }
      case 5:
        // No window lives here: any handle is dead, and the result is at most a NUL pair.
        a.SetFromWindow(in.Number());
        // The even flag is left alone: the content is either unchanged or at most a NUL pair.
        FUZZ_CHECK(a.Content() == before || a.Content().size() <= 2);
        break;
      case 6:
        a.Clear();
        FUZZ_CHECK(a.Content().empty());
        self.even = true;
        break;
      case 7: {
        const int pos = in.Number();
        const Text text = in.TextPiece();
        a.InsertAnsi(pos, text);
        // The position counts characters and is doubled to bytes and clamped: a negative one
        // inserts at the front, a large one appends, and position 2 in 8 bytes inserts at byte 4.
        FUZZ_CHECK(a.Content() == InsertBytesAt(before, Utf16(text), Clamp(2LL * pos, before.size())));
        break;
      }
      case 8: {
        const int pos = in.Number();
        const Bytes piece = in.Piece();
        a.InsertBytes(pos, piece);
        // A trailing NUL pair on the piece is not inserted, so evenness follows only the part that
        // went in.
        const Bytes inserted = WithoutNulPair(piece);
        FUZZ_CHECK(a.Content() == InsertBytesAt(before, inserted, Clamp(2LL * pos, before.size())));
        self.even = self.even && inserted.size() % 2 == 0;
        break;
      }
      case 9: {
        const int pos = in.Number();
        const int ch = in.Number();
        const int result = a.InsertChar(pos, ch);
        // Only the low byte of ch is used, and the position is masked to its low byte, so 0x105
        // acts as 5; a zero low byte inserts nothing and must return 0.
        if ((ch & 0xFF) == 0) {
          FUZZ_CHECK(result == 0 && a.Content() == before);
        } else {
          const Bytes unit{static_cast<std::uint8_t>(ch & 0xFF), 0};
          FUZZ_CHECK(result == 1);
          FUZZ_CHECK(a.Content() == InsertBytesAt(before, unit, Clamp(2LL * (pos & 0xFF), before.size())));
        }
        break;
      }
      case 10: {
        const int pos = in.Number();
        a.InsertText(pos, other.text);
        const std::size_t offset = Clamp(2LL * pos, before.size());
        // The other text may be inserted whole or without its trailing NUL pair; both are
        // accepted.
        FUZZ_CHECK(a.Content() == InsertBytesAt(before, other_before, offset) ||
              a.Content() == InsertBytesAt(before, WithoutNulPair(other_before), offset));
        self.even = self.even && other_even;
        break;
      }
      case 11: {
        const Text text = in.TextPiece();
        a.AppendAnsi(text);
        FUZZ_CHECK(a.Content() == Concat(before, Utf16(text)));
        break;
      }
      case 12: {
        const Bytes piece = in.Piece();
        a.AppendBytes(piece);
        FUZZ_CHECK(a.Content() == Concat(before, WithoutNulPair(piece)));
        self.even = self.even && piece.size() % 2 == 0;
        break;
      }
      case 13: {
        const int ch = in.Number();
        a.AppendChar(ch);
        FUZZ_CHECK(a.Content() == Concat(before, Bytes{static_cast<std::uint8_t>(ch & 0xFF), 0}));
        break;
      }
      case 14:
        a.AppendText(other.text);
        FUZZ_CHECK(a.Content() == Concat(before, other_before) ||
              a.Content() == Concat(before, WithoutNulPair(other_before)));
        self.even = self.even && other_even;
        break;
      case 15: {
        const int n = in.Number();
        a.DropLeft(n);
        // Drops 2n bytes from the front, at most all of them; a negative n drops nothing.
        const std::size_t dropped = Clamp(2LL * n, before.size());
        FUZZ_CHECK(a.Content() == Slice(before, dropped, before.size()));
        break;
      }
      case 16: {
        const int n = in.Number();
        a.DropRight(n);
        FUZZ_CHECK(a.Content() == Slice(before, 0, before.size() - Clamp(2LL * n, before.size())));
        break;
      }
      case 17: {
        const int pos = in.Number();
        a.DeleteCharAt(pos);
        // Positions are 1-based: position 1 removes bytes 0 and 1. Position 0 and positions past
        // the end must change nothing; with odd content, the position covering only the last half
        // unit is left unchecked.
        if (pos >= 1 && 2LL * pos <= static_cast<std::int64_t>(before.size())) {
          Bytes expected = before;
          expected.erase(expected.begin() + 2 * (pos - 1), expected.begin() + 2 * pos);
          FUZZ_CHECK(a.Content() == expected);
        } else if (pos == 0 || 2LL * pos > static_cast<std::int64_t>(before.size()) + 1) {
          FUZZ_CHECK(a.Content() == before);
        }
        break;
      }
      case 18: {
        const int pos = in.Number();
        const int n = in.Number();
        a.Delete(pos, n);
        // A negative position is left unchecked; the count is clamped to what remains after the
        // kept prefix.
        if (pos >= 0) {
          const std::size_t keep = Clamp(2LL * pos, before.size());
          const std::size_t removed = Clamp(2LL * n, before.size() - keep);
          FUZZ_CHECK(a.Content() == Concat(Slice(before, 0, keep), Slice(before, keep + removed, before.size())));
        }
        break;
      }
      case 19:
        CheckAnsi(a.ToAnsi());
        break;
      case 20: {
        const bool bare = in.Byte() & 1;
        CheckPairing(a.GetBytes(bare), before, bare);
        break;
      }
      case 21: {
        const int n = in.Number();
        const bool bare = in.Byte() & 1;
        // The expected part is the first 2n bytes, clamped, judged with or without a pair by the
        // bare bit.
        CheckPairing(a.LeftBytes(n, bare), Slice(before, 0, Clamp(2LL * n, before.size())), bare);
        break;
      }
      case 22:
        CheckAnsi(a.LeftAnsi(in.Number()));
        break;
      case 23: {
        const int n = in.Number();
        WideText left = a.Left(n);
        FUZZ_CHECK(left.Content() == Slice(before, 0, Clamp(2LL * n, before.size())));
        spare.text = left;
        spare.even = self.even;
        break;
      }
      case 24: {
        const int n = in.Number();
        const bool bare = in.Byte() & 1;
        const std::size_t count = Clamp(2LL * n, before.size());
        CheckPairing(a.RightBytes(n, bare), Slice(before, before.size() - count, count), bare);
        break;
      }
      case 25:
        CheckAnsi(a.RightAnsi(in.Number()));
        break;
      case 26: {
        const int n = in.Number();
        WideText right = a.Right(n);
        const std::size_t count = Clamp(2LL * n, before.size());
        FUZZ_CHECK(right.Content() == Slice(before, before.size() - count, count));
        spare.text = right;
        spare.even = self.even;
        break;
      }
      case 27:
      case 29: {
        const int start = in.Number();
        const int n = in.Number();
        // Mid positions are 1-based, with start 0 treated like 1: start 2, n 1 on A,0,B,0,C,0
        // gives B,0. Only MidBytes reads a third byte for the bare choice; Mid always pairs, and a
        // negative start is left unchecked.
        const bool bare = operation == 27 && (in.Byte() & 1);
        const Bytes part = Slice(before, Clamp(2LL * (std::max(start, 1) - 1), before.size()),
                                 Clamp(2LL * n, before.size()));
        if (operation == 27) {
          const Bytes got = a.MidBytes(start, n, bare);
          if (start >= 0) CheckPairing(got, part, bare);
        } else {
          WideText mid = a.Mid(start, n);
          if (start >= 0) CheckPairing(mid.Content(), part, false);
          FUZZ_CHECK(EndsInNulPair(mid.Content()));
          spare.text = mid;
          spare.even = self.even;
        }
        break;
      }
      case 28: {
        const int start = in.Number();
        CheckAnsi(a.MidAnsi(start, in.Number()));
        break;
      }
      case 30: {
        const int pos = in.Number();
        const int got = a.CharCodeAt(pos);
        FUZZ_CHECK(got >= 0 && got <= 0xFFFF);
        if (pos >= 0) {
          // Also 1-based and little-endian; a position past the end must give 0, and with odd
          // content the position covering only the last half unit is skipped.
          const std::int64_t at = 2LL * (std::max(pos, 1) - 1);
          const int expected = at + 2 <= static_cast<std::int64_t>(before.size())
                                   ? before[at] | (before[at + 1] << 8)
                                   : 0;
          if (at + 1 != static_cast<std::int64_t>(before.size())) FUZZ_CHECK(got == expected);
        }
        break;
      }
      case 31: {
        const Bytes find = in.Piece();
        const std::uint8_t form = in.Byte();
        // The low bit of the form byte chooses the one-argument ReplaceBytes, checked as
        // replacement by an empty piece; otherwise a replacement, start and count follow.
        if (form & 1) {
          a.ReplaceBytes(find);
          CheckReplaced(before, a.Content(), find, {}, 0);
          self.even = self.even && WithoutNulPair(find).size() % 2 == 0;
        } else {
          const Bytes replacement = in.Piece();
          const int start = in.Number();
          const int count = in.Number();
          a.ReplaceBytes(find, replacement, start, count);
          CheckReplaced(before, a.Content(), find, replacement, count);
          // Evenness survives only while the find and replacement sizes sum to an even number.
          self.even = self.even && (WithoutNulPair(find).size() + WithoutNulPair(replacement).size()) % 2 == 0;
        }
        break;
      }
      case 32: {
        const Text find = in.TextPiece();
        const Text replacement = in.TextPiece();
        const int start = in.Number();
        const int count = in.Number();
        a.ReplaceAnsi(find, replacement, start, count);
        CheckReplaced(before, a.Content(), Utf16(find), Utf16(replacement), count);
        break;
      }
      case 33: {
        // The other text (perhaps this one) is what is searched for.
        const WideText replacement = WideTextFromBytes(in.Piece());
        const int start = in.Number();
        const int count = in.Number();
        a.ReplaceText(other.text, replacement, start, count);
        CheckReplaced(before, a.Content(), other_before, replacement.Content(), count);
        self.even = self.even &&
                    (WithoutNulPair(other_before).size() + WithoutNulPair(replacement.Content()).size()) % 2 == 0;
        break;
      }
      case 34:
        a.Assign(other.text);
        // Assign must give other's content plus a NUL pair even when other already ends in one;
        // Equals is checked only for a distinct other without a trailing pair.
        FUZZ_CHECK(a.Content() == Concat(other_before, Bytes{0, 0}));
        if (&other != &self && !EndsInNulPair(other_before)) FUZZ_CHECK(a.Equals(other.text) == 1);
        self.even = other_even;
        break;
      case 35:
        a.CopyTo(other.text);
        // The copy may drop the trailing pair; a itself stays unchanged unless it was its own
        // target.
        FUZZ_CHECK(other.text.Content() == before || other.text.Content() == WithoutNulPair(before));
        FUZZ_CHECK(a.Content() == before || &other == &self);
        other.even = self.even;
        break;
      case 36:
        FUZZ_CHECK(a.IsEmpty() == (before.empty() ? 1 : 0));
        break;
      case 37: {
        const int equal = a.Equals(other.text);
        FUZZ_CHECK(equal == 0 || equal == 1);
        break;
      }
      case 38:
        break;  // Length is checked after every operation
      case 39:
        // No result to check here; only the invariants after the switch apply.
        a.DebugPrint();
        break;
      case 40:
        a.ToClipboard();
        break;
      case 41: {
        const Text text = in.TextPiece();
        // The free functions write the spare, so a program can build the other text and then
        // switch to it with bit 0x80.
        spare.text = MakeWideText(text);
        FUZZ_CHECK(spare.text.Content() == Utf16(text));
        spare.even = true;
        break;
      }
      case 42: {
        const Bytes piece = in.Piece();
        spare.text = WideTextFromBytes(piece);
        FUZZ_CHECK(spare.text.Content() == piece);
        spare.even = piece.size() % 2 == 0;
        break;
      }
      case 43: {
        const Bytes piece = in.Piece();
        const int add = in.Number();
        // A nonzero add means ensure a pair, zero means strip one: the bytes 65,0,0,0 with add 0
        // give 65,0.
        FUZZ_CHECK(AdjustNulPair(piece, add) == (add != 0 ? WithNulPair(piece) : WithoutNulPair(piece)));
        break;
      }
      case 44: {
        const Bytes piece = in.Piece();
        const int offset = in.Number();
        // The offset is in bytes, not characters, and is not clamped by the caller; the size must
        // always grow by the piece, and placement is checked only for offsets inside the content.
        const Bytes result = InsertBytesAt(before, piece, offset);
        FUZZ_CHECK(result.size() == before.size() + piece.size());
        if (offset >= 0 && static_cast<std::size_t>(offset) <= before.size()) {
          FUZZ_CHECK(result == Concat(Concat(Slice(before, 0, offset), piece), Slice(before, offset, before.size())));
        }
        break;
      }
    }
    // Value semantics: the spare text changes only when the operation wrote it.
    if (!writes_spare) FUZZ_CHECK(spare.text.Content() == spare_before);

    // Both slots are checked, since case 35 and aliasing can change the non-current one; oversized
    // content is cleared only after its checks, so doubling programs restart from empty.
    for (Slot& slot : texts) {
      CheckInvariants(slot);
      if (slot.text.Content().size() > kMaxContent) {
        slot.text.Clear();
        slot.even = true;
      }
    }
    // The switch comes after the operation, so the next op byte works on the other text.
    if (code & 0x80) current = 1 - current;
  }
}

}  // namespace

// Runs once before any input; argc, argv and the application are static so they outlive every
// call, as QGuiApplication needs its arguments to stay valid.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // ToClipboard needs the application's clipboard.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_wide_text";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
  platform::StartUiDispatcher();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The whole input is one program; an empty input runs no operations.
  fuzz::ByteReader in(data, size);
  Run(in);
  return 0;
}
