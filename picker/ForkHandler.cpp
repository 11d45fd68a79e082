/*
 * Maps thread identity and fork notification onto pthreads.
 */
#include "picker/ForkHandler.h"

#include <pthread.h>

namespace vespra::picker {

std::uintptr_t ThisThread() { return static_cast<std::uintptr_t>(pthread_self()); }

// The two nulls mean nothing runs before the fork or in the parent.
void CallInEveryForkedChild(void (*handler)()) { pthread_atfork(nullptr, nullptr, handler); }

}  // namespace vespra::picker
