/*
 * Carries texts between the terminal's character set and code page 1252, with UTF-8 as the step
 * between. Towards the library the conversion is strict and anything inexact is refused; towards
 * the terminal it always yields a text. A terminal taken as UTF-8 skips iconv both ways.
 */
#include "cli/TerminalText.h"

#include <cerrno>
#include <iconv.h>

#include "cli/TerminalCodeset.h"
#include "platform/win/CodePage.h"

namespace vespra::cli {
namespace {

// Converts with iconv; nullopt when a byte sequence cannot be converted and `lossy` is false.
// With `lossy`, whatever cannot be converted becomes "?".
std::optional<std::string> Convert(std::string_view text, const char* from, const char* to,
                                   bool lossy) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char buffer[256];
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (r != static_cast<std::size_t>(-1)) continue;
    // The buffer is full, not the input bad: iconv has moved `in` past what it converted, so the
    // next round goes on from there with an empty buffer.
    if (errno == E2BIG) continue;
    if (!lossy) {
      ok = false;
      break;
    }
    // EILSEQ or EINVAL: skip one byte of the input and mark the gap.
    out += '?';
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

TTerminalText::TTerminalText(std::string codeset)
    : Codeset_(std::move(codeset)) {
  const std::string n = NormalisedCodeset(Codeset_);
  // The names are compared as normalised, so "ANSI_X3.4-1968" is looked for as "ANSIX3.41968". An
  // empty name counts as UTF-8 too.
  Utf8_ = n.empty() || n == "UTF8" || n == "ANSIX3.41968" || n == "ASCII" || n == "USASCII";
}

std::optional<std::string> TTerminalText::ToLibrary(std::string_view text, std::string* error) const {
  std::string utf8;
  if (Utf8_) {
    if (!win::IsValidUtf8(text)) {
      if (error) *error = "is not valid UTF-8 text";
      return std::nullopt;
    }
    utf8 = std::string(text);
  } else if (auto converted = Convert(text, Codeset_.c_str(), "UTF-8", false)) {
    utf8 = std::move(*converted);
  } else {
    if (error) *error = "is not valid " + Codeset_ + " text";
    return std::nullopt;
  }
  bool exact = false;
  std::string out = win::Utf8ToCp1252(utf8, &exact);
  if (!exact) {
    if (error) *error = "holds a character that the date picker cannot show (it uses code page 1252)";
    return std::nullopt;
  }
  return out;
}

std::string TTerminalText::FromLibrary(std::string_view text) const {
  std::string utf8 = win::Cp1252ToUtf8(text);
  if (Utf8_) return utf8;
  // With this suffix iconv may put a similar character in place of one the set lacks; "?" is left
  // for what still fails.
  const std::string target = Codeset_ + "//TRANSLIT";
  // A lossy conversion fails only when iconv cannot be opened for this set; the text then goes out
  // as UTF-8.
  if (auto converted = Convert(utf8, "UTF-8", target.c_str(), true)) return *converted;
  return utf8;
}

}  // namespace vespra::cli
