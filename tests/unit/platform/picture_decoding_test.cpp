// Pictures as an unlucky user or an attacker can leave them in the program folder, read and
// decoded the way every picture of the program is: whatever is too large, or never ends, reads
// as missing; everything else decodes as it is.
#include "platform/picture_decoding.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/encoded_picture.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLimit = platform::kPictureSideLimit;

QByteArray Png(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  return EncodedPng(image);
}

void PutLe16(QByteArray& out, int value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>((value >> 8) & 0xFF));
}

// An animation on a screen of the given size, of one-pixel frames (each frame's own size as
// its descriptor declares it), 100 ms apart.
QByteArray Gif(QSize screen, const std::vector<QSize>& frames) {
  QByteArray gif("GIF89a");
  PutLe16(gif, screen.width());
  PutLe16(gif, screen.height());
  gif.append("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);  // two colours
  gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (const QSize& frame : frames) {
    gif.append("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
    gif.append("\x2c\x00\x00\x00\x00", 5);
    PutLe16(gif, frame.width());
    PutLe16(gif, frame.height());
    gif.append("\x00\x02\x02\x44\x01\x00", 6);
  }
  gif.append(';');
  return gif;
}

struct PictureCase {
  const char* name;
  std::function<void(const fs::path& path)> make;
  QSize first_frame;  // invalid: reads as missing
  int frames;         // what an animation player gets; 0 when the animation is refused
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

void Write(const fs::path& path, const QByteArray& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

std::function<void(const fs::path&)> Writes(QByteArray bytes) {
  return [bytes](const fs::path& path) { Write(path, bytes); };
}

// Every frame as an animation player takes them; none when one of them is beyond the limit.
int FramesPlayed(const QByteArray& bytes) {
  platform::PictureFrames frames(bytes);
  int count = 0;
  while (!frames.Next().isNull()) {
    ++count;
    if (!frames.MoreMayFollow()) break;
  }
  return frames.BeyondTheLimit() ? 0 : count;
}

class HostilePictures : public testing::TestWithParam<PictureCase> {};

TEST_P(HostilePictures, ReadAsMissingUnlessTheyFitTheLimit) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path path = fs::path(scratch.path().toStdString()) / "bkg0.jpg";
  GetParam().make(path);
  const auto read = platform::ReadRegularFile(path.string());
  const QByteArray bytes = read ? QByteArray(reinterpret_cast<const char*>(read->data()),
                                             static_cast<qsizetype>(read->size()))
                                : QByteArray();
  const QImage first = platform::DecodePicture(bytes);
  EXPECT_EQ(first.isNull() ? QSize() : first.size(), GetParam().first_frame);
  EXPECT_EQ(FramesPlayed(bytes), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, HostilePictures,
    testing::Values(
        PictureCase{"GoodPicture", Writes(Png(400, 250)), QSize(400, 250), 1},
        PictureCase{"AtTheLimit", Writes(Png(kLimit, 1)), QSize(kLimit, 1), 1},
        PictureCase{"WiderThanTheLimit", Writes(Png(kLimit + 1, 1)), QSize(), 0},
        PictureCase{"TallerThanTheLimit", Writes(Png(1, kLimit + 1)), QSize(), 0},
        PictureCase{"GoodAnimation", Writes(Gif(QSize(2, 2), {QSize(1, 1), QSize(1, 1)})),
                    QSize(2, 2), 2},
        PictureCase{"AnimationOnAScreenBeyondTheLimit",
                    Writes(Gif(QSize(kLimit + 1, 2), {QSize(1, 1), QSize(1, 1)})), QSize(), 0},
        // A frame is decoded onto its screen, never beyond it.
        PictureCase{"AnimationWithAFrameLargerThanItsScreen",
                    Writes(Gif(QSize(2, 2), {QSize(1, 1), QSize(kLimit + 1, 1)})), QSize(2, 2), 2},
        // A system file of size 0 that reads on and on: nothing of it is taken.
        PictureCase{"LinkToAFileOfNoSizeThatReadsOn",
                    [](const fs::path& path) { fs::create_symlink("/proc/self/pagemap", path); },
                    QSize(), 0}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

}  // namespace
