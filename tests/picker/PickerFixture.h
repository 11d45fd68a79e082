#pragma once
// A date-picker dialog on a headless application object built by the library's own wiring: the
// edition's whole string table, its layouts and the shared pictures, date settings of the test's
// choosing, a fixed today, a fake machine for the about dialog, and the PickRequest of a call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "picker/PickRequest.h"
#include "picker/TForm1.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {

class PickerFixture : public ::testing::Test {
 protected:
  PickerFixture();

  // Settings from [intl] lines; the defaults when empty. Call before Open.
  void UseSettings(const std::string& intl);
  // A new application object whose display has this scale. Call before Open.
  void UseScale(gfx::TScale scale);
  // Stores the request and builds the dialog (its creation handler runs).
  picker::TForm1& Open(const std::string& text, std::uint16_t weekStart = 0,
                       std::uint16_t autoClose = 0);
  // Destroys the dialog through its owner, as a call does when it ends.
  void DestroyForm();
  // Appends script steps and runs the dialog until it closes or the script runs out.
  void Run(const std::string& script);

  // Client coordinates of a grid cell's centre, and of the controls.
  static std::string Cell(int column, int row);
  static std::string Centre(const vcl::TControl& control);

  std::string BufferText() const { return std::string(Buffer_); }

  std::unique_ptr<THeadlessApp> App_;
  picker::TPickRequest Request_;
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
