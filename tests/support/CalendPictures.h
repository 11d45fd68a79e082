#pragma once
// The dialog's pictures as a call shows them, which the Linux and the Windows tests compare with
// the same reference files (tests/picker/ref/): on a date that is never today, so that no mark
// of today's cell stands in them, in each edition.
namespace vespra::test {

struct TCalendPicture {
  const char* Edition;    // "US", "FR"
  int Week;               // CALEND's WeekStart
  const char* Reference;  // the file in tests/picker/ref/
};

inline constexpr const char* kCalendPictureDate = "12/25/97";
inline constexpr TCalendPicture kCalendPictures[] = {
    {"US", 0, "calend_us_week0.png"},
    {"FR", 1, "calend_fr_week1.png"},
};

}  // namespace vespra::test
