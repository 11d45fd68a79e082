#pragma once
// What the library asks of the system's threads and processes to keep its state right across a
// fork: who the current thread is, and a handler for the child. POSIX only (ForkHandler.cpp); a
// system without fork has nothing to register.
#include <cstdint>

namespace vespra::picker {

// The calling thread, as a number no other live thread of the process has (never 0). A thread
// that forks is the same thread in the child. Async-signal-safe.
std::uintptr_t ThisThread();

// Has `handler` run in the child of every later fork, on the forking thread, before fork returns
// there. It must be async-signal-safe. The registration goes with the library when it is
// unloaded.
void CallInEveryForkedChild(void (*handler)());

}  // namespace vespra::picker
