#pragma once
// A library opened by name when it is first needed rather than linked: the font engine, fontconfig
// and libpng serve only sizes that are not embedded, families that are not found directly and
// pictures written to files, so a dialog that needs none of them never loads them.
// A library once opened stays loaded for the life of the process: what it keeps (fontconfig's
// configuration, FreeType's faces) lives in it, and a host may use it too.
#include <type_traits>

namespace vespra::gfx::detail {

class TSharedLibrary {
 public:
  // Opens the library by its soname; Complete() is false when it is not installed.
  explicit TSharedLibrary(const char* soname);

  // Sets `function` to the library's function of that name; a missing one leaves it null and
  // makes the binding incomplete.
  template <class F>
  void Bind(F& function, const char* name) {
    static_assert(std::is_pointer_v<F>);
    function = reinterpret_cast<F>(Symbol(name));
    Complete_ = Complete_ && function != nullptr;
  }

  // Whether the library opened and every function bound so far was found.
  bool Complete() const { return Complete_; }

 private:
  void* Symbol(const char* name) const;

  void* Handle_ = nullptr;
  bool Complete_ = false;
};

}  // namespace vespra::gfx::detail
