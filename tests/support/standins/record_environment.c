/* Stand-in for a started program (a companion, the desktop opener): records the platform the
 * Qt programs it would start choose. Appends "QT_QPA_PLATFORM=<value>" or "QT_QPA_PLATFORM unset"
 * and a line break to the file named by $TAMBLIX_ENVIRONMENT_LOG, in one write. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(void) {
  const char* log = getenv("TAMBLIX_ENVIRONMENT_LOG");
  if (!log || !*log) return 0;
  const char* platform = getenv("QT_QPA_PLATFORM");
  char line[512];
  const int length = platform ? snprintf(line, sizeof line, "QT_QPA_PLATFORM=%s\n", platform)
                              : snprintf(line, sizeof line, "QT_QPA_PLATFORM unset\n");
  if (length <= 0 || (size_t)length >= sizeof line) return 1;
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  const ssize_t written = write(fd, line, (size_t)length);
  close(fd);
  return written == length ? 0 : 1;
}
