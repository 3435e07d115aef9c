#pragma once
// Toolkit start-up, defaults, theme colour and skin.
#include "kit/kit_values.h"

// Sets the defaults every style and window takes: font 微软雅黑 when installed (or its Linux
// counterpart Noto Sans CJK SC), else 宋体 (Noto Serif CJK SC); size 12; colours 0xFE000000 /
// 0xFEFFFFFF; format 0x1250; window flags 0x2b; state animations on. UI thread.
int KitInitialize();
KitArgb KitGetDefaultTextColor();
KitArgb KitGetDefaultTextColor2();
Text KitDefaultFontFamily();  // the face name the defaults use ("微软雅黑" or "宋体")
// The theme colour as a Windows RGB value 0x00BBGGRR (taken from a derive-theme window's
// background image).
std::uint32_t KitThemeColor();

// Loads a skin database into the skin store; 1 when read, 0 when rejected.
int KitLoadSkin(const Bytes& database);

// The skin store: named PNG pictures of the loaded skin database.
class KitSkinStore {
 public:
  struct Record {
    Text name;  // UTF-8 (converted from the database's GBK)
    std::int32_t id = 0;
    std::int32_t flag = 0;
    Bytes data;
  };
  // Reads a database; false when rejected (shorter than the magic, wrong magic, negative count).
  // Bad records stop the reading; whole records read before them are kept.
  bool Read(const Bytes& database);
  const Text& SkinName() const { return skin_name_; }
  std::int32_t DeclaredCount() const { return declared_count_; }
  const std::vector<Record>& Records() const { return records_; }
  const Record* Find(const Text& name) const;

 private:
  Text skin_name_;
  std::int32_t declared_count_ = 0;
  std::vector<Record> records_;
};
// The picture of a name after loading (null when the database lacks it).
KitImage KitSkinPicture(const Text& name);
