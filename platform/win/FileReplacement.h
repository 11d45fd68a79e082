#pragma once
// Writing a file that a user names (the headless backend's pictures): only where nothing stands
// or a regular file does, and never through the file itself.
//
// The new contents go into a temporary file in the same folder, which is renamed over the target
// once it is complete. The target is never opened, so a FIFO or a device put there is never
// written into and never makes the writer wait; a write that fails halfway (a full disk, a broken
// encoder) leaves the old file whole and no truncated one behind; and a reader never sees half a
// file. A file that is replaced keeps its permission bits and, where the system lets us, its owner
// and group. A symbolic link to a regular file keeps pointing at it: the file it names is
// replaced. A hard link's other names keep the old contents, as with any program that saves by
// renaming. Where nothing stood, the rename refuses to replace what another program put there
// meanwhile (where the file system can refuse; else it replaces it, as a plain rename would).
#include <cstdint>
#include <optional>
#include <string>

namespace vespra::win {

// Why `path` cannot be written as above ("it is a FIFO, not a regular file", "Permission
// denied", ...), or an empty text when it can: nothing stands there, or a regular file (or a link
// to one) that this process may write.
std::string WhyNotReplaceable(const std::string& path);

class TFileReplacement {
 public:
  // Makes the temporary file for `path`; nullopt and the reason (as WhyNotReplaceable says it, or
  // why the temporary file could not be made) when it cannot.
  static std::optional<TFileReplacement> Start(const std::string& path, std::string* why);

  TFileReplacement(TFileReplacement&& other) noexcept;
  TFileReplacement& operator=(TFileReplacement&&) = delete;
  // Without Finish, the temporary file goes again and the target stays as it was.
  ~TFileReplacement();

  // The temporary file's descriptor, open for writing; the caller closes it (before Finish).
  int TakeDescriptor();
  // Renames the written temporary file over the target; false and the reason when it cannot.
  bool Finish(std::string* why);

 private:
  // What stood at the target when the replacement started.
  enum class TWhatStood : std::uint8_t { Nothing, RegularFile };

  TFileReplacement(std::string target, std::string temporary, int fd, TWhatStood stood);

  std::string Target_;
  std::string Temporary_;  // empty once renamed (or when moved from)
  int Fd_ = -1;
  TWhatStood Stood_ = TWhatStood::Nothing;
};

}  // namespace vespra::win
