#pragma once
// The program's file calls. A path is the file system's bytes, handed to the system as they are:
// no conversion, so every name the file system allows works.
#include <cstddef>
#include <optional>

#include "platform/basic_types.h"

namespace platform {

// The one size limit on what the program reads: no picture or data file it uses comes close.
inline constexpr std::size_t kReadLimitBytes = std::size_t{64} << 20;

// The one size limit on a decoded picture, in pixels each way (platform/picture_decoding.h):
// a small file may declare a huge picture, and no picture the program uses comes close.
inline constexpr int kPictureSideLimit = 4096;

// The contents of a regular file, or of a link that ends in one, of at most kReadLimitBytes.
// Anything else reads as missing (nullopt): no file, a folder, a pipe, a device, a socket, a
// larger file, a file that yields more than the size it reports, a read error. Never blocks on
// what stands at the path, and takes no more memory than the file's size.
std::optional<Bytes> ReadRegularFile(const Text& path);

// True for a regular file or a link that ends in one.
bool IsRegularFile(const Text& path);

// Writes `bytes` as a new regular file that takes the place of whatever stands at `path`: a
// file, a link, a pipe there is replaced, never opened, so nothing behind it (the file a link
// points to, another name of the same file) is created, emptied or written. A folder there
// stays and the write fails; a failed write leaves the path as it was.
bool WriteRegularFile(const Text& path, const Bytes& bytes);

// Removes the regular file at `path` itself; a link, a folder or anything else there stays.
bool RemoveRegularFile(const Text& path);

}  // namespace platform
