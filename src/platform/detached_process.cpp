#include "platform/detached_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {
namespace {

void ReportAndEnd(int report, int error) {
  ssize_t ignored = write(report, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

}  // namespace

bool StartDetachedProcess(const Text& file, const std::vector<Text>& arguments,
                          const Text& working_folder) {
  // Everything the child needs is made before the fork: after it, only calls that are safe in
  // the child of a threaded process run.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(file.c_str()));
  for (const Text& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const char* folder = working_folder.empty() ? nullptr : working_folder.c_str();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  // The middle process ends at once, so the program is adopted by init and never becomes a
  // zombie of ours; the pipe closes on a successful exec and carries errno otherwise.
  const pid_t middle = fork();
  if (middle == 0) {
    close(report[0]);
    const pid_t program = fork();
    if (program == 0) {
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      signal(SIGPIPE, SIG_DFL);
      if (folder && chdir(folder) != 0) ReportAndEnd(report[1], errno);
      execve(argv[0], argv.data(), environ);
      ReportAndEnd(report[1], errno);
    }
    if (program < 0) ReportAndEnd(report[1], errno);
    _exit(0);
  }
  close(report[1]);
  bool started = middle > 0;
  if (started) {
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    started = got == 0;
  }
  close(report[0]);
  return started;
}

}  // namespace platform
