#pragma once
// The event types of the class library. Handlers are plain std::function slots: a form binds its
// published methods into them when its stored layout is read, and code may assign them directly.
#include <cstdint>
#include <functional>

#include "platform/display/Display.h"
#include "platform/vcl/TObject.h"

namespace vespra::vcl {

// Modifier keys held during an event: the display's ssShift, ssCtrl and ssAlt bits.
using TShiftState = unsigned;
using display::ssAlt;
using display::ssCtrl;
using display::ssShift;
// Set on the second press of a double-click (mouse events only).
constexpr unsigned ssDouble = 1u << 3;

using TMouseButton = display::TMouseButton;

// What the close handler may make of a close: caHide (the default) hides the form, caNone keeps
// it open. caFree and caMinimize are accepted and behave as caHide: forms are destroyed by their
// owner, and dialogs have no minimise box.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// The result of a modal run. Any non-zero value ends the run.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                       mrIgnore = 5, mrYes = 6, mrNo = 7;

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key is the typed character (code page 1252); a handler that sets it to 0 swallows it.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
// Key is a virtual key (display::vk); a handler that sets it to 0 stops its further handling.
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
// X and Y are in the control's own client coordinates.
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// How the keyboard focus reached a control: edit boxes select their whole text unless the mouse
// brought the focus (a click places the caret instead).
enum class TFocusCause { Keyboard, Mouse, Code, Opening };

}  // namespace vespra::vcl
