/*
 * Collects the thread's usable windows into a list and disables them, then enables that same list
 * before hiding the dialog.
 */
#include "platform/display/win32/ModalHold.h"

namespace vespra::display {
namespace {

struct TCollect {
  HWND Dialog;
  std::vector<HWND>* Out;
};

BOOL CALLBACK CollectEnabled(HWND window, LPARAM data) {
  auto* collect = reinterpret_cast<TCollect*>(data);
  // A window already disabled is left out, so releasing a nested dialog does not enable what an
  // outer one holds.
  if (window != collect->Dialog && IsWindowVisible(window) && IsWindowEnabled(window))
    collect->Out->push_back(window);
  return TRUE;
}

}  // namespace

void TModalHold::Take(HWND dialog) {
  // Collecting again while held would miss the windows already disabled, and the cleared list
  // could no longer enable them.
  if (Held_) return;
  Held_ = true;
  PreviouslyActive_ = GetActiveWindow();
  Disabled_.clear();
  TCollect collect{dialog, &Disabled_};
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&collect));
  for (HWND w : Disabled_) EnableWindow(w, FALSE);
}

void TModalHold::ReleaseAndHide(HWND dialog) {
  // Dialogs that are not modal come here too, through Hide.
  if (!Held_) {
    ShowWindow(dialog, SW_HIDE);
    return;
  }
  Held_ = false;
  // Asked before hiding, which itself moves the activation.
  const bool wasActive = GetActiveWindow() == dialog;
  // Enabled before the dialog goes, so that Windows can hand the activation to one of them.
  for (HWND w : Disabled_)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  Disabled_.clear();
  ShowWindow(dialog, SW_HIDE);
  if (wasActive && PreviouslyActive_ && PreviouslyActive_ != dialog && IsWindow(PreviouslyActive_) &&
      IsWindowVisible(PreviouslyActive_))
    SetActiveWindow(PreviouslyActive_);
  PreviouslyActive_ = nullptr;
}

}  // namespace vespra::display
