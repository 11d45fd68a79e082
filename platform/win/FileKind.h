#pragma once
// What stands at a path, in the words of a message that says why it was not read or written.
#include <sys/stat.h>

namespace vespra::win {

// "a regular file", "a directory", "a FIFO", ... for the type bits of a stat mode.
inline const char* FileKind(mode_t mode) {
  struct TKind {
    mode_t Type;
    const char* Name;
  };
  static constexpr TKind kKinds[] = {
      {S_IFREG, "a regular file"},   {S_IFDIR, "a directory"},     {S_IFIFO, "a FIFO"},
      {S_IFCHR, "a character device"}, {S_IFBLK, "a block device"}, {S_IFSOCK, "a socket"},
      {S_IFLNK, "a symbolic link"},
  };
  for (const TKind& kind : kKinds)
    if ((mode & S_IFMT) == kind.Type) return kind.Name;
  return "a special file";
}

}  // namespace vespra::win
