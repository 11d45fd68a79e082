#include "cli/LibraryLocator.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vespra::cli {
namespace {

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The folder `path` names, with "." and "name/.." steps taken out and repeated slashes made one,
// by text alone (so "bin/../lib" is "lib" even when bin is a link); "." for a path that comes to
// nothing. Written out rather than taken from std::filesystem, whose path type brings the run
// time's locale code into the command.
std::string LexicallyNormalFolder(std::string_view path) {
  const bool absolute = path.starts_with('/');
  std::vector<std::string_view> steps;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    if (step.empty() || step == ".") continue;
    if (step == ".." && !steps.empty() && steps.back() != "..") {
      steps.pop_back();
    } else if (step != ".." || !absolute) {
      steps.push_back(step);  // ".." above the root is the root
    }
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) out += '/';
    out += steps[i];
  }
  return out.empty() ? "." : out;
}

}  // namespace

std::vector<std::string> LibraryCandidates(const TLibraryPlaces& places, const std::string& fileName) {
  std::vector<std::string> out;
  const auto add = [&](const std::string& dir) {
    if (dir.empty()) return;
    std::string path = Join(dir, fileName);
    if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(std::move(path));
  };
  add(places.ExeDir);
  // The same text is the same folder, which spares resolving both (a system call a step).
  if (!places.ExeDir.empty() && !places.BuildCliDir.empty() &&
      (places.ExeDir == places.BuildCliDir ||
       ResolvedPath(places.ExeDir) == ResolvedPath(places.BuildCliDir)))
    add(places.BuildLibraryDir);
  if (!places.ExeDir.empty() && !places.RelativeLibDir.empty()) {
    if (places.RelativeLibDir.front() == '/') add(places.RelativeLibDir);
    else add(LexicallyNormalFolder(Join(places.ExeDir, places.RelativeLibDir)));
  }
  add(places.InstallLibDir);
  return out;
}

std::string ExplicitLibraryPath(const std::string& argument) {
  if (argument.find('/') != std::string::npos) return argument;
  return "./" + argument;
}

std::string NotARegularFile(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a special file";
}

std::string RunningExeDir() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ResolvedPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string out(resolved);
  std::free(resolved);
  return out;
}

}  // namespace vespra::cli
