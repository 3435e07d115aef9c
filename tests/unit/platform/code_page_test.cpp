/*
 * Checks conversion between byte strings and UTF-16 in both directions, GBK decoding, and how a
 * site address yields its host and domain. Each converter is driven by a table of inputs and
 * expected outputs, and the tables show malformed input turning into '?' rather than failing. Rows
 * marked as round-tripping are also converted back, so any lossy row must be marked false.
 */
#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/site_address.h"

namespace {

// round_trips is false for rows where a '?' replaced the input, since converting back cannot give
// the original bytes.
struct AnsiCase {
  const char* name;
  std::string ansi;
  std::u16string utf16;
  bool round_trips;
};

TEST(CodePage, AnsiToUtf16Table) {
  const AnsiCase cases[] = {
      {"ascii", "Next >", u"Next >", true},
      {"chinese", "确定", u"确定", true},
      {"four-byte", "\xF0\x9F\x8E\xB5", u"\U0001F3B5", true},
      {"private-use first", "\xEE\x81\x92", u"\uE052", true},
      {"private-use last", "\xEE\x83\x8B", u"\uE0CB", true},
      {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
      {"empty", "", u"", true},
      {"overlong two-byte", "\xC0\x80", u"?", false},
      {"overlong three-byte", "x\xE0\x80\xAFy", u"x?y", false},
      {"utf-8 surrogate", "\xED\xA0\x80", u"?", false},
      {"byte above F4", "\xF5\x80\x80\x80", u"????", false},
      {"FF", "a\xFF", u"a?", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"?", false},
      {"truncated at end", "ok\xE7\xA1", u"ok?", false},
      {"truncated before ascii", "\xE7\xA1x", u"?x", false},
      {"stray continuation", "\x80\xBF", u"??", false},
  };
  // Every row is decoded; only the lossless rows are encoded back and compared.
  for (const auto& c : cases) {
    EXPECT_EQ(platform::AnsiToUtf16(c.ansi), c.utf16) << c.name;
    if (c.round_trips) {
      EXPECT_EQ(platform::Utf16ToAnsi(c.utf16), c.ansi) << c.name;
    }
  }
}

// Any surrogate without its partner, or a pair in the wrong order, becomes one '?' per unit when
// encoded.
TEST(CodePage, LoneSurrogatesBecomeQuestionMarks) {
  EXPECT_EQ(platform::Utf16ToAnsi(u"a\xD800" u"b"), "a?b");
  EXPECT_EQ(platform::Utf16ToAnsi(std::u16string(1, u'\xDC00')), "?");
  EXPECT_EQ(platform::Utf16ToAnsi(u"\xDE00\xD83D"), "??");  // reversed pair
  EXPECT_EQ(platform::Utf16ToAnsi(std::u16string(1, u'\xD83D')), "?");
}

TEST(CodePage, PrivateUseRangeRoundTrips) {
  // Every unit of this range must come back unchanged; ASSERT stops at the first that does not, to
  // avoid a flood of failures.
  for (char16_t unit = 0xE052; unit <= 0xE0CB; ++unit) {
    const std::u16string units(1, unit);
    ASSERT_EQ(platform::AnsiToUtf16(platform::Utf16ToAnsi(units)), units) << int(unit);
  }
}

// A byte that cannot start a two-byte character, or a lead byte cut off at the end, gives one '?'.
TEST(CodePage, GbkToUtf16) {
  EXPECT_EQ(platform::GbkToUtf16("\xC8\xB7\xB6\xA8"), u"确定");
  EXPECT_EQ(platform::GbkToUtf16("\xB0\xB4\xC5\xA5_1"), u"按钮_1");
  EXPECT_EQ(platform::GbkToUtf16("ab"), u"ab");
  EXPECT_EQ(platform::GbkToUtf16("a\xFF" "b"), u"a?b");
  EXPECT_EQ(platform::GbkToUtf16("a\xC8"), u"a?");  // truncated at the end
  EXPECT_EQ(platform::GbkToUtf16(""), u"");
}

// The configured address is run through the same two functions as the table below, so host and
// domain can never disagree with it; the host must not be empty.
TEST(SiteAddress, DerivedFromTheBuildSetting) {
  EXPECT_EQ(platform::SiteHost(), platform::HostOfAddress(platform::SiteAddress()));
  EXPECT_EQ(platform::SiteDomain(), platform::DomainOfHost(platform::SiteHost()));
  EXPECT_FALSE(platform::SiteHost().empty());
}

// HostOfAddress drops scheme, user info, port, path, query and fragment, and also accepts an
// address with no scheme; DomainOfHost drops the first label when there is more than one, so a
// single-label host stays as it is.
TEST(SiteAddress, HostAndDomainTable) {
  struct {
    const char* address;
    const char* host;
    const char* domain;
  } const cases[] = {
      {"https://www.velquor.example", "www.velquor.example", "velquor.example"},
      {"https://www.velquor.example/", "www.velquor.example", "velquor.example"},
      {"http://music.shop.example.org:8080/col.jsp?id=1", "music.shop.example.org",
       "shop.example.org"},
      {"https://user@host.example#top", "host.example", "example"},
      {"https://localhost", "localhost", "localhost"},
      {"www.velquor.example", "www.velquor.example", "velquor.example"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::HostOfAddress(c.address), c.host) << c.address;
    EXPECT_EQ(platform::DomainOfHost(c.host), c.domain) << c.address;
  }
}

}  // namespace
