/*
 * Writes one fixed line to the destination an environment variable names, at most once per
 * process. BenchMarkPending only looks; GiveBenchMark claims the shared atomic flag before it
 * reads the variable, so an unset variable, a refused value or a failed write uses up the one
 * chance too. Refused values are reported on standard error, and the caller gets no result.
 */
#include "platform/display/x11/BenchMark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/win/Excerpt.h"

namespace vespra::display {
namespace {

constexpr std::string_view kMarker = "VESPRA_FRAME_ON_SCREEN\n";
constexpr std::string_view kVariable = "VESPRA_BENCH_MARK";

std::atomic<bool> gGiven = false;

// Compares device and inode, so a duplicated descriptor or another path to the same file counts as
// equal. If either fstat fails, for instance on a closed descriptor, the answer is false.
bool SameFile(int a, int b) {
  struct stat sa {
  }, sb{};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void WriteAll(int fd) {
  std::string_view rest = kMarker;
  // A write may take only part of the marker, so the loop continues with the remainder. An
  // interrupted call is retried; other errors end it silently.
  while (!rest.empty()) {
    const ssize_t n = write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    rest.remove_prefix(std::size_t(n));
  }
}

void Refuse(std::string_view value, const char* why) {
  std::fprintf(stderr, "vespra: %s=%s %s; no start-up marker\n", kVariable.data(),
               win::Excerpt(value).c_str(), why);
}

}  // namespace

bool BenchMarkPending() {
  if (gGiven.load()) return false;
  const char* value = std::getenv(kVariable.data());
  return value && *value;
}

void GiveBenchMark() {
  if (gGiven.exchange(true)) return;
  const char* text = std::getenv(kVariable.data());
  if (!text || !*text) return;
  const std::string_view value = text;
  if (value == "stderr") return WriteAll(STDERR_FILENO);
  if (value.starts_with("fd:")) {
    int fd = -1;
    const char* first = value.data() + 3;
    const char* last = value.data() + value.size();
    const auto [end, ec] = std::from_chars(first, last, fd);
    // The end check rejects trailing text: for fd:3x the parse yields 3 but stops before the x.
    if (ec != std::errc() || end != last || fd < 0 || first == last)
      return Refuse(value, "is not a descriptor number");
    if (fcntl(fd, F_GETFD) < 0) return Refuse(value, "names a descriptor that is not open");
    if (fd == STDOUT_FILENO || SameFile(fd, STDOUT_FILENO))
      return Refuse(value, "names standard output");
    return WriteAll(fd);
  }
  if (value.starts_with("/")) {
    // Never blocking: a FIFO nobody reads fails to open instead of holding the dialog.
    const int fd =
        open(text, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0) return Refuse(value, "cannot be opened");
    if (SameFile(fd, STDOUT_FILENO))
      Refuse(value, "names standard output");
    else
      WriteAll(fd);
    close(fd);
    return;
  }
  Refuse(value, "is not stderr, fd:N or an absolute path");
}

}  // namespace vespra::display
