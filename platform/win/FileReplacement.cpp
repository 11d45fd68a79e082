#include "platform/win/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/win/FileKind.h"

namespace vespra::win {
namespace {

// What stands at a path that is to be written: the file to replace (a link resolved), and its
// status when there is one.
struct TTarget {
  std::string Path;
  std::optional<struct stat> Existing;
  std::string Why;  // not empty: the path cannot be written
};

TTarget Inspect(const std::string& path) {
  TTarget target{path, std::nullopt, {}};
  if (path.empty()) {
    target.Why = "the file name is empty";
    return target;
  }
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) target.Why = std::strerror(errno);
    return target;
  }
  if (S_ISLNK(st.st_mode)) {
    // The link stays; the file it names is what is replaced. A link to nothing is refused rather
    // than followed to make a file wherever it points.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
      target.Why = errno == ENOENT ? std::string("it is a symbolic link to nothing")
                                   : std::string(std::strerror(errno));
      return target;
    }
    target.Path = resolved;
    std::free(resolved);
    if (stat(target.Path.c_str(), &st) != 0) {
      target.Why = std::strerror(errno);
      return target;
    }
  }
  if (!S_ISREG(st.st_mode)) {
    target.Why = std::string("it is ") + FileKind(st.st_mode) + ", not a regular file";
    return target;
  }
  // The rename would replace a file this process may not write; refused as writing it would be.
  if (faccessat(AT_FDCWD, target.Path.c_str(), W_OK, AT_EACCESS) != 0) {
    target.Why = std::strerror(errno);
    return target;
  }
  target.Existing = st;
  return target;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Gives the new file what the old one had. The owner first: changing it clears the set-user and
// set-group bits, which the mode then puts back.
bool KeepAttributes(int fd, const struct stat& old, std::string* why) {
  struct stat now{};
  if (fstat(fd, &now) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  // Only the superuser may give a file away, and a user may only pick a group of their own:
  // where the system says no, the new file is ours, as with any program that saves by renaming.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
    *why = std::strerror(errno);
    return false;
  }
  if (fchmod(fd, old.st_mode & 07777) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string WhyNotReplaceable(const std::string& path) { return Inspect(path).Why; }

std::optional<TFileReplacement> TFileReplacement::Start(const std::string& path,
                                                        std::string* why) {
  const TTarget target = Inspect(path);
  if (!target.Why.empty()) {
    *why = target.Why;
    return std::nullopt;
  }
  // A short name of its own in the target's folder, so that the rename stays within one file
  // system and a target name of any legal length still leaves room. O_EXCL refuses anything
  // already there; a new file gets the mode the umask gives, a replacement the old file's.
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(target.Path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = folder + "/.vespra-" + std::to_string(getpid()) + "-" +
                                  std::to_string(counter++) + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        target.Existing ? 0600 : 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      *why = std::strerror(errno);
      return std::nullopt;
    }
    TFileReplacement replacement(target.Path, temporary, fd,
                                 target.Existing ? TWhatStood::RegularFile : TWhatStood::Nothing);
    if (target.Existing && !KeepAttributes(fd, *target.Existing, why)) return std::nullopt;
    return replacement;
  }
  *why = "no free name for a temporary file in " + folder;
  return std::nullopt;
}

TFileReplacement::TFileReplacement(std::string target, std::string temporary, int fd,
                                   TWhatStood stood)
    : Target_(std::move(target)), Temporary_(std::move(temporary)), Fd_(fd), Stood_(stood) {}

TFileReplacement::TFileReplacement(TFileReplacement&& other) noexcept
    : Target_(std::move(other.Target_)),
      Temporary_(std::exchange(other.Temporary_, {})),
      Fd_(std::exchange(other.Fd_, -1)),
      Stood_(other.Stood_) {}

TFileReplacement::~TFileReplacement() {
  if (Fd_ >= 0) close(Fd_);
  if (!Temporary_.empty()) unlink(Temporary_.c_str());
}

int TFileReplacement::TakeDescriptor() { return std::exchange(Fd_, -1); }

bool TFileReplacement::Finish(std::string* why) {
  if (Fd_ >= 0) close(std::exchange(Fd_, -1));
  // Where nothing stood, what appeared since (a FIFO, a device, another program's file) was
  // checked by no one and is not ours to replace. A file system (or kernel) that cannot refuse
  // says so, and gets the plain rename.
  if (Stood_ == TWhatStood::Nothing) {
    if (renameat2(AT_FDCWD, Temporary_.c_str(), AT_FDCWD, Target_.c_str(), RENAME_NOREPLACE) == 0) {
      Temporary_.clear();
      return true;
    }
    if (errno == EEXIST) {
      *why = "something else was put there while the file was being written";
      return false;
    }
    if (errno != EINVAL && errno != ENOSYS) {
      *why = std::strerror(errno);
      return false;
    }
  }
  if (rename(Temporary_.c_str(), Target_.c_str()) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  Temporary_.clear();
  return true;
}

}  // namespace vespra::win
