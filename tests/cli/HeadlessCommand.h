#pragma once
// The real command with the real editions on the headless backend, run as a shell script runs
// it: a folder of the test's own, and in it a settings file with the default m/d/yy layout
// instead of the user's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vespra::test {

class THeadlessCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(Ini) << "[intl]\n"; }

  // The command with `args`, the headless script `script`, and the environment changes `env`
  // (which take precedence over the run's own).
  TChildResult Run(std::vector<std::string> args, const std::string& script,
                   std::map<std::string, std::optional<std::string>> env = {}) {
    args.insert(args.begin(), VESPRA_COMMAND);
    env.emplace("LC_ALL", "C.UTF-8");
    env.emplace("VESPRA_BACKEND", "headless");
    env.emplace("VESPRA_INPUT", script);
    env.emplace("VESPRA_WIN_INI", Ini);
    env.emplace("DISPLAY", std::nullopt);
    return RunChild(args, {.Env = env});
  }

  const TTempDir Temp{"vespra-headless"};
  const std::filesystem::path Dir = Temp.Path();
  const std::string Ini = Temp.File("win.ini");
};

}  // namespace vespra::test
