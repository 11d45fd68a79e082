#pragma once
// Today's date from the machine's local clock (GetLocalTime).
#include "platform/win/Clock.h"

namespace vespra::win {

class TWin32Clock final : public IClock {
 public:
  TLocalDate LocalDate() const override;
};

}  // namespace vespra::win
