#pragma once
// Xlib, opened when the X11 backend is first chosen rather than linked: a headless run, or a host
// that never shows a dialog on X11, never maps it. The functions the backend calls are one table,
// bound once; Xlib stays loaded for the rest of the process once opened, since it keeps caches it
// never frees (atoms, resource quarks, locale data) that a second load would only build again.
//
// Only the backend's own sources include this header: Xlib's macros (Expose, FocusIn, None, Bool
// ...) must not reach the rest of the library.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <string>

namespace vespra::display {

// Every Xlib function the backend calls, by its name without the leading X.
// clang-format off
#define VESPRA_XLIB_FUNCTIONS(F)                                                                \
  F(AllocColor) F(AllocSizeHints) F(ChangeProperty) F(CheckTypedWindowEvent) F(ClearArea)       \
  F(CloseDisplay) F(ConvertSelection) F(CreateGC) F(CreateImage) F(CreatePixmap)                \
  F(CreateWindow) F(DeleteProperty) F(DestroyWindow) F(EventsQueued) F(Flush) F(Free)           \
  F(FreeColors) F(FreeGC) F(FreePixmap) F(GetSelectionOwner) F(GetWindowProperty)               \
  F(InternAtoms) F(KeysymToString) F(LookupKeysym) F(LookupString) F(MapRaised)                 \
  F(MoveResizeWindow) F(MoveWindow) F(NextEvent) F(OpenDisplay) F(PeekEvent) F(Pending)         \
  F(PutImage) F(RaiseWindow) F(RefreshKeyboardMapping) F(ResourceManagerString) F(SelectInput)  \
  F(SendEvent) F(SetClassHint) F(SetIOErrorExitHandler) F(SetIOErrorHandler) F(SetInputFocus)   \
  F(SetSelectionOwner) F(SetTransientForHint) F(SetWMHints) F(SetWMNormalHints)                 \
  F(SetWindowBackgroundPixmap) F(Sync) F(TranslateCoordinates) F(UnmapWindow) F(WithdrawWindow)
// clang-format on

struct TXlib {
#define VESPRA_XLIB_MEMBER(name) decltype(&::X##name) name = nullptr;
  VESPRA_XLIB_FUNCTIONS(VESPRA_XLIB_MEMBER)
#undef VESPRA_XLIB_MEMBER
  // One of the hooks for extensions, declared by hand: their header (Xlibint.h) defines macros
  // such as Data that no other code can live beside.
  using TWireToError = Bool (*)(Display*, XErrorEvent*, xError*);
  TWireToError (*ESetWireToError)(Display*, int, TWireToError) = nullptr;
};

// The table, loaded and bound on the first call; null and a one-line reason in `error` when Xlib
// is not installed or lacks one of the functions.
const TXlib* LoadXlib(std::string& error);

}  // namespace vespra::display
