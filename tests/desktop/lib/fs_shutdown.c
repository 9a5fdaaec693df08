// Shuts down the ext4 file system holding a folder as a disk that dies does: every later read and
// write there fails, while the programs that hold its files go on running.
//   fs_shutdown <folder>
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#define EXT4_IOC_SHUTDOWN _IOR('X', 125, uint32_t)
#define EXT4_GOING_FLAGS_NOLOGFLUSH 0x2  // no flush of the journal: as sudden as a disk that dies

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: fs_shutdown <folder>\n");
    return 2;
  }
  int fd = open(argv[1], O_RDONLY | O_DIRECTORY);
  if (fd < 0) {
    fprintf(stderr, "open %s: %s\n", argv[1], strerror(errno));
    return 1;
  }
  uint32_t flags = EXT4_GOING_FLAGS_NOLOGFLUSH;
  if (ioctl(fd, EXT4_IOC_SHUTDOWN, &flags) != 0) {
    fprintf(stderr, "shutdown of %s: %s\n", argv[1], strerror(errno));
    return 1;
  }
  close(fd);
  return 0;
}
