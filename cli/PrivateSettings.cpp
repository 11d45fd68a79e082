#include "cli/PrivateSettings.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/Excerpt.h"

namespace vespra::cli {
namespace {

// The signals that end a run from outside (a closed terminal, Ctrl+C, Ctrl+\, kill).
constexpr std::array<int, 4> kEndingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// What a signal handler may use: fixed storage, filled before the handlers are installed.
char FolderForSignals[PATH_MAX];
char PathForSignals[PATH_MAX];
struct sigaction Previous[kEndingSignals.size()];
bool Handled[kEndingSignals.size()];

void RemoveFiles(const char* path, const char* folder) {
  unlink(path);
  rmdir(folder);
}

// Removes the files, then lets the signal end the process the way it would have.
void EndBySignal(int signal) {
  RemoveFiles(PathForSignals, FolderForSignals);
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void InstallHandlers() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    Handled[i] = false;
    if (sigaction(kEndingSignals[i], nullptr, &Previous[i]) != 0) continue;
    // A signal the command was started to ignore (nohup) stays ignored.
    if (Previous[i].sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    action.sa_handler = EndBySignal;
    sigemptyset(&action.sa_mask);
    Handled[i] = sigaction(kEndingSignals[i], &action, nullptr) == 0;
  }
}

void RestoreHandlers() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    if (Handled[i]) sigaction(kEndingSignals[i], &Previous[i], nullptr);
}

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

TPrivateSettings::TPrivateSettings(std::string folder, std::string path)
    : Folder_(std::move(folder)), Path_(std::move(path)) {}

std::unique_ptr<TPrivateSettings> TPrivateSettings::Create(std::string_view text,
                                                           std::string* error) {
  std::string folder = TemporaryFolder() + "/vespra-XXXXXX";
  if (folder.size() + sizeof "/win.ini" > sizeof PathForSignals) {
    *error = "the temporary folder's name is too long";
    return nullptr;
  }
  // mkdtemp makes the folder with mode 0700 under a name nobody else can have taken.
  if (!mkdtemp(folder.data())) {
    *error = "cannot make a folder in " + win::Excerpt(TemporaryFolder()) + ": " + std::strerror(errno);
    return nullptr;
  }
  std::string path = folder + "/win.ini";
  std::strcpy(FolderForSignals, folder.c_str());
  std::strcpy(PathForSignals, path.c_str());
  InstallHandlers();
  std::unique_ptr<TPrivateSettings> settings(new TPrivateSettings(folder, path));
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool written = fd >= 0 && WriteAll(fd, text);
  const int writeError = errno;
  if (fd >= 0 && close(fd) != 0) written = false;
  if (!written) {
    *error = "cannot write " + path + ": " + std::strerror(writeError);
    return nullptr;  // the destructor removes what was made
  }
  return settings;
}

TPrivateSettings::~TPrivateSettings() {
  RemoveFiles(Path_.c_str(), Folder_.c_str());
  RestoreHandlers();
}

}  // namespace vespra::cli
