/*
 * Sorts a status report by the first word of its first line, keeping further text only for a
 * missing display or an unknown line.
 */
#include "cli/CallStatus.h"

namespace vespra::cli {

TCallStatus ParseCallStatus(std::string_view written) {
  if (written.empty()) return {};
  std::string_view line = written.substr(0, written.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  const std::string_view word = line.substr(0, line.find(' '));
  // Without a space the word is the whole line, and substr one past its end would throw.
  std::string_view rest = word.size() < line.size() ? line.substr(word.size() + 1) : std::string_view{};
  using K = TCallStatus::TKind;
  if (word == "closed") return {K::Closed, {}};
  if (word == "quit") return {K::Quit, {}};
  if (word == "refused") return {K::Refused, {}};
  if (word == "nodisplay") return {K::NoDisplay, std::string(rest)};
  return {K::Unknown, std::string(line)};
}

}  // namespace vespra::cli
