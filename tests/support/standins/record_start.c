/* Stand-in for a companion program: records how it was started. Appends argv[0] and each
 * argument, one per line, then a blank line, to the file named by $TAMBLIX_START_LOG, as one
 * write so that records of programs started together never mix. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* log = getenv("TAMBLIX_START_LOG");
  if (!log || !*log) return 0;
  size_t size = 1;
  for (int i = 0; i < argc; ++i) size += strlen(argv[i]) + 1;
  char* record = malloc(size);
  if (!record) return 1;
  size_t used = 0;
  for (int i = 0; i < argc; ++i) {
    const size_t length = strlen(argv[i]);
    memcpy(record + used, argv[i], length);
    used += length;
    record[used++] = '\n';
  }
  record[used++] = '\n';
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  const char* cursor = record;
  while (used > 0) {
    const ssize_t written = write(fd, cursor, used);
    if (written <= 0) break;
    cursor += written;
    used -= (size_t)written;
  }
  close(fd);
  free(record);
  return 0;
}
