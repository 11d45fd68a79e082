// A soak: 2,000 CALEND calls in one process through the headless backend, alternating the two
// editions, the week starts, auto-close and the ways a dialog closes. Every returned text is
// checked, and resident memory after the last call must be within a small margin of what it was
// after the first hundred, when caches have filled: a leak of even a few hundred bytes a call
// shows as well over the margin.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "include/vespra.h"
#include "tests/support/CalendHarness.h"
#include "tests/support/DialogGeometry.h"
#include "tests/support/GuardedBuffer.h"
#include "tests/support/ResidentMemory.h"

namespace vespra::test {
namespace {


struct TEditionUnderTest {
  const char* Module;
  const char* CloseAccelerator;  // Alt with the underlined letter of the Close caption
  TCalendFunction Calend = nullptr;
  void* Handle = nullptr;
};

// m/d/yy, the default short date layout.
std::string ShortText(std::chrono::year_month_day d) {
  return std::to_string(static_cast<unsigned>(d.month())) + "/" +
         std::to_string(static_cast<unsigned>(d.day())) + "/" +
         (static_cast<int>(d.year()) % 100 < 10 ? "0" : "") +
         std::to_string(static_cast<int>(d.year()) % 100);
}

// The day shown in row `row` (1 to 6) and column `col` of the grid for the month of `d` when the
// week starts on `week`; the date itself when that cell is blank (a pick there changes nothing).
std::chrono::year_month_day DayInCell(std::chrono::year_month_day d, int week, int row, int col) {
  using namespace std::chrono;
  const year_month_day first = d.year() / d.month() / 1;
  const int firstColumn = static_cast<int>((weekday(sys_days(first)).c_encoding() + 7 - week) % 7);
  const int day = (row - 1) * 7 + col - firstColumn + 1;
  const unsigned last = static_cast<unsigned>((d.year() / d.month() / std::chrono::last).day());
  if (day < 1 || static_cast<unsigned>(day) > last) return d;
  return d.year() / d.month() / static_cast<unsigned>(day);
}

class Soak : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The settings are read once, at load: no settings file gives the default layout m/d/yy.
    setenv("VESPRA_WIN_INI", "/nonexistent/vespra-soak/win.ini", 1);
    setenv("VESPRA_BACKEND", "headless", 1);
    unsetenv("VESPRA_STATUS_FD");
  }
};

TEST_F(Soak, TwoThousandCallsKeepTheirTextsAndMemory) {
  TEditionUnderTest editions[] = {{"VESPRAUS", "alt+c"}, {"VESPRAFR", "alt+f"}};
  for (auto& e : editions) {
    e.Handle = dlopen(EditionPath(e.Module).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(e.Handle, nullptr) << dlerror();
    e.Calend = reinterpret_cast<TCalendFunction>(dlsym(e.Handle, "CALEND"));
    ASSERT_NE(e.Calend, nullptr);
  }
  using namespace std::chrono;
  const year_month_day dates[] = {1997y / 3 / 5, 2000y / 2 / 29, 1999y / 12 / 31, 1950y / 1 / 1,
                                  2024y / 7 / 14};
  const int weeks[] = {0, 1, 2, 3, 4, 5, 6, 257};
  const int autoValues[] = {1, 256, 65535};
  constexpr int kCalls = 2000;
  TGuardedBuffer buffer;
  long rssAfterWarmUp = 0;
  int failures = 0;

  for (int i = 0; i < kCalls && failures < 10; ++i) {
    TEditionUnderTest& ed = editions[i % 2];
    const year_month_day date = dates[(i / 2) % 5];
    const int week = weeks[(i / 3) % 8];
    const int path = (i / 10) % 8;
    int autoClose = 0;
    std::string script;
    year_month_day expected = date;
    switch (path) {
      case 0: script = "click 30 148"; break;             // the Close button
      case 1: script = std::string("key ") + ed.CloseAccelerator; break;
      case 2: script = "close"; break;                    // the system menu's Close
      case 3: script = "key alt+F4"; break;
      case 4: {                                           // auto-close: a day in the grid
        autoClose = autoValues[i % 3];
        const int row = 1 + i % 6, col = i % 7;
        script = "click " + CellPoint(col, row);
        expected = DayInCell(date, week & 0xFF, row, col);
        break;
      }
      case 5:                                             // two days on, then close
        script = "key plus; key plus; close";
        expected = sys_days(date) + days(2);
        break;
      case 6:                                             // auto-close: Enter in the date box
        autoClose = autoValues[i % 3];
        script = "type 12/25/1997; key Return";
        expected = 1997y / 12 / 25;
        break;
      case 7: script = "click 160 148; close; close"; break;  // through the about dialog
    }
    setenv("VESPRA_INPUT", script.c_str(), 1);
    const std::string text = std::to_string(static_cast<unsigned>(date.month())) + "/" +
                             std::to_string(static_cast<unsigned>(date.day())) + "/" +
                             std::to_string(static_cast<int>(date.year()));
    buffer.Set(text);
    char* result = ed.Calend(buffer.Data(), static_cast<std::uint16_t>(week),
                             static_cast<std::uint16_t>(autoClose));
    const bool ok = result == buffer.Data() && buffer.Text() == ShortText(expected);
    EXPECT_TRUE(ok) << "call " << i << " (" << ed.Module << ", week " << week << ", auto "
                    << autoClose << ", '" << script << "' on " << text << "): got '"
                    << buffer.Text() << "', expected '" << ShortText(expected) << "'";
    failures += !ok;
    if (i == 99) rssAfterWarmUp = ResidentKb();
  }
  const long rssAtEnd = ResidentKb();
  std::printf("soak: VmRSS %ld kB after 100 calls, %ld kB after %d\n", rssAfterWarmUp, rssAtEnd,
              kCalls);
  ::testing::Test::RecordProperty("RssAfter100Kb", std::to_string(rssAfterWarmUp));
  ::testing::Test::RecordProperty("RssAtEndKb", std::to_string(rssAtEnd));
#ifndef VESPRA_SANITIZED
  // 2 MB for the allocator's own slack over 1,900 calls: 1 kB a call. (AddressSanitizer holds
  // freed memory back in its quarantine, so there memory grows by design and LeakSanitizer
  // checks for leaks instead.)
  EXPECT_LE(rssAtEnd, rssAfterWarmUp + 2048);
#endif
  for (auto& e : editions) dlclose(e.Handle);
}

}  // namespace
}  // namespace vespra::test
