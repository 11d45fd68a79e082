// vespra-x-error-host: a host with an X connection and error handlers of its own, which calls the
// editions from threads, meddles with Xlib's handlers the way toolkits do, unloads the editions,
// and then makes an ordinary error on its own connection. Whatever the library installed must
// never be called after the host unloaded it, and the host's handlers must see the host's errors.
//
//   vespra-x-error-host SCENARIO US_LIBRARY FR_LIBRARY
//     two-editions  a call of each edition at once, the first one closed and unloaded first
//     push-pop      during a call the host installs a handler of its own, and puts back the one it
//                   replaced once the call has returned; then the edition is unloaded
//     io-push-pop   the same with the I/O error handler, and a second call after the handler is
//                   back, before the unload; then the host's connection breaks
// Lines: "host error N" for each error the host's handler sees, "host io error" (then exit 7),
// and "done" at the end. Exit status 0, or 2 for a usage error.
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "include/vespra.h"
#include "tests/support/XClient.h"

namespace {

Display* Host = nullptr;
int HostErrors = 0;

int HostError(Display* d, XErrorEvent*) {
  if (d == Host) std::printf("host error %d\n", ++HostErrors);
  std::fflush(stdout);
  return 0;
}
int HostTrap(Display*, XErrorEvent*) { return 0; }
int HostIOError(Display*) {
  std::printf("host io error\n");
  std::fflush(stdout);
  _exit(7);
}
int HostIOTrap(Display*) { return 0; }

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "vespra-x-error-host: %s\n", why.c_str());
  std::exit(2);
}

// The ids of the visible dialogs, as xdotool finds them.
std::vector<std::string> Dialogs() {
  std::vector<std::string> ids;
  if (FILE* p = popen("xdotool search --onlyvisible --name '^Vespra$' 2>/dev/null", "r")) {
    char line[64];
    while (std::fgets(line, sizeof line, p))
      ids.push_back(std::string(line, std::strcspn(line, "\n")));
    pclose(p);
  }
  return ids;
}

// Waits (a minute at most) until `count` dialogs show; the one that is not in `known`.
std::string WaitForDialog(std::size_t count, const std::vector<std::string>& known = {}) {
  for (int i = 0; i < 600; ++i) {
    const std::vector<std::string> ids = Dialogs();
    if (ids.size() >= count)
      for (const std::string& id : ids)
        if (std::find(known.begin(), known.end(), id) == known.end()) return id;
    usleep(100000);
  }
  Fail("no dialog showed");
}

// The window manager's close, sent on the host's connection to a window that exists.
void Close(const std::string& id) { vespra::test::SendDeleteWindow(Host, Window(std::stoul(id))); }

// An ordinary error on the host's own connection: mapping a window that does not exist.
void MakeHostError() {
  XMapWindow(Host, Window(0x1fffff));
  XSync(Host, False);
}

struct TEdition {
  void* Library = nullptr;
  TCalendFunction Calend = nullptr;
  char Buffer[256] = "03/05/1997";
  std::thread Call;

  explicit TEdition(const char* path) {
    Library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!Library) Fail(std::string("cannot load: ") + dlerror());
    Calend = reinterpret_cast<TCalendFunction>(dlsym(Library, "CALEND"));
    if (!Calend) Fail("no CALEND");
  }
  void Start() {
    Call = std::thread([this] { Calend(Buffer, 0, 0); });
  }
  void Unload() {
    Call.join();
    dlclose(Library);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: vespra-x-error-host SCENARIO US_LIBRARY FR_LIBRARY");
  const std::string scenario = argv[1];
  Host = XOpenDisplay(nullptr);
  if (!Host) Fail("cannot open the display");
  XSetErrorHandler(HostError);
  XSetIOErrorHandler(HostIOError);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  if (scenario == "two-editions") {
    TEdition us(argv[2]), fr(argv[3]);
    us.Start();
    const std::string first = WaitForDialog(1);
    fr.Start();
    const std::string second = WaitForDialog(2, {first});
    Close(first);
    us.Unload();
    MakeHostError();
    Close(second);
    fr.Unload();
    MakeHostError();
  } else if (scenario == "push-pop" || scenario == "io-push-pop") {
    const bool io = scenario == "io-push-pop";
    TEdition us(argv[2]);
    us.Start();
    const std::string dialog = WaitForDialog(1);
    XErrorHandler saved = nullptr;
    XIOErrorHandler savedIO = nullptr;
    if (io)
      savedIO = XSetIOErrorHandler(HostIOTrap);
    else
      saved = XSetErrorHandler(HostTrap);
    Close(dialog);
    us.Call.join();
    if (io) {
      XSetIOErrorHandler(savedIO);
      // The library finds its own handler installed when the second call starts.
      us.Start();
      Close(WaitForDialog(1));
      us.Call.join();
    } else {
      XSetErrorHandler(saved);
    }
    dlclose(us.Library);
    if (io) {
      // The host's own connection breaks under it.
      shutdown(ConnectionNumber(Host), SHUT_RDWR);
      XSync(Host, False);
    } else {
      MakeHostError();
    }
  } else {
    Fail("unknown scenario " + scenario);
  }
  std::printf("done\n");
  return 0;
}
