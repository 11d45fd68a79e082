// vespra-calend-driver: a small host that loads one edition with dlopen and calls it as a test
// tells it, one command per argument, printing one line per call. The CALEND tests run it as a
// child process, so that each case loads the library afresh (with its own settings file) and a
// crash or a hang only fails that case; valgrind runs it too.
//
//   vespra-calend-driver LIBRARY COMMAND...
//     env NAME=VALUE | envfile NAME=PATH | unset NAME   change the environment for later calls
//     text ESCAPED       the buffer's next contents: the text and a NUL (\xNN escapes)
//     fill HH            all 256 bytes of the buffer set to byte 0xHH, no NUL anywhere
//     call WEEK AUTO     CALEND on the buffer, which ends where a PROT_NONE page starts
//     null WEEK AUTO     CALEND on a null pointer
//     repeat N WEEK AUTO N calls in a row, each printed
//     concurrent WEEK AUTO CHORD
//                        on an X display: one call runs; once its window shows, three more
//                        threads call at once and a signal handler calls from inside the
//                        run; then CHORD is typed into the dialog (xdotool) to close it
//     expect ESCAPED     the buffer must now hold this text, else the driver exits with 3
//     brokenpipe NAME    NAME names a pipe whose reader has gone
//     wep                WEP(0)
//     rss                the resident set size, in kB
//     heap               the bytes the allocator has handed out
//     mapped             the file names of the shared objects mapped into the driver now
//     dlclose            unload the library now (the last command)
//     keep               leave the library loaded at the end (no dlclose)
//     pin LIBRARY        load a library for good before anything else (RTLD_NODELETE), as a
//                        host that links it itself would have it
//     channel KIND       before the library loads, name a status channel in VESPRA_STATUS_FD
//                        the way KIND says: "channel" (a pipe's write end by its identity, as
//                        the command names it), "bare" (the write end's number alone),
//                        "readend" (the read end by the pipe's identity), "otherinode" (the
//                        write end with an inode that is not the pipe's), "file" (a regular
//                        file by its identity) or "stdout" ("1", as if inherited); where the
//                        command stands, prints whether the library has taken the variable
//     drain              what the library wrote into that pipe and that file
// Each call line: "call N result=same|null|other intact=0|1 buffer=ESCAPED", where intact says
// whether all 256 bytes are as they were before the call; "channel variable=set|unset"; "drain
// pipe=ESCAPED file=ESCAPED".
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "include/vespra.h"
#include "platform/win/StatusChannel.h"
#include "tests/support/ByteEscapes.h"
#include "tests/support/DialogFromOutside.h"
#include "tests/support/GuardedBuffer.h"
#include "tests/support/ResidentMemory.h"

namespace {

TCalendFunction Calend = nullptr;
TWepFunction Wep = nullptr;

using vespra::test::EscapeBytes;
using vespra::test::PressOn;
using vespra::test::ShownDialogWindow;
using vespra::test::UnescapeBytes;

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr, "vespra-calend-driver: %s\n", why.c_str());
  std::exit(2);
}

int Number(const char* text) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 0);
  if (!end || *end) Usage(std::string("not a number: ") + text);
  return static_cast<int>(v);
}


int CallCount = 0;

void Call(vespra::test::TGuardedBuffer& buffer, int week, int autoClose) {
  const std::string before(buffer.Bytes());
  char* result = Calend(buffer.Data(), static_cast<std::uint16_t>(week),
                        static_cast<std::uint16_t>(autoClose));
  const bool intact = before == buffer.Bytes();
  std::printf("call %d result=%s intact=%d buffer=%s\n", ++CallCount,
              result == buffer.Data() ? "same" : result ? "other" : "null", intact ? 1 : 0,
              EscapeBytes(buffer.Text()).c_str());
  std::fflush(stdout);
}

// The file names of the shared objects in /proc/self/maps, each once, each after a blank.
std::string MappedObjects() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> names;
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find_last_of('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
      names.insert(line.substr(slash + 1));
  }
  std::string out;
  for (const std::string& name : names) out += " " + name;
  return out;
}

// ---- the status channel ----

// The pipe and the file a "channel" command made; the library may write into either.
struct TChannelProbe {
  int Read = -1, Write = -1, File = -1;
};
TChannelProbe Probe;

// "<fd>:<device>:<inode + offset>" of what `fd` is open on.
std::string Identity(int fd, unsigned long long inodeOffset) {
  struct stat st{};
  if (fstat(fd, &st) != 0) Usage("fstat failed");
  return std::to_string(fd) + ":" + std::to_string(static_cast<unsigned long long>(st.st_dev)) +
         ":" + std::to_string(static_cast<unsigned long long>(st.st_ino) + inodeOffset);
}

void NameChannel(const std::string& kind) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) Usage("pipe failed");
  Probe.Read = fds[0];
  Probe.Write = fds[1];
  char fileName[] = "/tmp/vespra-channel-XXXXXX";
  Probe.File = mkstemp(fileName);
  if (Probe.File < 0) Usage("mkstemp failed");
  unlink(fileName);
  std::string value;
  if (kind == "channel") value = vespra::win::StatusChannelValue(Probe.Write).value_or("");
  else if (kind == "bare") value = std::to_string(Probe.Write);
  else if (kind == "readend") value = Identity(Probe.Read, 0);
  else if (kind == "otherinode") value = Identity(Probe.Write, 1);
  else if (kind == "file") value = Identity(Probe.File, 0);
  else if (kind == "stdout") value = "1";
  else Usage("unknown channel kind '" + kind + "'");
  setenv(vespra::win::kStatusChannelVariable, value.c_str(), 1);
}

// All that stands in `fd` from its start (a pipe: all that is in it now).
std::string Contents(int fd) {
  std::string text;
  char chunk[512];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, std::size_t(n));
  return text;
}

void Drain() {
  if (Probe.Read < 0) Usage("drain needs a channel");
  close(Probe.Write);
  Probe.Write = -1;
  const std::string pipe = Contents(Probe.Read);
  lseek(Probe.File, 0, SEEK_SET);
  const std::string file = Contents(Probe.File);
  std::printf("drain pipe=%s file=%s\n", EscapeBytes(pipe).c_str(), EscapeBytes(file).c_str());
}

// ---- concurrent ----

struct TRefused {
  vespra::test::TGuardedBuffer Buffer;
  std::string Before;
  char* Result = nullptr;
  std::atomic<bool> Done{false};
};
TRefused* SignalCall = nullptr;

// A call from inside the running call, on its own thread: the only way host code runs there
// while the run waits for input is a signal handler (the run is blocked in a system call then).
void OnSignal(int) {
  SignalCall->Result = Calend(SignalCall->Buffer.Data(), 0, 0);
  SignalCall->Done = true;
}

void Report(const char* name, TRefused& r) {
  std::printf("%s result=%s intact=%d\n", name, r.Result == r.Buffer.Data() ? "same" : "other",
              r.Before == r.Buffer.Bytes() ? 1 : 0);
}

void Concurrent(vespra::test::TGuardedBuffer& buffer, int week, int autoClose,
                const std::string& chord) {
  const std::string before(buffer.Bytes());
  char* mainResult = nullptr;
  std::thread running([&] {
    mainResult = Calend(buffer.Data(), static_cast<std::uint16_t>(week),
                        static_cast<std::uint16_t>(autoClose));
  });
  const pthread_t runningThread = running.native_handle();
  // The dialog's window on the display means the call is inside its modal run.
  const std::string window =
      ShownDialogWindow();
  std::printf("window state=%s\n", window.empty() ? "none" : "shown");
  std::fflush(stdout);

  TRefused others[3];
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (TRefused& r : others) {
    r.Buffer.Set("12/25/97");
    r.Before = std::string(r.Buffer.Bytes());
    threads.emplace_back([&r, &ready] {
      ++ready;
      while (ready < 3) std::this_thread::yield();
      r.Result = Calend(r.Buffer.Data(), 1, 1);
      r.Done = true;
    });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < 3; ++i) Report(("thread" + std::to_string(i + 1)).c_str(), others[i]);

  TRefused inside;
  inside.Buffer.Set("1/1/99");
  inside.Before = std::string(inside.Buffer.Bytes());
  SignalCall = &inside;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &sa, nullptr);
  pthread_kill(runningThread, SIGUSR1);
  for (int i = 0; i < 6000 && !inside.Done; ++i) usleep(10000);
  if (inside.Done) Report("inside", inside);
  else std::printf("inside result=hung\n");
  std::fflush(stdout);

  if (!window.empty()) {
    PressOn(window, chord);
  }
  running.join();
  std::printf("running result=%s intact=%d buffer=%s\n",
              mainResult == buffer.Data() ? "same" : "other",
              before == buffer.Bytes() ? 1 : 0, EscapeBytes(buffer.Text()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Usage("usage: vespra-calend-driver LIBRARY COMMAND...");
  // What must be there before the library loads; each takes the argument after it.
  for (int i = 2; i + 1 < argc; ++i) {
    const std::string cmd = argv[i];
    if (cmd == "pin" && !dlopen(argv[i + 1], RTLD_NOW | RTLD_NODELETE))
      Usage(std::string("cannot pin: ") + dlerror());
    if (cmd == "channel") NameChannel(argv[i + 1]);
    if (cmd == "pin" || cmd == "channel") ++i;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) Usage(std::string("cannot load: ") + dlerror());
  Calend = reinterpret_cast<TCalendFunction>(dlsym(lib, "CALEND"));
  Wep = reinterpret_cast<TWepFunction>(dlsym(lib, "WEP"));
  if (!Calend || !Wep) Usage("CALEND or WEP is missing");

  vespra::test::TGuardedBuffer buffer;
  bool keep = false;
  auto need = [&](int i, int n) {
    if (i + n >= argc) Usage(std::string(argv[i]) + " needs " + std::to_string(n) + " arguments");
  };
  for (int i = 2; i < argc; ++i) {
    const std::string cmd = argv[i];
    if (cmd == "env" || cmd == "envfile") {
      need(i, 1);
      const std::string arg = argv[++i];
      const auto eq = arg.find('=');
      if (eq == std::string::npos) Usage("env needs NAME=VALUE");
      std::string value = arg.substr(eq + 1);
      if (cmd == "envfile") {
        std::ifstream f(value, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        value = s.str();
      }
      setenv(arg.substr(0, eq).c_str(), value.c_str(), 1);
    } else if (cmd == "brokenpipe") {
      need(i, 1);
      int fds[2];
      if (pipe(fds) != 0) Usage("pipe failed");
      close(fds[0]);
      setenv(argv[++i], vespra::win::StatusChannelValue(fds[1]).value_or("").c_str(), 1);
    } else if (cmd == "unset") {
      need(i, 1);
      unsetenv(argv[++i]);
    } else if (cmd == "text") {
      need(i, 1);
      buffer.Set(UnescapeBytes(argv[++i]));
    } else if (cmd == "fill") {
      need(i, 1);
      buffer.FillWithout(static_cast<char>(std::stoi(argv[++i], nullptr, 16)));
    } else if (cmd == "call") {
      need(i, 2);
      const int week = Number(argv[i + 1]), autoClose = Number(argv[i + 2]);
      i += 2;
      Call(buffer, week, autoClose);
    } else if (cmd == "repeat") {
      need(i, 3);
      const int n = Number(argv[i + 1]), week = Number(argv[i + 2]), autoClose = Number(argv[i + 3]);
      i += 3;
      const std::string start(buffer.Bytes());
      for (int k = 0; k < n; ++k) {
        std::memcpy(buffer.Data(), start.data(), start.size());
        Call(buffer, week, autoClose);
      }
    } else if (cmd == "null") {
      need(i, 2);
      const int week = Number(argv[i + 1]), autoClose = Number(argv[i + 2]);
      i += 2;
      char* result = Calend(nullptr, static_cast<std::uint16_t>(week),
                            static_cast<std::uint16_t>(autoClose));
      std::printf("null result=%s\n", result ? "other" : "null");
    } else if (cmd == "concurrent") {
      need(i, 3);
      const int week = Number(argv[i + 1]), autoClose = Number(argv[i + 2]);
      const std::string chord = argv[i + 3];
      i += 3;
      Concurrent(buffer, week, autoClose, chord);
    } else if (cmd == "expect") {
      need(i, 1);
      const std::string expected = UnescapeBytes(argv[++i]);
      if (buffer.Text() != expected) {
        std::fprintf(stderr, "vespra-calend-driver: the buffer holds '%s', not '%s'\n",
                     EscapeBytes(buffer.Text()).c_str(), EscapeBytes(expected).c_str());
        return 3;
      }
    } else if (cmd == "wep") {
      std::printf("wep result=%d\n", Wep(0));
    } else if (cmd == "pin") {
      ++i;  // done before the library was loaded
    } else if (cmd == "channel") {
      need(i, 1);
      ++i;  // named before the library was loaded
      std::printf("channel variable=%s\n", std::getenv(vespra::win::kStatusChannelVariable) ? "set" : "unset");
    } else if (cmd == "drain") {
      Drain();
    } else if (cmd == "keep") {
      keep = true;
    } else if (cmd == "rss") {
      std::printf("rss %ld\n", vespra::test::ResidentKb());
    } else if (cmd == "heap") {
      std::printf("heap %zu\n", std::size_t(mallinfo2().uordblks));
    } else if (cmd == "mapped") {
      std::printf("mapped%s\n", MappedObjects().c_str());
    } else if (cmd == "dlclose") {
      std::printf("dlclose %d\n", dlclose(lib));
      std::fflush(stdout);
      return 0;
    } else {
      Usage("unknown command '" + cmd + "'");
    }
    std::fflush(stdout);
  }
  if (!keep) dlclose(lib);
  return 0;
}
