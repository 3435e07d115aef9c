#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QObject>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/beep.h"
#include "platform/handles.h"
#include "platform/shell.h"

namespace {

// Empty when the variable is unset; SetUp turns that into a failure before any test uses it.
std::string StandinDir() {
  const char* dir = std::getenv("TAMBLIX_STANDIN_DIR");
  return dir ? dir : "";
}

// Reads what a started program writes into a FIFO until it closes it. The long poll only
// bounds a failure; a passing test returns as soon as the program has written.
std::string ReadFifo(const std::string& path) {
  // Opening read-only without blocking returns at once, even before the started program has opened
  // the FIFO for writing.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return "<cannot open>";
  std::string data;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // A timeout or a poll error appends a marker and stops, so a failing comparison shows why.
    if (poll(&p, 1, 60'000) <= 0) {
      data += "<timed out>";
      break;
    }
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      data.append(buffer, n);
    } else if (n == 0 && (p.revents & POLLHUP)) {
      break;
    }
  }
  close(fd);
  return data;
}

// Qt's messages while it lives; the opener tests run on a platform without desktop services.
class QtMessages {
 public:
  // Clearing the shared list drops messages from earlier instances; the destructor puts the
  // previous handler back.
  QtMessages() : previous_(qInstallMessageHandler(&Keep)) { Kept().clear(); }
  ~QtMessages() { qInstallMessageHandler(previous_); }
  std::vector<std::string> Seen() const { return Kept(); }

 private:
  // A function-local static, because the handler is a plain function pointer with no object to
  // hold the messages.
  static std::vector<std::string>& Kept() {
    static std::vector<std::string> kept;
    return kept;
  }
  static void Keep(QtMsgType, const QMessageLogContext&, const QString& message) {
    Kept().push_back(message.toStdString());
  }
  QtMessageHandler previous_;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_FALSE(StandinDir().empty()) << "TAMBLIX_STANDIN_DIR is not set";
  }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  std::string MakeFifo(const char* name) const {
    const std::string path = Path(name);
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  void UseStandinOpener(const std::string& log) {
    const std::string path = StandinDir() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    setenv("TAMBLIX_OPEN_LOG", log.c_str(), 1);
  }
  QTemporaryDir dir_;
};

TEST_F(ShellTest, StartProgramPassesArgumentsExactly) {
  const std::string log = MakeFifo("start.log");
  setenv("TAMBLIX_START_LOG", log.c_str(), 1);
  const std::string program = StandinDir() + "/record_start";
  // Spaces, quotes, an empty string, a backslash, shell metacharacters and non-ASCII text must
  // each arrive as one untouched argument.
  const std::vector<Text> arguments = {"two words", "\"quoted\"", "it's", "", "a\\b", "$HOME;ls", "音乐"};
  ASSERT_TRUE(platform::StartProgram(program, arguments));
  std::string expected = program + "\n";
  for (const Text& argument : arguments) expected += argument + "\n";
  // The recorder writes the program path, then one line per argument, then an empty line.
  EXPECT_EQ(ReadFifo(log), expected + "\n");
}

TEST_F(ShellTest, StartProgramOfAMissingFileFails) {
  EXPECT_FALSE(platform::StartProgram(Path("missing.exe"), {}));
}

TEST_F(ShellTest, AFileThatIsNotExecutableGoesToTheOpener) {
  const std::string log = MakeFifo("open.log");
  UseStandinOpener(log);
  const std::string document = Path("read me.txt");
  std::ofstream(document) << "text";
  const QtMessages messages;
  // A non-executable file goes to the opener as a file address with the space percent-encoded, and
  // the arguments are dropped.
  ASSERT_TRUE(platform::StartProgram(document, {"ignored"}));
  EXPECT_EQ(ReadFifo(log), "file://" + dir_.path().toStdString() + "/read%20me.txt\n");
  EXPECT_THAT(messages.Seen(), ::testing::IsEmpty());
}

TEST_F(ShellTest, OpenAddressReachesTheDesktopOpener) {
  const std::string log = MakeFifo("open.log");
  UseStandinOpener(log);
  const QtMessages messages;
  ASSERT_TRUE(platform::OpenAddress("https://www.velquor.example/col.jsp?id=439"));
  EXPECT_EQ(ReadFifo(log), "https://www.velquor.example/col.jsp?id=439\n");
  EXPECT_THAT(messages.Seen(), ::testing::IsEmpty());
}

TEST_F(ShellTest, OpenAddressRefusesWhatIsNoAddress) {
  EXPECT_FALSE(platform::OpenAddress(""));
  EXPECT_FALSE(platform::OpenAddress("no address at all"));
}

TEST_F(ShellTest, Folders) {
  // The trailing slash given here is removed from the result.
  setenv("TAMBLIX_PROGRAM_FOLDER", (Path("prog") + "/").c_str(), 1);
  EXPECT_EQ(platform::ProgramFolder(), Path("prog"));
  unsetenv("TAMBLIX_PROGRAM_FOLDER");
  EXPECT_EQ(platform::ProgramFolder().back() == '/', false);

  // UserDataFolder appends tamblix/ and creates the folder, as the stat check confirms.
  setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
  const Text user = platform::UserDataFolder();
  EXPECT_EQ(user, Path("data") + "/tamblix/");
  struct stat info {};
  EXPECT_EQ(stat(user.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// The base-directory rules: a relative value is ignored and the next rule holds, down to the
// account's own home folder.
TEST_F(ShellTest, UserDataFolderIgnoresRelativePaths) {
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  const std::string account_data = std::string(account->pw_dir) + "/.local/share/tamblix/";
  struct Row {
    const char* data_home;  // nullptr: unset
    const char* home;
    std::string expected;
  };
  const std::string data = Path("data"), home = Path("home");
  const Row rows[] = {
      {data.c_str(), home.c_str(), data + "/tamblix/"},
      {"relative/data", home.c_str(), home + "/.local/share/tamblix/"},
      {"", home.c_str(), home + "/.local/share/tamblix/"},
      {nullptr, home.c_str(), home + "/.local/share/tamblix/"},
      {"relative/data", "relative/home", account_data},
      {nullptr, "", account_data},
      {nullptr, nullptr, account_data},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.data_home ? row.data_home : "(unset)") + " " +
                 (row.home ? row.home : "(unset)"));
    // Each row sets or unsets both variables, so no value carries over from the row before.
    row.data_home ? setenv("XDG_DATA_HOME", row.data_home, 1) : unsetenv("XDG_DATA_HOME");
    row.home ? setenv("HOME", row.home, 1) : unsetenv("HOME");
    EXPECT_EQ(platform::UserDataFolderPath(), row.expected);
  }
}

void ObserveEnd(int code) { fprintf(stderr, "ending with %d\n", code); }

TEST(ProcessEnd, EndProcessNowCallsTheObserverAndExits) {
  // The threadsafe style runs the child in a fresh run of the test binary instead of forking this
  // process, which already has other threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child must exit with code 7 and print the observer's line on stderr, which shows the
  // observer ran before the exit.
  EXPECT_EXIT(
      {
        platform::SetProcessEndObserver(&ObserveEnd);
        platform::EndProcessNow(7);
      },
      ::testing::ExitedWithCode(7), "ending with 7");
}

TEST(Handles, RegistryFollowsTheObjectsLife) {
  const Handle first = platform::NewHandle();
  EXPECT_GT(platform::NewHandle(), first);
  auto* widget = new QWidget;
  auto* object = new QObject;
  const Handle w = platform::RegisterObject(widget);
  const Handle o = platform::RegisterObject(object);
  EXPECT_NE(w, o);
  // Registering an object a second time returns the handle it already has.
  EXPECT_EQ(platform::RegisterObject(widget), w);
  EXPECT_EQ(platform::ObjectFromHandle(w), widget);
  EXPECT_EQ(platform::WidgetFromHandle(w), widget);
  EXPECT_EQ(platform::WidgetFromHandle(o), nullptr);
  EXPECT_EQ(platform::HandleOfObject(object), o);
  // Deleting an object removes it from the registry in both directions, and handle 0 never
  // resolves to an object.
  delete widget;
  delete object;
  EXPECT_EQ(platform::ObjectFromHandle(w), nullptr);
  EXPECT_EQ(platform::WidgetFromHandle(w), nullptr);
  EXPECT_EQ(platform::HandleOfObject(object), 0);
  EXPECT_EQ(platform::ObjectFromHandle(0), nullptr);
}

TEST(Beep, EveryRequestIsRecordedAndNoneBlocks) {
  // Each request, including 0, is recorded in call order, and none of the calls waits for a sound.
  platform::PlayMessageBeep(0x40);
  platform::PlayMessageBeep(0x10);
  platform::PlayMessageBeep(0x30);
  platform::PlayMessageBeep(0);
  EXPECT_THAT(platform::RequestedBeeps(), ::testing::ElementsAre(0x40u, 0x10u, 0x30u, 0u));
}

}  // namespace
