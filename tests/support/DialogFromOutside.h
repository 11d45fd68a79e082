#pragma once
// The test programs that hold a call in its dialog find the dialog's window and press keys on it
// from outside, as a user's X client would, through xdotool.
#include <cstdio>
#include <string>

namespace vespra::test {

// What `command` prints, without the trailing newlines and blanks; empty when it cannot run.
inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// The dialog's window once it is shown (waited for up to a minute): a call inside its modal run.
// Empty when none showed.
inline std::string ShownDialogWindow() {
  return Shell("timeout 60 xdotool search --sync --onlyvisible --name 'Vespra' 2>/dev/null | head -n 1");
}

// Presses `chord` on the window, focused first.
inline void PressOn(const std::string& window, const std::string& chord) {
  Shell("xdotool windowfocus --sync " + window + " key --clearmodifiers " + chord);
}

}  // namespace vespra::test
