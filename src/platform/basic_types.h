#pragma once
// Value types every layer shares.
#include <cstdint>
#include <string>
#include <vector>

// Text in the platform's ANSI code page, which is UTF-8 here.
using Text = std::string;
// A length-counted block of bytes: file contents, image data, audio buffers.
using Bytes = std::vector<std::uint8_t>;
// Opaque handle of a window, designer unit, toolkit control or thread; 0 is "none".
using Handle = std::int64_t;
