// What a call of CALEND costs on the headless backend, from the call to the dialog's first frame.
//
// The input script is empty, so the run ends as a quit message would the moment the dialog
// first waits for input, which is right after its first frame: the time of a call is the time
// to build, lay out and paint the dialog, plus taking it down again.
//
// FirstCall loads the edition in a fresh process (this program started again with --first-call)
// and times the load and the first call there, with nothing warm: no library, no face, no glyph.
// LaterCalls keeps one edition loaded and times each further call in the same process.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "include/vespra.h"

namespace {


struct TEditionLibrary {
  const char* Name;
  const char* Path;
};
constexpr TEditionLibrary kEditions[] = {{"us", VESPRA_US_LIBRARY}, {"fr", VESPRA_FR_LIBRARY}};

std::string gSelf;  // this program, for the fresh processes of FirstCall

void UseHeadlessBackend() {
  setenv("VESPRA_BACKEND", "headless", 1);
  unsetenv("VESPRA_INPUT");
  unsetenv("VESPRA_STATUS_FD");
}

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// What one fresh process measured.
struct TFirstCall {
  double LoadMs = 0, CallMs = 0, PeakRssKb = 0;
};

// The fresh process: loads the edition, calls it once, writes its figures to `fd`.
int RunFirstCallChild(const char* path, int fd) {
  UseHeadlessBackend();
  const auto t0 = std::chrono::steady_clock::now();
  void* library = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "calend_bench: %s\n", dlerror());
    return 1;
  }
  auto calend = reinterpret_cast<TCalendFunction>(dlsym(library, "CALEND"));
  if (!calend) return 1;
  TFirstCall out;
  out.LoadMs = MsSince(t0);
  char buffer[256] = {};
  const auto t1 = std::chrono::steady_clock::now();
  calend(buffer, 0, 0);
  out.CallMs = MsSince(t1);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  out.PeakRssKb = double(usage.ru_maxrss);
  return write(fd, &out, sizeof out) == ssize_t(sizeof out) ? 0 : 1;
}

bool MeasureFirstCall(const char* path, TFirstCall& out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execl(gSelf.c_str(), gSelf.c_str(), "--first-call", path, fd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  bool ok = pid > 0 && read(fds[0], &out, sizeof out) == ssize_t(sizeof out);
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void FirstCall(benchmark::State& state) {
  const TEditionLibrary& edition = kEditions[state.range(0)];
  state.SetLabel(edition.Name);
  double load = 0, call = 0, rss = 0;
  for (auto _ : state) {
    TFirstCall one;
    if (!MeasureFirstCall(edition.Path, one)) {
      state.SkipWithError("the fresh process failed");
      return;
    }
    load += one.LoadMs;
    call += one.CallMs;
    rss += one.PeakRssKb;
    state.SetIterationTime((one.LoadMs + one.CallMs) / 1000.0);
  }
  const double n = double(state.iterations());
  state.counters["load_ms"] = load / n;
  state.counters["call_ms"] = call / n;
  state.counters["peak_rss_kb"] = rss / n;
}
BENCHMARK(FirstCall)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);

void LaterCalls(benchmark::State& state) {
  const TEditionLibrary& edition = kEditions[state.range(0)];
  state.SetLabel(edition.Name);
  UseHeadlessBackend();
  void* library = dlopen(edition.Path, RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    state.SkipWithError(dlerror());
    return;
  }
  auto calend = reinterpret_cast<TCalendFunction>(dlsym(library, "CALEND"));
  char buffer[256] = {};
  calend(buffer, 0, 0);  // the first call, timed by FirstCall
  for (auto _ : state) {
    buffer[0] = '\0';
    benchmark::DoNotOptimize(calend(buffer, 0, 0));
  }
  dlclose(library);
}
BENCHMARK(LaterCalls)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--first-call") == 0) return RunFirstCallChild(argv[2], std::atoi(argv[3]));
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  gSelf = n > 0 ? std::string(self, std::size_t(n)) : std::string(argv[0]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
