#include "cli/SettingsWithLayout.h"

#include "picker/datetext/DateSettings.h"
#include "platform/win/CodePage.h"

namespace vespra::cli {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string DateLayoutProblem(std::string_view layout) {
  if (layout.empty()) return "needs a layout, such as yyyy-mm-dd";
  for (unsigned char c : layout)
    if (c < 0x20 || c == 0x7F) return "holds a control character";
  constexpr std::size_t kCapacity = datetext::TDateSettings::kShortLayoutCapacity;
  if (layout.size() > kCapacity)
    return "is " + std::to_string(layout.size()) + " characters long; a short-date layout holds at most " +
           std::to_string(kCapacity) + " (yyy writes the whole year as yyyy does)";
  return {};
}

std::optional<char> LayoutSeparator(std::string_view layout) {
  unsigned char quote = 0;
  for (unsigned char c : layout) {
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    // Letters, digits, blanks and characters beyond ASCII are what a layout writes, not what
    // separates its numbers.
    if (IsLetter(c) || (c >= '0' && c <= '9') || c <= ' ' || c > '~') continue;
    if (c == '/' || c == ':') return std::nullopt;
    return static_cast<char>(c);
  }
  return std::nullopt;
}

std::string SettingsWithLayout(std::string_view userText, std::string_view layout) {
  const bool utf8 = win::IsValidUtf8(userText);
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // The mark may only open the file; ahead of our lines it would make the user's first line
  // unreadable.
  if (utf8 && userText.starts_with(kBom)) userText.remove_prefix(kBom.size());
  const auto encoded = [&](std::string_view text) {
    return utf8 ? win::Cp1252ToUtf8(text) : std::string(text);
  };
  // Quoted, so that blanks at either end of the layout are kept.
  std::string text = "[intl]\nsShortDate=\"" + encoded(layout) + "\"\n";
  if (const std::optional<char> separator = LayoutSeparator(layout))
    text += "sDate=\"" + encoded(std::string_view(&*separator, 1)) + "\"\n";
  // Keys the user's file has before its first section are ignored there; a section of no meaning
  // keeps them out of ours.
  text += "[vespra-user-settings]\n";
  text += userText;
  return text;
}

}  // namespace vespra::cli
