// vespra: asks the user for a date with the date-picker dialog and prints it.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <langinfo.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "include/vespra.h"
#include "cli/CallStatus.h"
#include "cli/LibraryLocator.h"
#include "cli/Options.h"
#include "cli/TerminalText.h"
#include "platform/win/ShortString.h"

#ifndef VESPRA_VERSION
#define VESPRA_VERSION "unknown"
#endif
#ifndef VESPRA_BUILD_CLI_DIR
#define VESPRA_BUILD_CLI_DIR ""
#endif
#ifndef VESPRA_BUILD_LIBRARY_DIR
#define VESPRA_BUILD_LIBRARY_DIR ""
#endif
#ifndef VESPRA_RELATIVE_LIBDIR
#define VESPRA_RELATIVE_LIBDIR "../lib"
#endif
#ifndef VESPRA_INSTALL_LIBDIR
#define VESPRA_INSTALL_LIBDIR ""
#endif
#ifndef VESPRA_LIBRARY_SUFFIX
#define VESPRA_LIBRARY_SUFFIX ".so"
#endif

namespace {

using namespace vespra::cli;

enum TExit { kClosed = 0, kNotClosed = 1, kUsage = 2, kNotShown = 3, kOutput = 4 };


int UsageError(const std::string& message) {
  std::fprintf(stderr, "vespra: %s\n\n%s", message.c_str(), UsageText().c_str());
  return kUsage;
}

int WriteOut(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
    std::fprintf(stderr, "vespra: cannot write to standard output: %s\n", std::strerror(errno));
    return kOutput;
  }
  return kClosed;
}

struct TLoaded {
  void* Handle = nullptr;
  std::string Path;
};

// Tries each candidate in order; a file that exists but does not load is reported as such
// rather than passed over, since a broken install is what the user must hear about.
TLoaded Load(const std::vector<std::string>& candidates, const std::string& what,
             std::string& reason) {
  std::string tried;
  for (const auto& path : candidates) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) {
      tried += "\n  " + path + ": " + std::strerror(errno);
      continue;
    }
    dlerror();
    // Lazy binding: binding every function of the library and of Xlib, FreeType and the rest up
    // front costs a million instructions at each start, for functions the dialog never calls. A
    // missing library or symbol version is still refused here, by the loader's checks at load.
    if (void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL)) return {handle, path};
    const char* why = dlerror();
    reason = "cannot load " + path + ": " + (why ? why : "unknown error");
    return {};
  }
  reason = what + " not found; tried:" + tried;
  return {};
}

// A pipe whose write end the library reports on. Both ends are close-on-exec, so nothing the
// library might start keeps the pipe open.
struct TStatusPipe {
  int Read = -1, Write = -1;
  bool Open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    Read = fds[0];
    Write = fds[1];
    return true;
  }
  std::string Drain() {
    if (Write >= 0) close(Write);
    Write = -1;
    std::string out;
    char buffer[512];
    for (;;) {
      const ssize_t n = read(Read, buffer, sizeof buffer);
      if (n > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    close(Read);
    Read = -1;
    return out;
  }
};

// Says how the call ended and prints the date when there is one; returns the exit status.
int Report(const TCallStatus& call, const std::string& what, const char* buffer,
           const char* returned, const TTerminalText& terminal) {
  using K = TCallStatus::TKind;
  switch (call.Kind) {
    case K::Quit:
      std::fprintf(stderr, "vespra: the dialog was not closed; no date was picked\n");
      return kNotClosed;
    case K::Refused:
      std::fprintf(stderr, "vespra: %s refused the call: another call is in progress\n", what.c_str());
      return kNotShown;
    case K::NoDisplay:
      std::fprintf(stderr, "vespra: the dialog could not be shown: %s\n",
                   call.Reason.empty() ? "no display" : call.Reason.c_str());
      return kNotShown;
    case K::Unknown:
      std::fprintf(stderr, "vespra: %s ended the call with '%s'\n", what.c_str(), call.Reason.c_str());
      return kNotShown;
    case K::Missing:
    case K::Closed:
      break;
  }
  if (returned != buffer)
    std::fprintf(stderr, "vespra: note: %s returned another pointer than the buffer it was given\n",
                 what.c_str());
  return WriteOut(terminal.FromLibrary(buffer) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const TTerminalText terminal(nl_langinfo(CODESET));

  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  const auto options = ParseOptions(args, &error);
  if (!options) return UsageError(error);
  if (options->Action == TAction::Help) return WriteOut(UsageText());
  if (options->Action == TAction::Version) return WriteOut("vespra " VESPRA_VERSION "\n");

  const auto date = terminal.ToLibrary(options->Date, &error);
  if (!date) return UsageError("--date " + error);
  if (date->size() > vespra::win::kShortStringLength)
    return UsageError("--date is longer than " + std::to_string(vespra::win::kShortStringLength) + " characters");

  std::vector<std::string> candidates;
  std::string what;
  if (options->Library) {
    candidates.push_back(ExplicitLibraryPath(*options->Library));
    what = *options->Library;
  } else {
    const std::string module(EditionModule(options->Edition));
    const TLibraryPlaces places{RunningExeDir(), VESPRA_BUILD_CLI_DIR, VESPRA_BUILD_LIBRARY_DIR,
                                VESPRA_RELATIVE_LIBDIR, VESPRA_INSTALL_LIBDIR};
    candidates = LibraryCandidates(places, module + VESPRA_LIBRARY_SUFFIX);
    what = module + VESPRA_LIBRARY_SUFFIX;
  }
  std::string reason;
  const TLoaded library = Load(candidates, what, reason);
  if (!library.Handle) {
    std::fprintf(stderr, "vespra: %s\n", reason.c_str());
    return kNotShown;
  }
  dlerror();
  auto calend = reinterpret_cast<TCalendFunction>(dlsym(library.Handle, "CALEND"));
  if (!calend) {
    std::fprintf(stderr, "vespra: %s has no CALEND\n", library.Path.c_str());
    return kNotShown;
  }

  TStatusPipe status;
  if (!status.Open()) {
    std::fprintf(stderr, "vespra: cannot make a pipe: %s\n", std::strerror(errno));
    return kNotShown;
  }
  setenv("VESPRA_STATUS_FD", std::to_string(status.Write).c_str(), 1);

  char buffer[vespra::win::kShortStringLength + 1] = {};
  std::memcpy(buffer, date->data(), date->size());
  char* const returned = calend(buffer, options->WeekStart, options->AutoClose ? 1 : 0);
  unsetenv("VESPRA_STATUS_FD");
  const TCallStatus call = ParseCallStatus(status.Drain());

  // The library promises a terminated text of at most 255 characters; the last byte is forced
  // to NUL anyway, so that a faulty library cannot make this command read past its buffer.
  buffer[vespra::win::kShortStringLength] = '\0';
  const int exitStatus = Report(call, what, buffer, returned, terminal);
  // WEP runs the library's clean-up while the library is still whole. The library itself stays
  // mapped until the process ends: unmapping it would also unmap the display libraries it brought
  // in, whose never-freed caches would then show as leaks to any leak checker the user runs.
  if (auto wep = reinterpret_cast<TWepFunction>(dlsym(library.Handle, "WEP"))) wep(0);
  return exitStatus;
}
