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
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Short content read back byte for byte in the read cases.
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
  // Creates the file empty before resizing it, so the size comes from resize_file alone and takes
  // little disk space.
  WriteBytes(path, {});
  fs::resize_file(path, size);
}

struct ReadCase {
  const char* name;
  // Leaves something at `path` in the scratch folder `dir`.
  std::function<void(const fs::path& dir, const fs::path& path)> make;
  // nullopt means the read must be refused; a value means the exact bytes it must return.
  std::optional<Bytes> reads_as;
  bool is_file;  // what a presence check answers: a large file is a file all the same
};

// Lets gtest print a case by its name instead of its raw bytes.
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
  // Refusal and success must match the case before any content is compared.
  ASSERT_EQ(read.has_value(), GetParam().reads_as.has_value());
  if (read) {
    EXPECT_EQ(*read, *GetParam().reads_as);
  }
  // The presence check follows links: a link to a picture or to a system file counts as a file, a
  // dangling link or a device does not.
  EXPECT_EQ(platform::IsRegularFile(path.string()), GetParam().is_file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadRegularFile,
    testing::Values(
        ReadCase{"Picture", [](auto&, auto& path) { WriteBytes(path, kPicture); }, kPicture, true},
        ReadCase{"EmptyFile", [](auto&, auto& path) { WriteBytes(path, {}); }, Bytes{}, true},
        ReadCase{"LinkToAPicture",
                 [](auto& dir, auto& path) {
                   // The link target is a real file in the same scratch folder, so the read goes
                   // through the link.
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
        // System files that report no size and yield more: a little, or on without end.
        ReadCase{"LinkToAFileOfNoSizeThatYieldsMore",
                 [](auto&, auto& path) { fs::create_symlink("/proc/self/stat", path); },
                 std::nullopt, true},
        ReadCase{"LinkToAFileOfNoSizeThatReadsOn",
                 [](auto&, auto& path) { fs::create_symlink("/proc/self/pagemap", path); },
                 std::nullopt, true},
        ReadCase{"SparseFileOverTheLimit",
                 [](auto&, auto& path) { MakeSparse(path, platform::kReadLimitBytes + 1); },
                 std::nullopt, true},
        ReadCase{"SparseFileOfThreeGigabytes",
                 [](auto&, auto& path) { MakeSparse(path, std::size_t{3} << 30); }, std::nullopt,
                 true}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// What stands at a written path is replaced by a new file, never opened: whatever was behind
// it keeps its content and nothing is created elsewhere. Only a folder stays, and the write
// fails. No temporary file is ever left beside the path.
struct WriteCase {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& path)> make;
  // The value WriteRegularFile must return for this case.
  bool writes;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class WriteRegularFile : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteRegularFile, ReplacesWhatStandsAtThePathAndNothingBehindIt) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path dir = scratch.path().toStdString();
  const fs::path path = dir / "pvlomrd.zip";
  const Bytes precious = {'u', 's', 'e', 'r'};
  // Stands beside the path so that a write through a link, or a hard link to it, would show up as
  // changed content.
  WriteBytes(dir / "precious", precious);
  GetParam().make(dir, path);
  std::set<fs::path> before;
  // Taken after the case has set up the path, so any file left by the write shows up as a
  // difference.
  for (const auto& entry : fs::directory_iterator(dir)) before.insert(entry.path());

  const Bytes marker = {'m'};
  ASSERT_EQ(platform::WriteRegularFile(path.string(), marker), GetParam().writes);
  EXPECT_EQ(ReadBytes(dir / "precious"), precious);
  // The dangling-link case points here; writing must replace the link, not create its target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "created")));
  if (GetParam().writes) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_EQ(ReadBytes(path), marker);
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    // A link count of 1 shows the hard link was replaced by a new file rather than written
    // through.
    EXPECT_EQ(info.st_nlink, 1u);
    // The file size of 0 shows nothing of the earlier content remains after a shorter write.
    ASSERT_TRUE(platform::WriteRegularFile(path.string(), {}));  // a shorter one replaces it
    EXPECT_EQ(fs::file_size(path), 0u);
    // For the Nothing case the path did not exist before, so it is added to the expected listing.
    before.insert(path);
  } else {
    // The write fails on a folder and leaves the folder and its content as they were.
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(fs::exists(path / "kept"));
  }
  std::set<fs::path> after;
  for (const auto& entry : fs::directory_iterator(dir)) after.insert(entry.path());
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriteRegularFile,
    testing::Values(
        WriteCase{"Nothing", [](auto&, auto&) {}, true},
        WriteCase{"RegularFile", [](auto&, auto& path) { WriteBytes(path, {'o', 'l', 'd'}); },
                  true},
        WriteCase{"HardLink",
                  [](auto& dir, auto& path) { fs::create_hard_link(dir / "precious", path); },
                  true},
        WriteCase{"SymbolicLink",
                  [](auto& dir, auto& path) { fs::create_symlink(dir / "precious", path); }, true},
        WriteCase{"DanglingLink",
                  [](auto& dir, auto& path) { fs::create_symlink(dir / "created", path); }, true},
        WriteCase{"NamedPipe",  // an open would wait for a reader
                  [](auto&, auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, true},
        WriteCase{"Folder",
                  [](auto&, auto& path) {
                    fs::create_directory(path);
                    WriteBytes(path / "kept", {'k'});
                  },
                  false}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(WriteRegularFile, FailsInAFolderThatIsNotThere) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path path = fs::path(scratch.path().toStdString()) / "gone" / "pvlomrd.zip";
  // The missing parent folder is not created by the write either.
  EXPECT_FALSE(platform::WriteRegularFile(path.string(), {'m'}));
  EXPECT_FALSE(fs::exists(path.parent_path()));
}

// Only a regular file itself is removed: a link there, and the file behind it, stay.
TEST(RemoveRegularFile, RemovesNothingButARegularFile) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path dir = scratch.path().toStdString();
  const Bytes data = {'u', 's', 'e', 'r'};
  WriteBytes(dir / "precious", data);

  const fs::path linked = dir / "linked";
  fs::create_symlink(dir / "precious", linked);
  // A link is refused even though it points at a regular file, and both stay.
  EXPECT_FALSE(platform::RemoveRegularFile(linked.string()));
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_EQ(ReadBytes(dir / "precious"), data);

  const fs::path pipe = dir / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A named pipe is refused too and is still there afterwards.
  EXPECT_FALSE(platform::RemoveRegularFile(pipe.string()));
  EXPECT_TRUE(fs::is_fifo(pipe));

  // Only a plain regular file is actually removed.
  EXPECT_TRUE(platform::RemoveRegularFile((dir / "precious").string()));
  EXPECT_FALSE(fs::exists(dir / "precious"));
}

}  // namespace
