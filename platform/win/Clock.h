#pragma once
// The local date of the machine, as the DOS get-date service gave it. The date text reads today's
// date from here, and the current year when a date text gives no year; tests put a fixed date in.
#include <cstdint>

namespace vespra::win {

struct TLocalDate {
  std::uint16_t Year = 0;
  std::uint16_t Month = 0;  // 1 to 12
  std::uint16_t Day = 0;    // 1 to 31
  friend constexpr bool operator==(const TLocalDate&, const TLocalDate&) = default;
};

class IClock {
 public:
  virtual ~IClock() = default;
  // Today's local year, month and day, read at the moment of the call.
  virtual TLocalDate LocalDate() const = 0;
};

// The machine's clock in its local time zone (localtime_r of the current time). A time that has
// no local date, or whose year does not fit, gives year 0.
class TSystemClock final : public IClock {
 public:
  TLocalDate LocalDate() const override;
};

// A clock that always gives the date it was set to.
class TFixedClock final : public IClock {
 public:
  constexpr explicit TFixedClock(TLocalDate date) : Date_(date) {}
  TLocalDate LocalDate() const override { return Date_; }
  void SetDate(TLocalDate date) { Date_ = date; }

 private:
  TLocalDate Date_;
};

}  // namespace vespra::win
