#pragma once
// A date-picker dialog on a headless application object: the edition's whole string table, its
// layouts and the shared pictures, date settings of the test's choosing, a fixed today, a fake
// machine for the about dialog, and the PickRequest of a call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "picker/TForm1.h"
#include "platform/win/Clock.h"
#include "platform/win/SystemInfo.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {

// Today for every picker test: Monday 22 December 1997.
inline constexpr win::TLocalDate kToday{1997, 12, 22};

class TFakeMachine final : public win::ISystemInfo {
 public:
  std::uint32_t Version() const override { return win::MakeVersionWord(3, 10, 6, 22); }
  std::uint32_t WinFlags() const override { return win::wf::Cpu486 | win::wf::Fpu; }
  std::uint64_t FreeMemory() const override { return 16u << 20; }
  std::uint16_t FreeResources() const override { return 75; }
  std::int64_t FreeDisk() const override { return std::int64_t(200) << 20; }
};

class PickerFixture : public ::testing::Test {
 protected:
  PickerFixture();
  ~PickerFixture() override;

  // Settings from [intl] lines; the defaults when empty. Call before Open.
  void UseSettings(const std::string& intl);
  // Stores the request and builds the dialog (its creation handler runs).
  picker::TForm1& Open(const std::string& text, std::uint16_t weekStart = 0,
                       std::uint16_t autoClose = 0);
  // Appends script steps and runs the dialog until it closes or the script runs out.
  void Run(const std::string& script);

  // Client coordinates of a grid cell's centre, and of the controls.
  static std::string Cell(int column, int row);
  static std::string Centre(const vcl::TControl& control);

  std::string BufferText() const { return std::string(Buffer_); }

  std::unique_ptr<THeadlessApp> App_;
  win::TFixedClock Clock_{kToday};
  TFakeMachine Machine_;
  picker::TForm1* Form_ = nullptr;
  char Buffer_[256] = {};
};

// Records the grid's events in order: "click <date>" with the date when OnClick fires (still the
// old one) and "change <date>" with the new date when OnChange fires, dates as m/d/yyyy.
class TGridSpy {
 public:
  explicit TGridSpy(picker::TForm1& form);
  std::vector<std::string> Events;
};

}  // namespace vespra::test
