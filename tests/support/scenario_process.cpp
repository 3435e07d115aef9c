// The scenario's scratch folder and environment, and child processes of the test binary.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>

#include "platform/shell.h"
#include "scenario_internal.h"

extern char** environ;

namespace fs = std::filesystem;

namespace scenario::internal {
namespace {

// A child that runs longer than this has hung; the suite's own timeout is longer still.
constexpr int kChildTimeoutSeconds = 240;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void SetEnv(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

fs::path SelfPath() { return fs::read_symlink("/proc/self/exe"); }

fs::path StandinDir() {
  const std::string dir = Env("TAMBLIX_STANDIN_DIR");
  return dir.empty() ? SelfPath().parent_path().parent_path() / "standins" : fs::path(dir);
}

// The built program folder (image/, Imgs/, Sorvenna.dll next to the program).
fs::path BuiltProgramFolder() { return StandinDir().parent_path() / "bin"; }

void CopyExecutable(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                  fs::perm_options::replace);
}

}  // namespace

fs::path MakeScratchFolder() {
  const std::string base = Env("TMPDIR").empty() ? "/tmp" : Env("TMPDIR");
  std::string pattern = base + "/tamblix-scenario-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    fprintf(stderr, "scenario: cannot make a scratch folder under %s\n", base.c_str());
    std::abort();
  }
  return pattern;
}

void RemoveScratchFolder(const fs::path& root) {
  if (root.empty()) return;
  std::error_code error;
  fs::remove_all(root, error);
}

void PrepareFolders(Scenario& scenario) {
  // A child works in the folder its parent made, and the parent removes it.
  const std::string given = Env("TAMBLIX_SCENARIO_ROOT");
  scenario.root = given.empty() ? MakeScratchFolder() : fs::path(given);
  scenario.owns_root = given.empty();
  scenario.program_folder = scenario.root / scenario.options.program_folder_name;
  fs::create_directories(scenario.program_folder);

  const fs::path built = BuiltProgramFolder();
  const Options& options = scenario.options;
  if (options.pictures_present) {
    for (const char* folder : {"image", "Imgs"}) {
      if (fs::exists(built / folder)) {
        fs::copy(built / folder, scenario.program_folder / folder, fs::copy_options::recursive);
      }
    }
  }
  if (options.decoder_present) {
    fs::copy_file(built / "Sorvenna.dll", scenario.program_folder / "Sorvenna.dll");
  }
  const fs::path record_start = StandinDir() / "record_start";
  if (options.companions_present) {
    for (const char* companion :
         {"Corvane/Corvane.exe", "Brevand/Brevand.exe", "Quillet/1.exe", "Quillet/2.exe"}) {
      CopyExecutable(record_start, scenario.program_folder / companion);
    }
  }
  const fs::path bin = scenario.root / "bin";
  CopyExecutable(StandinDir() / "xdg-open", bin / "xdg-open");

  scenario.start_log = scenario.root / "started.log";
  scenario.open_log = scenario.root / "opened.log";
  const fs::path home = scenario.root / "home";
  fs::create_directories(home);
  // The font cache stays where it was, so fontconfig does not rebuild it per scenario.
  if (Env("XDG_CACHE_HOME").empty() && !Env("HOME").empty()) {
    SetEnv("XDG_CACHE_HOME", Env("HOME") + "/.cache");
  }
  SetEnv("HOME", home.string());
  SetEnv("XDG_DATA_HOME", (home / ".local/share").string());
  SetEnv("XDG_CONFIG_HOME", (home / ".config").string());
  SetEnv("PATH", bin.string() + ":" + Env("PATH"));
  platform::SetProgramFolder(scenario.program_folder.string());
  SetEnv("TAMBLIX_START_LOG", scenario.start_log.string());
  SetEnv("TAMBLIX_OPEN_LOG", scenario.open_log.string());
}

namespace {

bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

// A process writes into the scenario while it runs from the scratch folder (the companion
// stand-ins, the xdg-open stand-in) or while its environment names one of the scratch folder's
// logs: an opener run through an interpreter or from elsewhere on PATH shows only the latter.
bool WritesInto(const fs::path& process, const std::string& root, const fs::path& self) {
  std::error_code error;
  const fs::path exe = fs::read_symlink(process / "exe", error);
  if (error || exe == self) return false;  // gone, not ours to see, or this test binary
  if (StartsWith(exe.string(), root)) return true;
  std::ifstream in(process / "environ", std::ios::binary);
  for (std::string entry; std::getline(in, entry, '\0');) {
    for (const char* log : {"TAMBLIX_OPEN_LOG=", "TAMBLIX_START_LOG="}) {
      if (StartsWith(entry, log) && StartsWith(entry.substr(std::strlen(log)), root)) return true;
    }
  }
  return false;
}

}  // namespace

bool StandinsRunning(const fs::path& scratch) {
  // The kernel shows the canonical path of a process's executable.
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(scratch, error);
  const std::string root = (error ? scratch : canonical).string() + "/";
  const std::string given = scratch.string() + "/";
  const fs::path self = SelfPath();
  for (const auto& entry : fs::directory_iterator("/proc")) {
    if (WritesInto(entry.path(), root, self) ||
        (given != root && WritesInto(entry.path(), given, self))) {
      return true;
    }
  }
  return false;
}

void WaitForStandins(const fs::path& scratch) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (StandinsRunning(scratch) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

ProcessResult RunThisBinary(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment) {
  ProcessResult result;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return result;

  const std::string self = SelfPath().string();
  std::vector<char*> argv{const_cast<char*>(self.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_storage;
  for (char** entry = environ; *entry; ++entry) env_storage.emplace_back(*entry);
  for (const std::string& entry : environment) env_storage.push_back(entry);
  std::vector<char*> envp;
  for (std::string& entry : env_storage) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    result.output = "cannot start the child process";
    return result;
  }

  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(kChildTimeoutSeconds);
  int status = 0;
  bool ended = false;
  bool eof = false;
  bool timed_out = false;
  // Programs the child started may keep the pipe open after it ended: read until the child
  // itself has ended and nothing more is waiting.
  for (;;) {
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
    if (eof && ended) break;
    if (!eof) {
      pollfd p{pipe_fds[0], POLLIN, 0};
      if (poll(&p, 1, ended ? 0 : 50) > 0) {
        char buffer[4096];
        const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n > 0) {
          result.output.append(buffer, static_cast<std::size_t>(n));
        } else {
          eof = true;
        }
        continue;
      }
      if (ended) break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ended && std::chrono::steady_clock::now() > give_up) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      timed_out = true;
      result.output +=
          "\n[child process killed: no end after " + std::to_string(kChildTimeoutSeconds) + " s]\n";
      break;
    }
  }
  close(pipe_fds[0]);
  result.exited_normally = !timed_out && WIFEXITED(status);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string EncodeOptions(const Options& options) {
  std::ostringstream text;
  text << static_cast<int>(options.start) << ' ' << options.decoder_present << ' '
       << options.companions_present << ' ' << options.pictures_present << ' ';
  // As hex: the name's bytes may be blanks or no UTF-8 at all.
  for (const unsigned char c : options.program_folder_name) {
    text << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(c);
  }
  return text.str();
}

Options DecodeOptions(const std::string& text) {
  Options options;
  std::istringstream in(text);
  int start = 0;
  in >> start >> options.decoder_present >> options.companions_present >> options.pictures_present;
  options.start = static_cast<Start>(start);
  std::string hex;
  in >> hex;
  options.program_folder_name.clear();
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    options.program_folder_name += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return options;
}

}  // namespace scenario::internal
