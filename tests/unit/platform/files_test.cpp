// The one reader and writer of the program's files, given what an unlucky user or an attacker
// can leave at a path.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

const Bytes kPicture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                        0,    0,   0,   13,  'I',  'H',  'D',  'R'};

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void MakeSparse(const fs::path& path, std::size_t size) {
  WriteBytes(path, {});
  fs::resize_file(path, size);
}

struct ReadCase {
  const char* name;
  // Leaves something at `path` in the scratch folder `dir`.
  std::function<void(const fs::path& dir, const fs::path& path)> make;
  std::optional<Bytes> reads_as;
  bool is_file;  // what a presence check answers: a large file is a file all the same
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadRegularFile : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadRegularFile, ReadsOnlyARegularFileWithinTheLimit) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path dir = scratch.path().toStdString();
  const fs::path path = dir / "00111[23x23x8BPP].png";
  GetParam().make(dir, path);
  // A pipe without a writer blocks a plain open for good; a device reads without end.
  const auto read = platform::ReadRegularFile(path.string());
  ASSERT_EQ(read.has_value(), GetParam().reads_as.has_value());
  if (read) {
    EXPECT_EQ(*read, *GetParam().reads_as);
  }
  EXPECT_EQ(platform::IsRegularFile(path.string()), GetParam().is_file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadRegularFile,
    testing::Values(
        ReadCase{"Picture", [](auto&, auto& path) { WriteBytes(path, kPicture); }, kPicture, true},
        ReadCase{"EmptyFile", [](auto&, auto& path) { WriteBytes(path, {}); }, Bytes{}, true},
        ReadCase{"LinkToAPicture",
                 [](auto& dir, auto& path) {
                   WriteBytes(dir / "real.png", kPicture);
                   fs::create_symlink(dir / "real.png", path);
                 },
                 kPicture, true},
        ReadCase{"SparseFileAtTheLimit",
                 [](auto&, auto& path) { MakeSparse(path, platform::kReadLimitBytes); },
                 Bytes(platform::kReadLimitBytes, 0), true},
        ReadCase{"Missing", [](auto&, auto&) {}, std::nullopt, false},
        ReadCase{"NamedPipe", [](auto&, auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
                 std::nullopt, false},
        ReadCase{"LinkToADevice", [](auto&, auto& path) { fs::create_symlink("/dev/zero", path); },
                 std::nullopt, false},
        ReadCase{"Folder", [](auto&, auto& path) { fs::create_directory(path); }, std::nullopt,
                 false},
        ReadCase{"DanglingLink",
                 [](auto& dir, auto& path) { fs::create_symlink(dir / "gone.png", path); },
                 std::nullopt, false},
        ReadCase{"SparseFileOverTheLimit",
                 [](auto&, auto& path) { MakeSparse(path, platform::kReadLimitBytes + 1); },
                 std::nullopt, true},
        ReadCase{"SparseFileOfThreeGigabytes",
                 [](auto&, auto& path) { MakeSparse(path, std::size_t{3} << 30); }, std::nullopt,
                 true}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// What stands at a written path: a link there is never followed, anything that is not a regular
// file is left as it was, and only a regular file is replaced.
TEST(WriteRegularFile, NeverWritesThroughALinkOrIntoWhatIsNoRegularFile) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path dir = scratch.path().toStdString();
  const Bytes data = {'u', 's', 'e', 'r'};
  WriteBytes(dir / "precious", data);

  const fs::path linked = dir / "linked";
  fs::create_symlink(dir / "precious", linked);
  EXPECT_FALSE(platform::WriteRegularFile(linked.string(), {}));
  EXPECT_EQ(ReadBytes(dir / "precious"), data);
  EXPECT_FALSE(platform::RemoveRegularFile(linked.string()));
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_EQ(ReadBytes(dir / "precious"), data);

  const fs::path dangling = dir / "dangling";
  fs::create_symlink(dir / "created", dangling);
  EXPECT_FALSE(platform::WriteRegularFile(dangling.string(), {}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "created")));

  const fs::path pipe = dir / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(platform::WriteRegularFile(pipe.string(), {}));  // would wait for a reader
  EXPECT_FALSE(platform::RemoveRegularFile(pipe.string()));
  EXPECT_TRUE(fs::is_fifo(pipe));

  const fs::path file = dir / "file";
  ASSERT_TRUE(platform::WriteRegularFile(file.string(), data));
  EXPECT_EQ(ReadBytes(file), data);
  ASSERT_TRUE(platform::WriteRegularFile(file.string(), {}));
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_TRUE(platform::RemoveRegularFile(file.string()));
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
