// vespra: asks the user for a date with the date-picker dialog and prints it.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "include/vespra.h"
#include "cli/CallStatus.h"
#include "cli/DateArgument.h"
#include "cli/LibraryLocator.h"
#include "cli/Options.h"
#include "cli/PrivateSettings.h"
#include "cli/SettingsWithLayout.h"
#include "cli/StandardDescriptors.h"
#include "cli/StandardOutput.h"
#include "cli/StatusPipe.h"
#include "cli/TerminalCodeset.h"
#include "cli/TerminalText.h"
#include "cli/UserSettings.h"
#include "picker/datetext/DateSettings.h"
#include "platform/win/AttachChannel.h"
#include "platform/win/Profile.h"
#include "platform/win/ShortString.h"
#include "platform/win/StatusChannel.h"
#include "platform/win/StringTable.h"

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

using namespace vespra;
using namespace vespra::cli;

enum TExit { kClosed = 0, kNotClosed = 1, kUsage = 2, kNotShown = 3, kOutput = 4 };

TStandardOutput Output = TStandardOutput::Open;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "vespra: %s\n\n%s", message.c_str(), UsageText().c_str());
  return kUsage;
}

int WriteOut(const std::string& text) {
  std::string reason;
  if (WriteStandardOutput(text, Output, &reason)) return kClosed;
  std::fprintf(stderr, "vespra: cannot write to standard output: %s\n", reason.c_str());
  return kOutput;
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
    if (const std::string kind = NotARegularFile(path); !kind.empty()) {
      reason = "cannot load " + path + ": it is " + kind + ", not a library file";
      return {};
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

// Says how the call ended and prints the date when there is one; returns the exit status. The
// library has already said on standard error why a call was refused or could not be shown, so
// those reasons are not said a second time.
int Report(const TCallStatus& call, const std::string& what, const char* buffer,
           const char* returned, const TTerminalText& terminal) {
  using K = TCallStatus::TKind;
  switch (call.Kind) {
    case K::Quit:
      std::fprintf(stderr, "vespra: the dialog was not closed; no date was picked\n");
      return kNotClosed;
    case K::Refused:
    case K::NoDisplay:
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

// The text CALEND is given for `date`, read with the settings the library will load from
// `settingsText`; why the dialog will start on today instead is said here, before it shows. The
// names of the edition play no part in reading a date.
std::string StartText(const std::string& date, const std::string& settingsText,
                      const TTerminalText& terminal) {
  if (date.empty()) return date;
  const win::TStringTable noNames({});
  const win::TSystemClock clock;
  const datetext::TDateSettings settings =
      datetext::LoadDateSettings(win::TIniProfile::FromText(settingsText), noNames);
  TDateArgument argument = ReadDateArgument(date, settings, clock);
  if (!argument.Warning.empty())
    std::fprintf(stderr, "vespra: %s\n", terminal.FromLibrary(argument.Warning).c_str());
  return std::move(argument.Text);
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file: a closed standard descriptor would be handed out again.
  const TStandardDescriptors standard = OpenStandardDescriptors();
  if (!standard.Usable) return kNotShown;
  Output = standard.Output;
  IgnoreBrokenPipes();
  const TTerminalText terminal(TerminalCodeset());

  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  const auto options = ParseOptions(args, &error);
  if (!options) return UsageError(error);
  if (options->Action == TAction::Help) return WriteOut(UsageText());
  if (options->Action == TAction::Version) return WriteOut("vespra " VESPRA_VERSION "\n");

  const auto date = terminal.ToLibrary(options->Date, &error);
  if (!date) return UsageError("--date " + error);
  if (date->size() > win::kShortStringLength)
    return UsageError("--date is longer than " + std::to_string(win::kShortStringLength) + " characters");
  std::optional<std::string> layout;
  if (options->DateFormat) {
    layout = terminal.ToLibrary(*options->DateFormat, &error);
    if (!layout) return UsageError("--date-format " + error);
    if (const std::string problem = DateLayoutProblem(*layout); !problem.empty())
      return UsageError("--date-format " + terminal.FromLibrary(problem));
  }

  std::vector<std::string> candidates;
  std::string what;
  if (options->Library) {
    const std::string path = ExplicitLibraryPath(*options->Library);
    if (const std::string kind = NotARegularFile(path); !kind.empty())
      return UsageError("--library " + *options->Library + " is " + kind +
                        "; only a library file can be loaded");
    candidates.push_back(path);
    what = *options->Library;
  } else {
    const std::string module(EditionModule(options->Edition));
    const TLibraryPlaces places{RunningExeDir(), VESPRA_BUILD_CLI_DIR, VESPRA_BUILD_LIBRARY_DIR,
                                VESPRA_RELATIVE_LIBDIR, VESPRA_INSTALL_LIBDIR};
    candidates = LibraryCandidates(places, module + VESPRA_LIBRARY_SUFFIX);
    what = module + VESPRA_LIBRARY_SUFFIX;
  }

  // The settings the library will load: the user's, or a private copy with the layout asked for,
  // which the library is pointed at for this run; the command reads nothing of them afterwards.
  TUserSettings user;
  if (layout || !date->empty()) user = ReadUserSettings();
  std::string settingsText = user.Text;
  std::unique_ptr<TPrivateSettings> privateSettings;
  if (layout) {
    // The library reads the private copy, so only the command can say the user's file was lost.
    if (!user.Error.empty())
      std::fprintf(stderr, "vespra: %s; the date settings take their defaults\n", user.Error.c_str());
    settingsText = SettingsWithLayout(user.Text, *layout);
    privateSettings = TPrivateSettings::Create(settingsText, &error);
    if (!privateSettings) {
      std::fprintf(stderr, "vespra: --date-format: %s\n", error.c_str());
      return kNotShown;
    }
    setenv("VESPRA_WIN_INI", privateSettings->Path().c_str(), 1);
  }
  const std::string startDate = StartText(*date, settingsText, terminal);

  // The status channel is named to the library only while it loads, when it takes the channel
  // (and drops the variable itself); nothing the call might start can see it. A value inherited
  // from whoever started the command is dropped with it.
  TStatusPipe status;
  const std::optional<std::string> channel = status.Open();
  if (!channel) {
    std::fprintf(stderr, "vespra: cannot make a pipe: %s\n", std::strerror(errno));
    return kNotShown;
  }
  std::string reason;
  setenv(win::kStatusChannelVariable, channel->c_str(), 1);
  // The window to stay above goes the same way, named for this process alone; without one, the
  // library hears that this process has no window it could be transient for.
  setenv(win::kAttachWindowVariable,
         win::AttachWindowValue(options->Attach.value_or(win::kNoHostWindow), long(getpid())).c_str(),
         1);
  const TLoaded library = Load(candidates, what, reason);
  unsetenv(win::kStatusChannelVariable);
  unsetenv(win::kAttachWindowVariable);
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

  char buffer[win::kShortStringLength + 1] = {};
  std::memcpy(buffer, startDate.data(), startDate.size());
  char* const returned = calend(buffer, options->WeekStart, options->AutoClose ? 1 : 0);
  const TCallStatus call = ParseCallStatus(status.Drain());
  privateSettings.reset();

  // The library promises a terminated text of at most 255 characters; the last byte is forced
  // to NUL anyway, so that a faulty library cannot make this command read past its buffer.
  buffer[win::kShortStringLength] = '\0';
  const int exitStatus = Report(call, what, buffer, returned, terminal);
  // WEP runs the library's clean-up while the library is still whole. The library itself stays
  // mapped until the process ends: unmapping it would also unmap the display libraries it brought
  // in, whose never-freed caches would then show as leaks to any leak checker the user runs.
  if (auto wep = reinterpret_cast<TWepFunction>(dlsym(library.Handle, "WEP"))) wep(0);
  return exitStatus;
}
