#pragma once
// --date as the command hands it to CALEND. The dialog reads a date in the short-date layout
// and starts on today for anything else; scripts also have ISO dates at hand (date +%F), which
// the dialog's reader does not take, so the command turns those into the layout's numbers.
#include <string>
#include <string_view>

#include "picker/datetext/DateSettings.h"
#include "platform/win/Clock.h"

namespace vespra::cli {

struct TDateArgument {
  std::string Text;     // what CALEND is given (code page 1252)
  std::string Warning;  // empty, or one line (code page 1252) saying the dialog starts on today
};

// `text` (code page 1252) as the dialog will read it with `settings` and `clock`, the ones the
// library loads. A text the layout reads is given as it stands; otherwise a strict ISO 8601
// date (YYYY-MM-DD) is given in the layout's field order and separator; anything else is given
// as it stands, and the dialog starts on today, with a warning that names the layout. An empty
// text means today and warns of nothing.
TDateArgument ReadDateArgument(std::string_view text, const datetext::TDateSettings& settings,
                               const win::IClock& clock);

}  // namespace vespra::cli
