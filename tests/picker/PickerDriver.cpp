// picker_driver: a host that loads one edition with dlopen and calls it as the test says, one
// command per argument, one line of output per call. The CALEND tests run it as a child process,
// so that each case loads the library afresh (with its own settings file) and a crash only fails
// that case.
//
//   picker_driver LIBRARY COMMAND...
//     env NAME=VALUE | unset NAME    change the environment for the calls that follow
//     text ESCAPED                   the buffer's next contents: the text and a NUL (\xNN escapes)
//     fill N HH                      the first N bytes of the buffer set to 0xHH, no NUL there
//     call WEEK AUTO                 CALEND on the buffer
//     null WEEK AUTO                 CALEND on a null pointer
//     brokenpipe                     VESPRA_STATUS_FD names a pipe whose reader has gone
//     wep                            WEP(0)
//     dlclose                        unloads the library (the last command)
//     heap                           the bytes the allocator has handed out
// A call line: "call result=same|null|other buffer=ESCAPED tail=intact|touched": the buffer's
// text up to its NUL, and whether bytes 256 and on are as they were before the call.
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "include/vespra.h"
#include "tests/support/ByteEscapes.h"

namespace {


constexpr std::size_t kBufferSize = 512;
constexpr unsigned char kGuard = 0xEE;

using vespra::test::EscapeBytes;
using vespra::test::UnescapeBytes;

struct TBuffer {
  unsigned char Bytes[kBufferSize];
  TBuffer() { std::memset(Bytes, kGuard, sizeof Bytes); }
  char* Data() { return reinterpret_cast<char*>(Bytes); }
  void SetText(const std::string& text) {
    std::memset(Bytes, kGuard, sizeof Bytes);
    std::memcpy(Bytes, text.data(), std::min(text.size(), kBufferSize - 1));
    Bytes[std::min(text.size(), kBufferSize - 1)] = 0;
  }
  void Fill(std::size_t n, unsigned char value) {
    std::memset(Bytes, kGuard, sizeof Bytes);
    std::memset(Bytes, value, std::min(n, kBufferSize));
  }
  std::string Line(const char* result) {
    const void* nul = std::memchr(Bytes, 0, kBufferSize);
    const std::size_t n = nul ? std::size_t(static_cast<unsigned char*>(const_cast<void*>(nul)) - Bytes)
                              : kBufferSize;
    bool intact = true;
    for (std::size_t i = 256; i < kBufferSize; ++i) intact &= Bytes[i] == Snapshot[i];
    return std::string("call result=") + result + " buffer=" + EscapeBytes(std::string_view(Data(), n)) +
           " tail=" + (intact ? "intact" : "touched");
  }
  unsigned char Snapshot[kBufferSize];
  void Remember() { std::memcpy(Snapshot, Bytes, sizeof Bytes); }
};

const char* ResultOf(const char* got, const char* passed) {
  return got == passed ? "same" : got == nullptr ? "null" : "other";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: picker_driver LIBRARY COMMAND...\n");
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "picker_driver: %s\n", dlerror());
    return 2;
  }
  auto calend = reinterpret_cast<TCalendFunction>(dlsym(lib, "CALEND"));
  auto wep = reinterpret_cast<TWepFunction>(dlsym(lib, "WEP"));
  if (!calend || !wep) {
    std::fprintf(stderr, "picker_driver: CALEND or WEP missing\n");
    return 2;
  }
  TBuffer buffer;
  buffer.SetText("");
  for (int i = 2; i < argc; ++i) {
    const std::string command = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "picker_driver: %s needs more arguments\n", command.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (command == "env") {
      const std::string kv = next();
      const std::size_t eq = kv.find('=');
      setenv(kv.substr(0, eq).c_str(), UnescapeBytes(kv.substr(eq + 1)).c_str(), 1);
    } else if (command == "unset") {
      unsetenv(next().c_str());
    } else if (command == "text") {
      buffer.SetText(UnescapeBytes(next()));
    } else if (command == "fill") {
      const std::size_t n = std::stoul(next());
      buffer.Fill(n, static_cast<unsigned char>(std::stoul(next(), nullptr, 16)));
    } else if (command == "call" || command == "null") {
      const auto week = std::uint16_t(std::stoul(next()));
      const auto autoClose = std::uint16_t(std::stoul(next()));
      buffer.Remember();
      if (command == "call") {
        char* got = calend(buffer.Data(), week, autoClose);
        std::printf("%s\n", buffer.Line(ResultOf(got, buffer.Data())).c_str());
      } else {
        char* got = calend(nullptr, week, autoClose);
        std::printf("null result=%s\n", got ? "other" : "null");
      }
    } else if (command == "brokenpipe") {
      int fds[2];
      if (pipe(fds) != 0) return 2;
      close(fds[0]);
      setenv("VESPRA_STATUS_FD", std::to_string(fds[1]).c_str(), 1);
    } else if (command == "dlclose") {
      std::printf("dlclose %d\n", dlclose(lib));
      std::fflush(stdout);
      return 0;
    } else if (command == "wep") {
      std::printf("wep %d\n", int(wep(0)));
    } else if (command == "heap") {
      std::printf("heap %zu\n", std::size_t(mallinfo2().uordblks));
    } else {
      std::fprintf(stderr, "picker_driver: unknown command %s\n", command.c_str());
      return 2;
    }
    std::fflush(stdout);
  }
  return 0;
}
