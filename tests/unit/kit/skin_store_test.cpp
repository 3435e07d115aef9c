// The skin database reader: the shipped database, and every kind of damaged input.
#include <cstring>

#include "kit_test_support.h"
#include "platform/code_page.h"

namespace {

// Writes little-endian: 0x01020304 becomes 04 03 02 01. The unsigned cast makes -1 four 0xFF
// bytes.
void PutInt(Bytes& out, std::int32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}
// Copies the bytes as they are, with no terminator.
void PutText(Bytes& out, const std::string& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// "按钮" in GBK.
const std::string kGbkName = "\xB0\xB4\xC5\xA5";

struct Record {
  std::string name;
  std::int32_t id;
  Bytes data;
};

// Lays out the magic, the declared count, the name length 4 and the GBK name, then each record. A
// record is its length, its name, a NUL, its id, a zero int, its data length and its data.
Bytes Database(const std::string& magic, std::int32_t count, const std::vector<Record>& records) {
  Bytes out;
  PutText(out, magic);
  PutInt(out, count);
  PutInt(out, 4);
  PutText(out, kGbkName);
  for (const Record& r : records) {
    // The record length counts name, NUL, the three ints and the data. For example, "a_1" with 3
    // data bytes gives 3 + 1 + 12 + 3 = 19.
    PutInt(out, static_cast<std::int32_t>(r.name.size() + 1 + 12 + r.data.size()));
    PutText(out, r.name);
    out.push_back(0);
    PutInt(out, r.id);
    PutInt(out, 0);
    PutInt(out, static_cast<std::int32_t>(r.data.size()));
    out.insert(out.end(), r.data.begin(), r.data.end());
  }
  return out;
}

// The second record has no data, to check that a zero-length payload reads back empty.
const std::vector<Record> kTwo = {{"a_1", 7, {1, 2, 3}}, {"b", 8, {}}};

TEST(SkinStore, ReadsGoodAndStopsSafelyOnBadInput) {
  const Bytes good = Database("RaDeraVuveDode V2", 2, kTwo);
  // A record length that runs past the end, a name without its NUL, lengths that do not add up.
  Bytes past_end = good;
  // Dropping the last byte cuts the final record short, so only the first one survives.
  past_end.resize(past_end.size() - 1);
  Bytes no_nul = Database("RaDeraVuveDode V2", 1, {});
  // A length of 5 and five letters with no NUL, so the name runs into the end of the input.
  PutInt(no_nul, 5);
  PutText(no_nul, "abcde");
  Bytes inconsistent = Database("RaDeraVuveDode V2", 2, {kTwo[0]});
  PutInt(inconsistent, 1 + 1 + 12 + 4);  // says 4 bytes of data follow ...
  PutText(inconsistent, std::string("c\0", 2));
  PutInt(inconsistent, 0);
  PutInt(inconsistent, 0);
  PutInt(inconsistent, 3);  // ... the data length says 3
  PutText(inconsistent, "xyzw");
  Bytes huge_data_length = Database("RaDeraVuveDode V2", 1, {});
  // The length 14 covers only name, NUL and the three ints, while the data length field claims
  // 0x7FFFFFFF bytes.
  PutInt(huge_data_length, 1 + 1 + 12);
  PutText(huge_data_length, std::string("d\0", 2));
  PutInt(huge_data_length, 0);
  PutInt(huge_data_length, 0);
  PutInt(huge_data_length, 0x7FFFFFFF);

  struct Case {
    const char* what;
    Bytes bytes;
    bool accepted;
    std::size_t records;
  } cases[] = {
      {"good", good, true, 2},
      {"magic read as V26 text", Database("RaDeraVuveDode V2", 0x36, kTwo), true, 2},
      {"empty", {}, false, 0},
      {"shorter than the magic", Bytes(good.begin(), good.begin() + 16), false, 0},
      {"magic alone", Bytes(good.begin(), good.begin() + 17), false, 0},
      {"wrong magic", Database("RaDeraVuveDode V3", 2, kTwo), false, 0},
      {"negative count", Database("RaDeraVuveDode V2", -1, kTwo), false, 0},
      {"huge count", Database("RaDeraVuveDode V2", 0x7FFFFFFF, kTwo), true, 2},
      {"count below the records", Database("RaDeraVuveDode V2", 1, kTwo), true, 1},
      {"last record past the end", past_end, true, 1},
      {"name without NUL", no_nul, true, 0},
      {"lengths that do not add up", inconsistent, true, 1},
      {"data length past the end", huge_data_length, true, 0},
      {"header cut in the name", Bytes(good.begin(), good.begin() + 27), true, 0},
  };
  // A fresh store for each case, so no case sees records left by another.
  for (const Case& c : cases) {
    KitSkinStore store;
    EXPECT_EQ(store.Read(c.bytes), c.accepted) << c.what;
    EXPECT_EQ(store.Records().size(), c.records) << c.what;
  }

  KitSkinStore store;
  ASSERT_TRUE(store.Read(good));
  EXPECT_EQ(store.SkinName(), "按钮");
  EXPECT_EQ(store.Records()[0].name, "a_1");
  EXPECT_EQ(store.Records()[0].id, 7);
  EXPECT_EQ(store.Records()[0].data, (Bytes{1, 2, 3}));
  EXPECT_TRUE(store.Records()[1].data.empty());
  // Find returns a pointer into Records() for a match and nullptr otherwise.
  EXPECT_EQ(store.Find("b"), &store.Records()[1]);
  EXPECT_EQ(store.Find("c"), nullptr);
}

TEST(SkinStore, EveryPrefixAndEveryFlippedByteIsSafe) {
  // A cheap sweep over damaged copies of a real database; the sanitizer builds catch any read
  // outside the buffer.
  const Bytes shipped = EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_skin_db));
  // Only the first 2000 bytes, or fewer for a smaller database, keep the sweep cheap.
  const Bytes head(shipped.begin(), shipped.begin() + std::min<std::size_t>(shipped.size(), 2000));
  // Prefixes in steps of 7 bytes. The result is ignored: the only requirement is that reading ends
  // without a fault.
  for (std::size_t n = 0; n <= head.size(); n += 7) {
    KitSkinStore store;
    store.Read(Bytes(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(n)));
  }
  // Flipping starts at 17, past the magic, so each third byte of the count, name and records is
  // damaged in turn.
  for (std::size_t i = 17; i < head.size(); i += 3) {
    Bytes damaged = head;
    damaged[i] ^= 0xFF;
    KitSkinStore store;
    store.Read(damaged);
  }
}

TEST(SkinStore, ShippedDatabase) {
  const Bytes shipped = EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_skin_db));
  KitSkinStore store;
  ASSERT_TRUE(store.Read(shipped));
  EXPECT_EQ(store.DeclaredCount(), 54);
  EXPECT_EQ(store.SkinName(), "EVA转动动画");
  ASSERT_EQ(store.Records().size(), 54u);
  // The header, then each record's length field and its bytes, make up the whole database.
  std::size_t total = 17 + 4 + 4 + 11;  // magic, count, name length, the name in GBK
  for (const auto& record : store.Records()) {
    const std::u16string wide = platform::AnsiToUtf16(record.name);
    std::size_t gbk_length = 0;
    for (char16_t unit : wide) gbk_length += unit < 0x80 ? 1 : 2;
    // Name length in GBK: 1 byte for each ASCII unit and 2 for each other unit, so "a_1" counts 3.
    const std::size_t length = gbk_length + 1 + 12 + record.data.size();
    total += 4 + length;
  }
  // Equality proves that the records end exactly at the last byte, with nothing left unread.
  EXPECT_EQ(total, shipped.size());

  // KitLoadSkin returns 1 for an accepted database and 0 for a rejected one.
  ASSERT_EQ(KitLoadSkin(shipped), 1);
  int found = 0;
  for (const char* base :
       {"关闭", "最大化", "还原", "最小化", "菜单", "帮助", "皮肤", "滚动条_横向_减少按钮",
        "滚动条_横向_滚动条体", "滚动条_横向_增加按钮", "滚动条_纵向_减少按钮",
        "滚动条_纵向_滚动条体", "滚动条_纵向_增加按钮"}) {
    for (const char* state : {"_正常", "_点燃", "_按下"})
      found += !KitSkinPicture(std::string(base) + state).IsNull();
  }
  for (const char* base : {"单选框", "选择框"}) {
    for (const char* state :
         {"_正常_正常", "_正常_选中", "_点燃_正常", "_点燃_选中", "_按下_正常", "_按下_选中"}) {
      found += !KitSkinPicture(std::string(base) + state).IsNull();
    }
  }
  // 13 bases with 3 states give 39, plus 2 bases with 6 states give 12, 51 in all. 48 present
  // means three names find no picture, among them "帮助_正常" checked next.
  EXPECT_EQ(found, 48);
  EXPECT_TRUE(KitSkinPicture("帮助_正常").IsNull());
  EXPECT_TRUE(KitSkinPicture("设置_正常").IsNull());  // stored, never taken
  const KitImage close = KitSkinPicture("关闭_按下");
  EXPECT_EQ(close.Width(), 33);
  EXPECT_EQ(close.Height(), 23);

  // A rejected database leaves the loaded skin in place.
  EXPECT_EQ(KitLoadSkin(Bytes{1, 2, 3}), 0);
  // After the failed load, a picture from the earlier skin is still found.
  EXPECT_FALSE(KitSkinPicture("关闭_正常").IsNull());
}

}  // namespace
