#include "screenshot_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace screenshots {
namespace {

// How far a channel (0-255) of a drawn pixel may lie from the committed one. Every scene is
// drawn by Qt's raster engine with the system's Noto CJK faces, on the manual clock (the
// end-to-end runs on a bare X server). Measured: repeated runs, normal, ASan+UBSan and TSan
// builds, and runs with Qt's SIMD drawing paths switched off (QT_NO_CPU_FEATURE="avx2 avx
// sse4.1 ...") draw the same pixels; composing the captions' soft halo from kept per-glyph pieces
// instead of in one pass moved a few dozen halo pixels per picture by up to 2 (rounding of the
// anti-aliased edge, invisible). So 2, no more: a caption moved by one pixel differs by up to 250
// over hundreds of pixels, and a fill whose colour changed by a few steps fails everywhere.
// Where a run truly varies (a spinner, a live waveform) the test masks that region and says why.
constexpr int kChannelTolerance = 2;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::filesystem::path CommittedFolder() {
  return std::filesystem::path(Env("TAMBLIX_SOURCE_DIR")) / "docs" / "screenshots";
}

// Where a mismatch leaves its pictures: the build's test output, never the source tree.
std::filesystem::path OutputFolder() {
  const std::string configured = Env("TAMBLIX_TEST_OUTPUT_DIR");
  const std::filesystem::path root =
      configured.empty() ? std::filesystem::temp_directory_path() / "tamblix-test-output"
                         : std::filesystem::path(configured);
  return root / "screenshots";
}

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

std::string Hex(QRgb pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08x", static_cast<unsigned>(pixel));
  return text;
}

int Difference(QRgb a, QRgb b) {
  return std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                   std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Comparable form: unpremultiplied ARGB, one pixel a device pixel.
QImage Normalised(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  out.setDevicePixelRatio(1.0);
  return out;
}

// Saves the picture as drawn next to the test's output; returns its path for the message.
std::string SaveActual(const QImage& picture, const std::string& stem) {
  const std::filesystem::path folder = OutputFolder();
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / (stem + ".actual.png");
  return picture.save(Q(path)) ? path.string() : "(could not write " + path.string() + ")";
}

std::string Stem(const std::string& file_name) {
  return std::filesystem::path(file_name).stem().string();
}

// Pixel by pixel outside the masks; both pictures of one size.
struct Comparison {
  int beyond = 0;   // pixels off by more than the tolerance
  int largest = 0;  // largest difference of a channel
  QPoint first{-1, -1};
  QImage difference;  // the committed picture dimmed; masked blue, off within the tolerance
                      // yellow, beyond it red
};

Comparison Compare(const QImage& expected, const QImage& actual, const std::vector<Mask>& masks) {
  Comparison c;
  c.difference = QImage(expected.size(), QImage::Format_RGB32);
  for (int y = 0; y < expected.height(); ++y) {
    const QRgb* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
    const QRgb* got = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(c.difference.scanLine(y));
    for (int x = 0; x < expected.width(); ++x) {
      const int grey = qGray(want[x]) / 4;
      const bool masked = std::any_of(masks.begin(), masks.end(),
                                      [&](const Mask& mask) { return mask.rect.contains(x, y); });
      if (masked) {
        out[x] = qRgb(grey, grey, 96 + grey);
        continue;
      }
      const int off = Difference(want[x], got[x]);
      c.largest = std::max(c.largest, off);
      if (off > kChannelTolerance) {
        if (c.beyond++ == 0) c.first = QPoint(x, y);
        out[x] = qRgb(255, 0, 0);
      } else {
        out[x] = off > 0 ? qRgb(255, 255, 0) : qRgb(grey, grey, grey);
      }
    }
  }
  return c;
}

bool Writing() { return Env("TAMBLIX_WRITE_SCREENSHOTS") == "1"; }

}  // namespace

::testing::AssertionResult MatchesCommitted(const QImage& picture, const std::string& file_name,
                                            const std::vector<Mask>& masks) {
  if (picture.isNull()) return ::testing::AssertionFailure() << file_name << ": nothing drawn";
  if (Env("TAMBLIX_SOURCE_DIR").empty())
    return ::testing::AssertionFailure() << "TAMBLIX_SOURCE_DIR is not set";
  const std::filesystem::path committed = CommittedFolder() / file_name;
  const QImage loaded(Q(committed));
  const QImage expected = loaded.isNull() ? QImage() : Normalised(loaded);
  const QImage actual = Normalised(picture);
  const bool same_size = !expected.isNull() && expected.size() == actual.size();
  const Comparison c = same_size ? Compare(expected, actual, masks) : Comparison();

  if (Writing()) {
    // A picture that still matches is left as it is, so that rewriting touches only the
    // pictures a change of drawing changed (not a spinner's frame, nor a halo's rounding).
    if (same_size && c.beyond == 0) return ::testing::AssertionSuccess();
    std::filesystem::create_directories(committed.parent_path());
    if (!picture.save(Q(committed)))
      return ::testing::AssertionFailure() << "cannot write " << committed.string();
    std::printf("rewrote %s\n", committed.string().c_str());
    return ::testing::AssertionSuccess();
  }

  if (expected.isNull()) {
    return ::testing::AssertionFailure() << "no committed picture " << committed.string()
                                         << "; drawn: " << SaveActual(picture, Stem(file_name))
                                         << " (write it with TAMBLIX_WRITE_SCREENSHOTS=1)";
  }
  if (!same_size) {
    return ::testing::AssertionFailure()
           << file_name << ": drawn " << actual.width() << " x " << actual.height()
           << ", committed " << expected.width() << " x " << expected.height()
           << "; drawn: " << SaveActual(picture, Stem(file_name));
  }
  if (c.beyond == 0) return ::testing::AssertionSuccess();

  const std::filesystem::path difference_path = OutputFolder() / (Stem(file_name) + ".diff.png");
  const std::string actual_path = SaveActual(picture, Stem(file_name));
  c.difference.save(Q(difference_path));
  std::ostringstream message;
  message << file_name << ": " << c.beyond << " pixels differ by more than " << kChannelTolerance
          << " per channel, largest difference " << c.largest << "; first at (" << c.first.x()
          << ", " << c.first.y() << "): committed " << Hex(expected.pixel(c.first)) << ", drawn "
          << Hex(actual.pixel(c.first)) << "\n  drawn:      " << actual_path
          << "\n  difference: " << difference_path.string()
          << " (red beyond the tolerance, yellow within it, blue masked)";
  for (const Mask& mask : masks) {
    message << "\n  masked " << mask.rect.x() << "," << mask.rect.y() << " " << mask.rect.width()
            << " x " << mask.rect.height() << ": " << mask.reason;
  }
  message
      << "\n  If the change is intended, rewrite the pictures with TAMBLIX_WRITE_SCREENSHOTS=1.";
  return ::testing::AssertionFailure() << message.str();
}

}  // namespace screenshots
