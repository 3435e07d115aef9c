// The skin database reader. Layout (integers 32-bit little-endian, texts GBK):
//   17-byte magic, record count, skin-name length n, n bytes of name, then the records:
//   record length L, NUL-terminated name, id, flag, data length D, D bytes of data,
//   where L = name length + 1 + 12 + D.
// The reader never reads outside the buffer: a record that does not fit or does not add up
// ends the reading, and the whole records before it are kept.
#include <algorithm>
#include <cstring>

#include "kit/toolkit.h"
#include "platform/code_page.h"

namespace {

constexpr char kMagic[] = "RaDeraVuveDode V2";
constexpr std::size_t kMagicSize = 17;
static_assert(sizeof(kMagic) - 1 == kMagicSize);

class Reader {
 public:
  explicit Reader(const Bytes& bytes) : bytes_(bytes) {}
  std::size_t Left() const { return bytes_.size() - pos_; }
  bool ReadInt(std::int32_t& value) {
    if (Left() < 4) return false;
    const std::uint32_t raw = static_cast<std::uint32_t>(bytes_[pos_]) |
                              (static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8) |
                              (static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16) |
                              (static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24);
    value = static_cast<std::int32_t>(raw);
    pos_ += 4;
    return true;
  }
  std::size_t Pos() const { return pos_; }
  void Skip(std::size_t n) { pos_ += n; }

 private:
  const Bytes& bytes_;
  std::size_t pos_ = 0;
};

std::int32_t IntAt(const Bytes& bytes, std::size_t at) {
  const std::uint32_t raw = static_cast<std::uint32_t>(bytes[at]) |
                            (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
                            (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
                            (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  return static_cast<std::int32_t>(raw);
}

Text GbkToText(const Bytes& bytes, std::size_t from, std::size_t length) {
  const std::string gbk(reinterpret_cast<const char*>(bytes.data() + from), length);
  return platform::Utf16ToAnsi(platform::GbkToUtf16(gbk));
}

}  // namespace

bool KitSkinStore::Read(const Bytes& database) {
  skin_name_.clear();
  declared_count_ = 0;
  records_.clear();
  if (database.size() < kMagicSize) return false;
  if (std::memcmp(database.data(), kMagic, kMagicSize) != 0) return false;
  Reader reader(database);
  reader.Skip(kMagicSize);
  std::int32_t count = 0;
  if (!reader.ReadInt(count) || count < 0) return false;
  declared_count_ = count;

  std::int32_t name_length = 0;
  if (!reader.ReadInt(name_length) || name_length < 0 ||
      static_cast<std::size_t>(name_length) > reader.Left()) {
    return true;  // a header cut short: nothing more to read
  }
  skin_name_ = GbkToText(database, reader.Pos(), static_cast<std::size_t>(name_length));
  reader.Skip(static_cast<std::size_t>(name_length));

  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t length = 0;
    if (!reader.ReadInt(length) || length < 13 || static_cast<std::size_t>(length) > reader.Left())
      break;
    const std::size_t start = reader.Pos();
    const std::size_t end = start + static_cast<std::size_t>(length);
    const auto name_end =
        std::find(database.begin() + static_cast<std::ptrdiff_t>(start),
                  database.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{0});
    if (name_end == database.begin() + static_cast<std::ptrdiff_t>(end))
      break;  // no NUL in the record
    const std::size_t name_size = static_cast<std::size_t>(name_end - database.begin()) - start;
    const std::size_t fields = start + name_size + 1;
    if (end - fields < 12) break;
    Record record;
    record.name = GbkToText(database, start, name_size);
    record.id = IntAt(database, fields);
    record.flag = IntAt(database, fields + 4);
    const std::int32_t data_length = IntAt(database, fields + 8);
    if (data_length < 0 || static_cast<std::size_t>(data_length) != end - fields - 12) break;
    record.data.assign(database.begin() + static_cast<std::ptrdiff_t>(fields + 12),
                       database.begin() + static_cast<std::ptrdiff_t>(end));
    records_.push_back(std::move(record));
    reader.Skip(static_cast<std::size_t>(length));
  }
  return true;
}

const KitSkinStore::Record* KitSkinStore::Find(const Text& name) const {
  for (const Record& record : records_) {
    if (record.name == name) return &record;
  }
  return nullptr;
}
