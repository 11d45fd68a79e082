// vespra-hold-host: a host that can stop the library in the middle of its work. It stands in for
// the C library's open() (the editions' calls to it bind to this program's), and holds the thread
// that opens a file under a given prefix until the host lets it go, so that a test can act while
// the library is inside its load or inside a call, at a point of its choosing.
//
//   vespra-hold-host LIBRARY loadrace SETTINGS
//       WEP, then a call on a thread of its own that starts the library again and is held while
//       it opens the settings file SETTINGS; meanwhile a call from the main thread and one from a
//       signal handler on the held thread; then the hold ends and the first call runs its dialog.
//   vespra-hold-host LIBRARY forkcall FOLDER
//       a call on a thread of its own that is held inside its dialog's run, while it opens the
//       temporary file of a shot into FOLDER; meanwhile the main thread forks, and the child makes
//       a call of its own (VESPRA_CHILD_INPUT is its script, VESPRA_CHILD_BACKEND its backend);
//       then the hold ends.
//   vespra-hold-host LIBRARY shotrace TARGET
//       a call on a thread of its own (VESPRA_INPUT shoots TARGET) that is held while it opens the
//       temporary file of that shot, beside TARGET; meanwhile a FIFO is made at TARGET, where
//       nothing stood when the shot began; then the hold ends.
//   vespra-hold-host LIBRARY forkshown CHORD
//       on an X display: a call on a thread of its own; once its window shows, the main thread
//       forks and the child calls as above; then CHORD is typed into the parent's dialog.
//
// Each call prints "NAME result=same|other|hung intact=0|1 buffer=TEXT"; "held yes|no" says
// whether the hold was reached, "window shown|none" whether the dialog showed, "ended exit=N|signal=N|hung" how the child ended. A call that has
// not returned within the guard (a deadlock) is reported as hung, and the host then exits at once.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "include/vespra.h"
#include "tests/support/DialogFromOutside.h"

namespace {

using vespra::test::PressOn;
using vespra::test::ShownDialogWindow;

using TOpen = int (*)(const char*, int, ...);
TOpen RealOpen = nullptr;

// The hold: armed by the host with a prefix; the first open under it in this process signals
// HeldPipe and waits on ReleasePipe.
std::string HoldPrefix;
std::atomic<bool> Armed{false};
pid_t ArmedIn = 0;
int HeldPipe[2] = {-1, -1};
int ReleasePipe[2] = {-1, -1};

void HoldIfArmed(const char* path) {
  if (!Armed || getpid() != ArmedIn || std::string_view(path).substr(0, HoldPrefix.size()) != HoldPrefix)
    return;
  if (!Armed.exchange(false)) return;
  const char held = 'h';
  (void)!write(HeldPipe[1], &held, 1);
  char released = 0;
  // A signal handler may run on this thread meanwhile; the wait goes on after it.
  while (read(ReleasePipe[0], &released, 1) < 0 && errno == EINTR) {
  }
}

// Waits at most `ms` for `fd` to be readable.
bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) == 1;
}

constexpr int kGuardMs = 30000;  // a guard against deadlocks, not a measurement

TCalendFunction Calend = nullptr;
TWepFunction Wep = nullptr;

struct TCall {
  char Buffer[256] = {};
  char Before[256] = {};
  char* Result = nullptr;
  std::atomic<bool> Done{false};

  explicit TCall(const char* text) {
    std::strncpy(Buffer, text, sizeof Buffer - 1);
    std::memcpy(Before, Buffer, sizeof Buffer);
  }
  void Run() {
    Result = Calend(Buffer, 0, 0);
    Done = true;
  }
  bool WaitDone(int ms) {
    for (int waited = 0; !Done && waited < ms; waited += 10) usleep(10000);
    return Done;
  }
  void Print(const char* name) const {
    if (!Done) {
      std::printf("%s result=hung\n", name);
    } else {
      std::printf("%s result=%s intact=%d buffer=%s\n", name, Result == Buffer ? "same" : "other",
                  std::memcmp(Buffer, Before, sizeof Buffer) == 0 ? 1 : 0, Buffer);
    }
    std::fflush(stdout);
  }
};

[[noreturn]] void EndNow(int status) {
  std::fflush(stdout);
  _exit(status);
}

void Arm(const std::string& prefix) {
  HoldPrefix = prefix;
  ArmedIn = getpid();
  Armed = true;
}

bool WaitHeld() {
  const bool held = Readable(HeldPipe[0], kGuardMs);
  std::printf("held %s\n", held ? "yes" : "no");
  std::fflush(stdout);
  return held;
}

void Release() {
  const char go = 'g';
  (void)!write(ReleasePipe[1], &go, 1);
}

TCall* SignalCall = nullptr;
void OnSignal(int) { SignalCall->Run(); }

int LoadRace(const std::string& settings) {
  Wep(0);  // stopped: the next call starts the library again, and loads the settings
  Arm(settings);
  TCall first("3/5/1997");
  std::thread running([&] { first.Run(); });
  if (!WaitHeld()) EndNow(1);

  TCall other("1/2/1998");
  std::thread thread([&] { other.Run(); });
  other.WaitDone(kGuardMs);
  other.Print("thread");

  TCall inside("1/3/1998");
  SignalCall = &inside;
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &sa, nullptr);
  pthread_kill(running.native_handle(), SIGUSR1);
  inside.WaitDone(kGuardMs);
  inside.Print("signal");

  Release();
  first.WaitDone(kGuardMs);
  first.Print("running");
  // A call that never returned cannot be joined; the process ends around it.
  if (!first.Done || !other.Done || !inside.Done) EndNow(0);
  running.join();
  thread.join();
  return 0;
}

// Forks while `first` runs on `running`; the child makes a call of its own and ends, the parent
// says how it ended.
void ForkAndCall() {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child: only this thread came along; the call it makes is its own.
    if (const char* backend = std::getenv("VESPRA_CHILD_BACKEND")) setenv("VESPRA_BACKEND", backend, 1);
    if (const char* script = std::getenv("VESPRA_CHILD_INPUT")) setenv("VESPRA_INPUT", script, 1);
    TCall child("12/25/1997");
    child.Run();
    child.Print("child");
    EndNow(0);
  }
  int status = 0;
  bool ended = false;
  for (int waited = 0; waited < kGuardMs && !ended; waited += 10) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) usleep(10000);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    std::printf("ended hung\n");
  } else if (WIFEXITED(status)) {
    std::printf("ended exit=%d\n", WEXITSTATUS(status));
  } else {
    std::printf("ended signal=%d\n", WTERMSIG(status));
  }
  std::fflush(stdout);
}

// Holds a call at its load's first open in `folder`, does `meanwhile` (false ends the run at
// once), lets the call go on, and prints how it ended.
template <class Meanwhile>
int WhileACallIsHeld(const std::string& folder, Meanwhile meanwhile) {
  Arm(folder);
  TCall first("3/5/1997");
  std::thread running([&] { first.Run(); });
  if (!WaitHeld() || !meanwhile()) EndNow(1);
  Release();
  first.WaitDone(kGuardMs);
  first.Print("running");
  if (!first.Done) EndNow(0);
  running.join();
  return 0;
}

int ForkCall(const std::string& folder) {
  return WhileACallIsHeld(folder + "/", [] {
    ForkAndCall();
    return true;
  });
}

int ShotRace(const std::string& target) {
  return WhileACallIsHeld(target.substr(0, target.rfind('/') + 1),
                          [&] { return mkfifo(target.c_str(), 0600) == 0; });
}

int ForkShown(const std::string& chord) {
  TCall first("3/5/1997");
  std::thread running([&] { first.Run(); });
  // The dialog's window on the display means the call is inside its modal run.
  const std::string window =
      ShownDialogWindow();
  std::printf("window %s\n", window.empty() ? "none" : "shown");
  if (window.empty()) EndNow(1);
  ForkAndCall();
  // The parent's dialog still answers on its connection: the child sent nothing on it.
  PressOn(window, chord);
  first.WaitDone(kGuardMs);
  first.Print("running");
  if (!first.Done) EndNow(0);
  running.join();
  return 0;
}

}  // namespace

// The editions' open() comes here; everything else's too, and goes on to the C library's.
extern "C" __attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  HoldIfArmed(path);
  return RealOpen(path, flags, mode);
}

int main(int argc, char** argv) {
  RealOpen = reinterpret_cast<TOpen>(dlsym(RTLD_NEXT, "open"));
  if (argc != 4 || !RealOpen || pipe(HeldPipe) != 0 || pipe(ReleasePipe) != 0) {
    std::fprintf(stderr, "usage: vespra-hold-host LIBRARY loadrace|forkcall|forkshown|shotrace ARGUMENT\n");
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "vespra-hold-host: %s\n", dlerror());
    return 2;
  }
  Calend = reinterpret_cast<TCalendFunction>(dlsym(lib, "CALEND"));
  Wep = reinterpret_cast<TWepFunction>(dlsym(lib, "WEP"));
  if (!Calend || !Wep) return 2;
  const std::string scenario = argv[2];
  if (scenario == "loadrace") return LoadRace(argv[3]);
  if (scenario == "forkcall") return ForkCall(argv[3]);
  if (scenario == "forkshown") return ForkShown(argv[3]);
  if (scenario == "shotrace") return ShotRace(argv[3]);
  std::fprintf(stderr, "vespra-hold-host: unknown scenario %s\n", argv[2]);
  return 2;
}
