#pragma once
// What a modal dialog does to the rest of its thread while it is shown, as the platform's modal
// runs do: the thread's other top-level windows that are visible and enabled are disabled, and
// afterwards enabled again, with the activation given back to the window that had it.
#include <vector>

#include "platform/win/win32/WinApi.h"

namespace vespra::display {

class TModalHold {
 public:
  // Disables the thread's other windows; the window active now is remembered.
  void Take(HWND dialog);
  // Enables what Take disabled (those windows that still exist) and hides the dialog; if the
  // dialog was the active window, the one remembered is activated again.
  void ReleaseAndHide(HWND dialog);
  bool Held() const { return Held_; }

 private:
  std::vector<HWND> Disabled_;
  HWND PreviouslyActive_ = nullptr;
  bool Held_ = false;
};

}  // namespace vespra::display
