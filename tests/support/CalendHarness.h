#pragma once
// Calling the built editions the way a host does, each case in a child process running
// vespra-calend-driver (CalendDriver.cpp), so that a crash or a hang fails the case instead of
// the test run.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ByteEscapes.h"
#include "tests/support/ChildProcess.h"

namespace vespra::test {

inline std::string EditionPath(const std::string& module) {
  return std::string(VESPRA_BINARY_DIR) + "/picker/" + module + ".so";
}
inline std::string DriverPath() {
  return std::string(VESPRA_BINARY_DIR) + "/tests/support/vespra-calend-driver";
}

// One line of the driver's output, as "word key=value key=value ...".
struct TDriverLine {
  std::string Word;
  std::map<std::string, std::string> Fields;
  const std::string& operator[](const std::string& key) const {
    static const std::string none = "<missing>";
    auto it = Fields.find(key);
    return it == Fields.end() ? none : it->second;
  }
};

inline std::vector<TDriverLine> DriverLines(const std::string& out) {
  std::vector<TDriverLine> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    TDriverLine l;
    std::istringstream words(line);
    std::string w;
    words >> l.Word;
    while (words >> w) {
      const auto eq = w.find('=');
      if (eq != std::string::npos) l.Fields[w.substr(0, eq)] = w.substr(eq + 1);
      else l.Fields[w] = "";
    }
    // A buffer may hold blanks: it is everything after "buffer=".
    if (const auto at = line.find(" buffer="); at != std::string::npos)
      l.Fields["buffer"] = line.substr(at + 8);
    lines.push_back(l);
  }
  return lines;
}

// The lines of one kind ("call", "null", ...).
inline std::vector<TDriverLine> Lines(const TChildResult& r, const std::string& word) {
  std::vector<TDriverLine> out;
  for (auto& l : DriverLines(r.Out))
    if (l.Word == word) out.push_back(l);
  return out;
}

// The environment of a headless call with the default date settings: no settings file, no X
// display, no status channel.
inline TChildOptions Headless(const std::string& script) {
  TChildOptions o;
  o.Env["VESPRA_BACKEND"] = "headless";
  o.Env["VESPRA_INPUT"] = script;
  o.Env["VESPRA_WIN_INI"] = "/nonexistent/vespra-test/win.ini";
  o.Env["DISPLAY"] = std::nullopt;
  o.Env["VESPRA_STATUS_FD"] = std::nullopt;
  return o;
}

inline TChildResult Drive(const std::string& module, const std::vector<std::string>& commands,
                          TChildOptions options) {
  std::vector<std::string> argv = {DriverPath(), EditionPath(module)};
  argv.insert(argv.end(), commands.begin(), commands.end());
  // A thousand calls in one run take a while under the sanitizers.
  options.Limit = std::max(options.Limit, std::chrono::seconds(600));
  return RunChild(argv, options);
}

// Today's date in the default short date layout m/d/yy, or the date that many days on (a case
// that runs across midnight takes tomorrow's too).
inline std::string TodayText(int daysOn = 0) {
  const std::time_t when = std::time(nullptr) + std::time_t(daysOn) * 86400;
  std::tm tm{};
  localtime_r(&when, &tm);
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
  return text;
}

// The driver's escaping of a buffer: \xNN for control, high and backslash bytes.
inline std::string Escaped(const std::string& bytes) { return EscapeBytes(bytes); }

}  // namespace vespra::test
