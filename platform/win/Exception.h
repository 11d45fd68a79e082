#pragma once
// The run time's failures. Every failure the library raises is an Exception; a date text that
// cannot be read, or a date outside the calendar, is an EConvertError. Messages are code page
// 1252 text of at most 255 characters.
#include <stdexcept>
#include <string>

#include "platform/win/ShortString.h"

namespace vespra::win {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(ToShortString(message)) {}
  std::string Message() const { return what(); }
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vespra::win
