/*
 * Turns a call's outcome into its status text, without the newline.
 */
#include "picker/StatusLine.h"

namespace vespra::picker {

std::string StatusLineText(TCallOutcome outcome, std::string_view reason) {
  switch (outcome) {
    case TCallOutcome::Closed: return "closed";
    case TCallOutcome::Quit: return "quit";
    case TCallOutcome::Refused: return "refused";
    case TCallOutcome::NoDisplay: break;
  }
  std::string line = reason.empty() ? "nodisplay" : "nodisplay ";
  // Line breaks become spaces, so "a\nb" gives "nodisplay a b" and stays one line.
  for (char c : reason) line += (c == '\n' || c == '\r') ? ' ' : c;
  return line;
}

}  // namespace vespra::picker
