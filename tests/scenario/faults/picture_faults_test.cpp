// Damaged pictures in the program folder, and things in their place that are no pictures at
// all: the main window opens and works without them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>

#include <fstream>
#include <random>
#include <vector>

#include "faults_test_support.h"
#include "platform/files.h"
#include "support/encoded_picture.h"

using namespace faults_test;

namespace {

enum class Damage {
  FilesMissing,
  TruncatedToHalf,
  RandomBytes,
  FoldersMissing,
  NamedPipes,      // an open waits for a writer that never comes
  LinksToADevice,  // reads without end
  LinksToAFileOfNoSizeThatReadsOn,
  BeyondTheSizeLimit  // each a small file of a picture wider than any the program decodes
};

QByteArray PictureBeyondTheSizeLimit() {
  QImage image(platform::kPictureSideLimit + 1, 1, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  return EncodedPng(image);
}

struct PictureCase {
  const char* name;
  Damage damage;
};

void DamagePictures(const fs::path& program, Damage damage) {
  std::mt19937 random(20261216);
  for (const char* folder : {"image", "Imgs"}) {
    const fs::path root = program / folder;
    ASSERT_TRUE(fs::is_directory(root)) << root;
    if (damage == Damage::FoldersMissing) {
      fs::remove_all(root);
      continue;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    ASSERT_FALSE(files.empty()) << root;
    for (const fs::path& file : files) {
      const auto size = fs::file_size(file);
      switch (damage) {
        case Damage::FilesMissing:
          fs::remove(file);
          break;
        case Damage::TruncatedToHalf:
          fs::resize_file(file, size / 2);
          break;
        case Damage::RandomBytes: {
          std::ofstream out(file, std::ios::binary | std::ios::trunc);
          for (std::uintmax_t n = 0; n < size; ++n) out.put(static_cast<char>(random() & 0xff));
          break;
        }
        case Damage::NamedPipes:
          fs::remove(file);
          ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
          break;
        case Damage::LinksToADevice:
          fs::remove(file);
          fs::create_symlink("/dev/zero", file);
          break;
        case Damage::LinksToAFileOfNoSizeThatReadsOn:
          fs::remove(file);
          fs::create_symlink("/proc/self/pagemap", file);
          break;
        case Damage::BeyondTheSizeLimit: {
          static const QByteArray picture = PictureBeyondTheSizeLimit();
          std::ofstream(file, std::ios::binary | std::ios::trunc)
              .write(picture.constData(), picture.size());
          break;
        }
        case Damage::FoldersMissing:
          break;
      }
    }
  }
}

std::ostream& operator<<(std::ostream& out, const PictureCase& row) { return out << row.name; }

class PictureFaults : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureFaults, MainWindowOpensAndTheSoundSourceStillLoads) {
  const Damage damage = GetParam().damage;
  scenario::RunScenario(NothingLoaded(), [damage](Driver& d) {
    DamagePictures(d.ProgramFolder(), damage);
    LoadMainWindow(d);
    ASSERT_TRUE(d.MessageBox().has_value()) << "the decoder message is missing";
    Answer(d);
    ExpectNoMessage(d);

    EXPECT_TRUE(MainWindowView(d).visible);
    EXPECT_EQ(SelectedPage(d), 3);
    EXPECT_EQ(d.Control(StepButtons[0].GetId()).text, "风格设定");
    EXPECT_FALSE(d.Control(StepButtons[0].GetId()).has_normal_image);

    ChooseStyle(d, 5, "民谣");
    EXPECT_EQ(StyleStateOf(d), "1");
    ReadSoundSource(d);
    ExpectNoMessage(d);
    d.Advance(8000);
    AnswerMessage(d, LoadedMessage());
    ExpectNoMessage(d);
    const Handle grid = SoundSourceGrid[0].GetId();
    ASSERT_NE(grid, 0);
    const auto view = d.Control(grid);
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.columns, 17);
    EXPECT_EQ(view.rows, 25);
    EXPECT_FALSE(d.Control(AnimatedPictures[0].GetId()).visible);
    EXPECT_EQ(LabelText(d, 25), "音源调用：已加载完毕");
  });
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, PictureFaults,
    testing::Values(PictureCase{"FilesMissing", Damage::FilesMissing},
                    PictureCase{"TruncatedToHalf", Damage::TruncatedToHalf},
                    PictureCase{"RandomBytes", Damage::RandomBytes},
                    PictureCase{"FoldersMissing", Damage::FoldersMissing},
                    PictureCase{"NamedPipes", Damage::NamedPipes},
                    PictureCase{"LinksToADevice", Damage::LinksToADevice},
                    PictureCase{"LinksToAFileOfNoSizeThatReadsOn",
                                Damage::LinksToAFileOfNoSizeThatReadsOn},
                    PictureCase{"BeyondTheSizeLimit", Damage::BeyondTheSizeLimit}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

}  // namespace
