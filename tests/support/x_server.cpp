/*
 * Starts a private Xvfb and learns the display number it picked through a close-on-exec pipe; the
 * write end is duplicated onto itself so the child keeps it across exec. The constructor blocks
 * until that number arrives or the pipe closes, and the destructor stops and reaps the process by
 * pid. display_ stays empty on any failure, and pid_ stays -1 when nothing was spawned, so the
 * destructor then does nothing.
 */
#include "x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace test_support {

VirtualXServer::VirtualXServer() {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  // Xvfb writes the display number it chose to this descriptor once it accepts connections.
  const std::string fd = std::to_string(ready[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                        "-nolisten", "tcp", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], ready[1]);  // kept across exec
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv),
                                   environ);
  posix_spawn_file_actions_destroy(&actions);
  // Closing the parent's write end lets read return 0 if Xvfb exits without writing, instead of
  // waiting forever.
  close(ready[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(ready[0]);
    return;
  }
  char number[16] = {};
  ssize_t got = 0;
  // At most 15 bytes are read, so the zeroed buffer always ends in a terminator.
  while (got < static_cast<ssize_t>(sizeof number) - 1) {
    const ssize_t n = read(ready[0], number + got, sizeof number - 1 - got);
    if (n <= 0) break;
    got += n;
    if (number[got - 1] == '\n') break;
  }
  close(ready[0]);
  const int display = std::atoi(number);
  // atoi gives 0 for text that is not a number, so 0 counts only when the text really starts with
  // '0'; "7\n" gives ":7".
  if (got > 0 && (display > 0 || number[0] == '0')) display_ = ":" + std::to_string(display);
}

VirtualXServer::~VirtualXServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace test_support
