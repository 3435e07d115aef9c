// The skin database reader on raw bytes: it must stay inside the buffer, never trust a length
// field with an allocation, and keep only whole records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "kit/toolkit.h"

namespace {

constexpr char kMagic[] = "RaDeraVuveDode V2";
constexpr std::size_t kMagicSize = sizeof(kMagic) - 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes database(data, data + size);
  KitSkinStore store;
  const bool read = store.Read(database);

  if (size < kMagicSize || std::memcmp(data, kMagic, kMagicSize) != 0) {
    FUZZ_CHECK(!read);
    FUZZ_CHECK(store.Records().empty());
    return 0;
  }
  if (size >= kMagicSize + 4) {
    std::int32_t count = 0;
    std::memcpy(&count, data + kMagicSize, 4);  // little-endian, as is the machine
    if (count < 0) FUZZ_CHECK(!read);
  }
  if (!read) {
    FUZZ_CHECK(store.Records().empty());
    return 0;
  }

  FUZZ_CHECK(store.DeclaredCount() >= 0);
  FUZZ_CHECK(store.Records().size() <= static_cast<std::size_t>(store.DeclaredCount()));
  // Every record costs its 4-byte length, a NUL-terminated name and 12 bytes of id, flag and
  // data length besides its data; together they cannot outgrow the buffer.
  std::size_t consumed = kMagicSize + 8;
  for (const KitSkinStore::Record& record : store.Records()) {
    consumed += 4 + 1 + 12 + record.data.size();
    FUZZ_CHECK(consumed <= size);
    FUZZ_CHECK(store.Find(record.name) != nullptr);
  }
  return 0;
}
