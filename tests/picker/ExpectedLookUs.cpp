/*
 * Holds the expected US texts, built on the first call and shared afterwards. Values are matched
 * to TExpectedLook's fields by position, so both must keep the same order.
 */
#include "ExpectedLook.h"

namespace vespra::test {

const TExpectedLook& ExpectedLook() {
  static const TExpectedLook look{
      "us",
      "&Close", "Today", "About...",
      "Closes calendar and returns date", "Resets date on today", "Shows usual informations",
      "+/- = next/previous day",
      "Next month", "Next Year", "Previous month", "Previous year",
      {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
      "Invalid argument to date encode.",
      "V 1.0 US",
      "About... Vespra",
  };
  return look;
}

}  // namespace vespra::test
