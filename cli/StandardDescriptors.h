#pragma once
// Descriptors 0, 1 and 2 are the standard ones, whatever the command opens later. A command
// started with one of them closed would otherwise get it back from its first open or pipe, and
// the library's lines on standard error would land in that file or pipe.
namespace vespra::cli {

enum class TStandardOutput { Open, WasClosed };

struct TStandardDescriptors {
  bool Usable = true;  // false when /dev/null itself could not be opened
  TStandardOutput Output = TStandardOutput::Open;
};

// Opens /dev/null on each of descriptors 0 to 2 that is closed. Run before anything else opens a
// file. A closed standard output is remembered, so that a date written there is reported as
// lost rather than thrown away in /dev/null as a success.
TStandardDescriptors OpenStandardDescriptors();

}  // namespace vespra::cli
