// The Windows side of ForkHandler.h: a thread is its thread id, which is never 0, and Windows
// has no fork, so there is no child to prepare.
#include "picker/ForkHandler.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::picker {

std::uintptr_t ThisThread() { return GetCurrentThreadId(); }

void CallInEveryForkedChild(void (*)()) {}

}  // namespace vespra::picker
