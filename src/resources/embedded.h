#pragma once
// Files of src/resources/data are compiled into the program. A file "terms/next_normal.bmp"
// becomes the symbol embedded_terms_next_normal_bmp (and embedded_terms_next_normal_bmp_size).
#include <cstddef>

#include "platform/basic_types.h"
#include "resources/form_layout.h"

#define TAMBLIX_DECLARE_EMBEDDED(symbol)      \
  extern const unsigned char symbol[];        \
  extern const std::size_t symbol##_size;

#define TAMBLIX_EMBEDDED_BYTES(symbol) (runtime::EmbeddedBytes{symbol, symbol##_size})

inline Bytes EmbeddedToBytes(const runtime::EmbeddedBytes& data) {
  return Bytes(data.data, data.data + data.size);
}
