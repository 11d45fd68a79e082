#pragma once
// The table of CALEND's behaviour cases (CalendCases.txt, whose head says its form), as the Linux
// and the Windows tests read it. Each test target embeds the file as the resource CALENDCASES of
// the table VespraCalendCases (vespra_embed), so that no test looks for it at run time.
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/Resource.h"
#include "platform/win/Trim.h"
#include "tests/support/DialogGeometry.h"

std::span<const vespra::win::TResource> VespraCalendCases();

namespace vespra::test {

struct TCalendCase {
  std::string Group;
  std::vector<std::string> Editions;  // "US", "FR"
  std::string Name;
  std::vector<std::string> Settings;  // lines of the [intl] section
  std::string Text;                   // the buffer before the call (\xNN escapes)
  int Week = 0, Auto = 0;
  std::string Script;                 // the headless input, its names resolved
  std::string Buffer;                 // the buffer after the call; "TODAY" for today's date
  std::string Status;                 // "closed" or "quit"

  bool RunsOn(std::string_view edition) const {
    for (const std::string& e : Editions)
      if (e == edition) return true;
    return false;
  }
};

namespace calend_cases {

inline std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(win::Trim(text.substr(start, end - start)));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

inline int Number(const std::string& text, const std::string& where) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 0);
  if (text.empty() || *end) throw std::runtime_error(where + ": not a number: '" + text + "'");
  return int(value);
}

inline std::string Expand(std::string_view script, const std::string& where);

// The name at the start of `rest` resolved, and how many characters it took.
inline std::pair<std::string, std::size_t> ExpandName(std::string_view rest, const std::string& where) {
  // @cell(C,R) and @repeat(N,STEP) take what stands between their parentheses.
  for (std::string_view call : {std::string_view("@cell("), std::string_view("@repeat(")}) {
    if (rest.substr(0, call.size()) != call) continue;
    const std::size_t close = rest.find(')'), comma = rest.find(',');
    if (close == std::string_view::npos || comma > close)
      throw std::runtime_error(where + ": " + std::string(call) + " needs two arguments");
    const int first = Number(std::string(win::Trim(rest.substr(call.size(), comma - call.size()))), where);
    const std::string_view second = win::Trim(rest.substr(comma + 1, close - comma - 1));
    if (call == "@cell(") return {CellPoint(first, Number(std::string(second), where)), close + 1};
    const std::string step = Expand(second, where);
    std::string steps;
    for (int n = first; n > 0; --n) steps += step + (n > 1 ? "; " : "");
    return {steps, close + 1};
  }
  const std::pair<std::string_view, const std::string&> points[] = {
      {"@Close", kCloseButton},         {"@Today", kTodayButton},         {"@About", kAboutButton},
      {"@YearPrev", kYearPrevButton},   {"@MonthPrev", kMonthPrevButton}, {"@MonthNext", kMonthNextButton},
      {"@YearNext", kYearNextButton}};
  for (const auto& [name, point] : points)
    if (rest.substr(0, name.size()) == name) return {point, name.size()};
  throw std::runtime_error(where + ": unknown name at '" + std::string(rest) + "'");
}

// The script with its names resolved (see the table's head).
inline std::string Expand(std::string_view script, const std::string& where) {
  std::string out;
  for (std::size_t i = 0; i < script.size();) {
    if (script[i] != '@') {
      out += script[i++];
      continue;
    }
    const auto [text, used] = ExpandName(script.substr(i), where);
    out += text;
    i += used;
  }
  return out;
}

}  // namespace calend_cases

// Every case of a table text, in its order. A line that does not read is an error naming it.
inline std::vector<TCalendCase> ParseCalendCases(std::string_view table) {
  std::vector<TCalendCase> cases;
  std::string group;
  int number = 0;
  for (const std::string& raw : calend_cases::Split(table, '\n')) {
    const std::string where = "CalendCases.txt:" + std::to_string(++number);
    const std::string_view line = win::Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      group = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    const std::vector<std::string> f = calend_cases::Split(line, '|');
    if (f.size() != 9 || group.empty()) throw std::runtime_error(where + ": not a case of a group");
    TCalendCase c;
    c.Group = group;
    c.Editions = calend_cases::Split(f[0], ' ');
    c.Name = f[1];
    if (!f[2].empty()) c.Settings = calend_cases::Split(f[2], ';');
    c.Text = f[3];
    c.Week = calend_cases::Number(f[4], where);
    c.Auto = calend_cases::Number(f[5], where);
    c.Script = calend_cases::Expand(f[6], where);
    c.Buffer = f[7];
    c.Status = f[8];
    if (c.Status != "closed" && c.Status != "quit") throw std::runtime_error(where + ": unknown status");
    cases.push_back(std::move(c));
  }
  return cases;
}

// The cases of the embedded table.
inline const std::vector<TCalendCase>& CalendCases() {
  static const std::vector<TCalendCase> cases =
      ParseCalendCases(win::FindResourceBytes(VespraCalendCases(), "CALENDCASES"));
  return cases;
}

// The names of its groups, in their order.
inline std::vector<std::string> CalendCaseGroups() {
  std::vector<std::string> groups;
  for (const TCalendCase& c : CalendCases())
    if (groups.empty() || groups.back() != c.Group) groups.push_back(c.Group);
  return groups;
}

// The cases of one group.
inline std::vector<TCalendCase> CalendCaseGroup(std::string_view group) {
  std::vector<TCalendCase> out;
  for (const TCalendCase& c : CalendCases())
    if (c.Group == group) out.push_back(c);
  return out;
}

}  // namespace vespra::test
