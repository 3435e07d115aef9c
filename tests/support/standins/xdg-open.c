/* Stand-in for the desktop opener: appends its argument and a line break to the file named by
 * $TAMBLIX_OPEN_LOG in one write. Put its folder first on PATH. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* log = getenv("TAMBLIX_OPEN_LOG");
  if (argc < 2 || !log || !*log) return argc < 2 ? 1 : 0;
  const size_t length = strlen(argv[1]);
  char* line = malloc(length + 1);
  if (!line) return 1;
  memcpy(line, argv[1], length);
  line[length] = '\n';
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  const ssize_t written = write(fd, line, length + 1);
  close(fd);
  free(line);
  return written == (ssize_t)(length + 1) ? 0 : 1;
}
