// The headless input script: splitting it into steps and reading each step.
#include "platform/display/headless/Script.h"

#include <charconv>
#include <limits>

#include "platform/display/Display.h"
#include "platform/display/KeyNames.h"
#include "platform/win/CodePage.h"
#include "platform/win/Excerpt.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/Trim.h"

namespace vespra::display {
namespace {

using win::kBlanks;
using win::Trim;

// Steps are separated by ";" or newlines. A backslash keeps the next ";" or backslash as it
// stands, so that "type" can type a semicolon.
std::vector<std::string> SplitSteps(std::string_view script) {
  std::vector<std::string> steps;
  std::string current;
  auto finish = [&] {
    const std::string_view step = Trim(current);
    if (!step.empty() && step[0] != '#') steps.emplace_back(step);
    current.clear();
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '\\' && i + 1 < script.size() && (script[i + 1] == ';' || script[i + 1] == '\\')) {
      current += script[++i];
    } else if (c == ';' || c == '\n') {
      finish();
    } else {
      current += c;
    }
  }
  finish();
  return steps;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  while (true) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) break;
    s.remove_prefix(first);
    const auto end = s.find_first_of(kBlanks);
    words.push_back(s.substr(0, end));
    if (end == std::string_view::npos) break;
    s.remove_prefix(end);
  }
  return words;
}

// A piece of the script quoted in a message, cut as every echoed value is: a step may be a
// megabyte of text.
std::string Quote(std::string_view text) {
  constexpr std::size_t kMost = 60;
  // Appended piece by piece: GCC 12's optimiser misreads "'" + std::string(...) as an
  // overlapping copy (-Wrestrict) in release builds.
  std::string quoted = "'";
  quoted += win::Excerpt(text, kMost);
  quoted += "'";
  return quoted;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// One chord, e.g. "ctrl+shift+Home"; modifiers first, the key last.
bool ParseChord(std::string_view chord, TScriptStep& step, std::string& why) {
  unsigned shift = 0;
  while (true) {
    const auto plus = chord.find('+');
    // "plus" and "KP_Add" are keys; a "+" ends a modifier only when something follows it.
    if (plus == std::string_view::npos || plus + 1 == chord.size()) break;
    const std::string_view mod = chord.substr(0, plus);
    if (mod == "shift") shift |= ssShift;
    else if (mod == "ctrl" || mod == "control") shift |= ssCtrl;
    else if (mod == "alt") shift |= ssAlt;
    else {
      why = "unknown modifier " + Quote(mod);
      return false;
    }
    chord.remove_prefix(plus + 1);
  }
  if (chord.empty() || chord.back() == '+') {
    why = Quote(chord) + " names no key";
    return false;
  }
  const auto key = FindKeyName(chord);
  if (!key) {
    why = "unknown key " + Quote(chord);
    return false;
  }
  // What the US keyboard types at its shift level ("A", "exclam", "plus") comes with Shift, as
  // xdotool sends it.
  shift |= key->Shift;
  step.Kind = TScriptStep::TKind::Key;
  step.Key = key->Key;
  step.Shift = shift;
  step.Char = ChordChar(*key, shift);
  return true;
}

// Reads one step into `out` (a "key" step may hold several chords); false with the reason.
bool ParseStep(std::string_view text, std::vector<TScriptStep>& out, std::string& why) {
  const auto words = Words(text);
  const std::string_view verb = words[0];
  const std::string_view rest = Trim(text.substr(verb.size()));
  const std::size_t args = words.size() - 1;
  using K = TScriptStep::TKind;
  TScriptStep step{};

  struct TMouseVerb {
    std::string_view Name;
    K Kind;
  };
  static constexpr TMouseVerb kMouse[] = {{"click", K::Click},  {"dblclick", K::DblClick},
                                          {"press", K::Press},  {"move", K::Move},
                                          {"release", K::Release}};
  for (const TMouseVerb& m : kMouse) {
    if (verb != m.Name) continue;
    if (args != 2) {
      why = std::string(verb) + " needs X and Y";
      return false;
    }
    for (std::size_t i = 1; i <= 2; ++i) {
      int& coordinate = i == 1 ? step.X : step.Y;
      if (!ParseNumber(words[i], coordinate)) {
        why = Quote(words[i]) + " is not a whole number";
        return false;
      }
    }
    step.Kind = m.Kind;
    out.push_back(step);
    return true;
  }

  if (verb == "type") {
    if (rest.empty()) {
      why = "type needs text";
      return false;
    }
    if (!win::IsValidUtf8(rest)) {
      why = "the text is not valid UTF-8";
      return false;
    }
    bool exact = true;
    step.Text = win::Utf8ToCp1252(rest, &exact);
    if (!exact) {
      why = "the text has a character that code page 1252 lacks";
      return false;
    }
    step.Kind = K::Type;
    out.push_back(step);
    return true;
  }
  if (verb == "key") {
    if (args == 0) {
      why = "key needs a key name";
      return false;
    }
    // Several chords in one step, as xdotool takes them: "key Tab Tab Return".
    for (std::size_t i = 1; i <= args; ++i) {
      TScriptStep chord{};
      if (!ParseChord(words[i], chord, why)) return false;
      out.push_back(chord);
    }
    return true;
  }
  if (verb == "close") {
    if (args != 0) {
      why = "close takes no arguments";
      return false;
    }
    step.Kind = K::Close;
    out.push_back(step);
    return true;
  }
  if (verb == "wait") {
    if (args != 1) {
      why = "wait needs a number of milliseconds";
      return false;
    }
    if (!ParseNumber(words[1], step.Ms)) {
      why = Quote(words[1]) + " is not a number of milliseconds";
      return false;
    }
    step.Kind = K::Wait;
    out.push_back(step);
    return true;
  }
  if (verb == "shot" || verb == "screen") {
    if (rest.empty()) {
      why = std::string(verb) + " needs a file name";
      return false;
    }
    // A picture goes only where nothing stands or a regular file does: a FIFO or a device
    // named here is an error before anything runs (and checked again when the step runs).
    if (const std::string problem = win::WhyNotReplaceable(std::string(rest)); !problem.empty()) {
      why = "cannot write " + Quote(rest) + ": " + problem;
      return false;
    }
    step.Kind = verb == "shot" ? K::Shot : K::Screen;
    step.Text = std::string(rest);
    out.push_back(step);
    return true;
  }
  why = "unknown step " + Quote(verb);
  return false;
}

}  // namespace

std::optional<std::vector<TScriptStep>> ParseScript(std::string_view script, std::string* error) {
  std::vector<TScriptStep> steps;
  const auto texts = SplitSteps(script);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string why;
    if (!ParseStep(texts[i], steps, why)) {
      if (error) *error = "step " + std::to_string(i + 1) + " " + Quote(texts[i]) + ": " + why;
      return std::nullopt;
    }
  }
  if (error) error->clear();
  return steps;
}

}  // namespace vespra::display
