#pragma once
// A form that lives for one call: the message box, a run of the about dialog, a CALEND's picker.
// It is made owned by its owner (the application object, as every form is) and destroyed through
// that owner when this object goes, also when the call ends in a failure. The owner stays the one
// owner; this object only says when its form goes.
#include <utility>

#include "platform/vcl/TComponent.h"

namespace vespra::vcl {

template <class F>
class TScopedForm {
 public:
  // Makes the form: F's constructor gets `owner` and then `args`.
  template <class... A>
  explicit TScopedForm(TComponent& owner, A&&... args)
      : Owner_(owner), Form_(owner.Create<F>(std::forward<A>(args)...)) {}
  ~TScopedForm() { Owner_.DestroyComponent(*Form_); }
  TScopedForm(const TScopedForm&) = delete;
  TScopedForm& operator=(const TScopedForm&) = delete;

  F& operator*() const { return *Form_; }
  F* operator->() const { return Form_; }

 private:
  TComponent& Owner_;
  F* Form_;
};

}  // namespace vespra::vcl
