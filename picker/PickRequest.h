#pragma once
// The one record of the current CALEND call: the caller's buffer and the two flags, as the call
// passed them. The library keeps one from load to unload (zero at load); CALEND fills it before it
// builds the dialog, and hands it to the dialog's constructor, which reads it while the dialog is
// built, when a day is picked or Enter is pressed, and when it closes. It keeps the last call's
// values until the next call.
#include <cstdint>

namespace vespra::picker {

struct TPickRequest {
  // The caller's NUL-terminated buffer of at least 256 bytes (code page 1252 text).
  char* DateText = nullptr;
  // The low byte is the grid's first weekday (0 = Sunday); the whole value shows in the comment
  // line of the about dialog.
  std::uint16_t WeekStart = 0;
  // Any value but 0 is true: a pick in the grid or Enter in the date box closes the dialog.
  std::uint16_t AutoClose = 0;

  bool AutoCloseOn() const { return AutoClose != 0; }
  std::uint8_t FirstWeekday() const { return std::uint8_t(WeekStart & 0xFF); }
};

}  // namespace vespra::picker
