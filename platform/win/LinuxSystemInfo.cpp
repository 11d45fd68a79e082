#include "platform/win/LinuxSystemInfo.h"

#include <dirent.h>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace vespra::win {

namespace {

// Reads one number at the front of `text` and moves past it; 0 when there is none.
std::uint64_t TakeNumber(std::string_view& text) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) value = std::numeric_limits<std::uint64_t>::max();
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

std::uint8_t ToByte(std::uint64_t n) { return n > 255 ? 255 : static_cast<std::uint8_t>(n); }

bool ProcessorHasFpu() {
#if defined(__x86_64__)
  return true;  // the x86-64 architecture includes the x87 unit and SSE2
#elif defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & 1u) != 0;
#elif defined(__SOFTFP__) || defined(__mips_soft_float) || \
    (defined(__riscv) && !defined(__riscv_flen))
  return false;
#else
  return true;
#endif
}

bool ProcessorIs486OrBetter() {
#if defined(__i386__)
  // cpuid first came with late 486 processors; a processor that lacks it is reported as a 386.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(0, &eax, &ebx, &ecx, &edx);
#else
  return true;
#endif
}

// The whole of a small file, or what could be read of it; empty when it cannot be opened. Plain
// descriptors rather than a file stream: a stream brings the run time's locale machinery into the
// library for one read of /proc. The size is not known in advance (files of /proc show 0).
std::string ReadFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      text.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fd);
  return text;
}

// The number of this process's open file descriptors, without the one used to count them;
// nullopt when /proc cannot tell.
std::optional<std::uint64_t> OpenDescriptors() {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return std::nullopt;
  std::uint64_t count = 0;
  while (const dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') ++count;
  closedir(dir);
  return count > 0 ? count - 1 : 0;
}

}  // namespace

TVersionPair ParseVersionPair(std::string_view text) {
  TVersionPair v;
  v.Major = ToByte(TakeNumber(text));
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    v.Minor = ToByte(TakeNumber(text));
  }
  return v;
}

std::uint64_t ParseMemAvailable(std::string_view meminfo) {
  constexpr std::string_view key = "MemAvailable:";
  std::size_t at = 0;
  while ((at = meminfo.find(key, at)) != std::string_view::npos) {
    if (at == 0 || meminfo[at - 1] == '\n') break;
    at += key.size();
  }
  if (at == std::string_view::npos) return 0;
  std::string_view rest = meminfo.substr(at + key.size());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  if (rest.empty() || rest.front() < '0' || rest.front() > '9') return 0;
  std::uint64_t kib = TakeNumber(rest);
  // The kernel writes the figure in units of 1024 bytes ("kB").
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max() / 1024;
  return kib > most ? std::numeric_limits<std::uint64_t>::max() : kib * 1024;
}

std::uint32_t TLinuxSystemInfo::Version() const {
  TVersionPair kernel;
  utsname names{};
  if (uname(&names) == 0) kernel = ParseVersionPair(names.release);
  const TVersionPair libc = ParseVersionPair(gnu_get_libc_version());
  return MakeVersionWord(kernel.Major, kernel.Minor, libc.Major, libc.Minor);
}

std::uint32_t TLinuxSystemInfo::WinFlags() const {
  std::uint32_t flags = wf::PMode | wf::Enhanced;
  if (ProcessorHasFpu()) flags |= wf::Fpu;
  flags |= ProcessorIs486OrBetter() ? wf::Cpu486 : wf::Cpu386;
  return flags;
}

std::uint64_t TLinuxSystemInfo::FreeMemory() const {
  return ParseMemAvailable(ReadFile("/proc/meminfo"));
}

std::uint16_t TLinuxSystemInfo::FreeResources() const {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  const std::optional<std::uint64_t> open = OpenDescriptors();
  if (!open) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return 100;
  return FreeShare(*open, limit.rlim_cur);
}

std::int64_t TLinuxSystemInfo::FreeDisk() const {
  struct statvfs fs{};
  if (statvfs("/", &fs) != 0) return -1;
  const unsigned __int128 bytes = static_cast<unsigned __int128>(fs.f_bavail) * fs.f_frsize;
  constexpr auto most = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max());
  return bytes > most ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(bytes);
}

}  // namespace vespra::win
