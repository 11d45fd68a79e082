#pragma once
// What the class library and the dialogs read of the outside world: the platform texts, the date
// settings, today's date and the machine the about dialog describes. Whoever builds the
// application object owns this record and the services it names, and keeps them as long as the
// application lives: the library's load with the real ones, a test with its fakes. The
// application object hands the record to every part that asks (Application->Services()).
#include "picker/datetext/DateSettings.h"
#include "platform/win/Clock.h"
#include "platform/win/StringTable.h"
#include "platform/win/SystemInfo.h"

namespace vespra::vcl {

struct TServices {
  // The edition's string table: button-kind captions, month and weekday names, messages.
  const win::IStringTable& Strings;
  // The date layouts and names, read once when the record is made; the owner may replace them.
  datetext::TDateSettings DateSettings;
  // Today's date, for the Today button, the grid's mark and texts that give no year.
  const win::IClock& Clock;
  // The machine the about dialog describes; asked afresh on every run of it.
  const win::ISystemInfo& Machine;
};

}  // namespace vespra::vcl
