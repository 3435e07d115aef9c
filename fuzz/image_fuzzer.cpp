// Picture decoding with a requested size. The first four bytes choose width and height
// (0..512 each, little-endian 16-bit values folded into range); the rest are the picture's bytes.
#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "kit/kit_values.h"
#include "platform/threads.h"

namespace {

int SizeFrom(const std::uint8_t* bytes) {
  return (bytes[0] | (bytes[1] << 8)) % 513;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_image";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
  platform::StartUiDispatcher();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int width = SizeFrom(data);
  const int height = SizeFrom(data + 2);
  const Bytes picture(data + 4, data + size);

  const KitImage natural = KitImageFromBytes(picture);
  if (!natural.IsNull()) FUZZ_CHECK(natural.Width() > 0 && natural.Height() > 0);
  if (width == 0 && height == 0) return 0;

  // Scaling happens only when both sizes are given; either way the bytes decode or not alike.
  const KitImage requested = KitImageFromBytes(picture, width, height);
  FUZZ_CHECK(requested.IsNull() == natural.IsNull());
  if (requested.IsNull()) return 0;
  if (width > 0 && height > 0) {
    FUZZ_CHECK(requested.Width() == width && requested.Height() == height);
  } else {
    FUZZ_CHECK(requested.Width() == natural.Width() && requested.Height() == natural.Height());
  }
  return 0;
}
