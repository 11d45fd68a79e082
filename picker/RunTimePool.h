#pragma once
// The emergency pool of a deliverable's own copy of the C++ run time.

#ifdef VESPRA_OWN_CXX_RUNTIME
namespace __gnu_cxx {
void __freeres() noexcept;  // the C++ run time's own clean-up of its exception pool
}
#endif

namespace vespra::picker {

// The library's own copy of the C++ run time keeps an emergency pool for exceptions, allocated
// at load and never freed: each load and unload would lose it. The unload gives it back once
// nothing of the library can throw any more. Nothing to do with the shared run time.
inline void FreeRunTimePool() {
#ifdef VESPRA_OWN_CXX_RUNTIME
  __gnu_cxx::__freeres();
#endif
}

}  // namespace vespra::picker
