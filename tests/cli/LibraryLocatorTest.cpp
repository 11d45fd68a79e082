/*
 * Checks which paths are tried for an edition's library and in what order, comparing whole lists,
 * so that a missing, extra or swapped path fails. The places are given as the command's own
 * folder, the build tree's command folder, its library folder, the install folder relative to the
 * command, and the configured install folder. The link test makes real folders; the last test asks
 * where the running program itself lies.
 */
#include "cli/LibraryLocator.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vespra::test {
namespace {

using namespace cli;

using Paths = std::vector<std::string>;

TEST(LibraryLocatorTest, InstalledCommandTriesItsFolderThenTheInstallLibraryFolder) {
  const TLibraryPlaces places{"/opt/v/bin", "/src/build/cli", "/src/build/picker", "../lib",
                              "/usr/local/lib"};
  // The own folder is not /src/build/cli, so the picker folder stays out of the list; "../lib" on
  // /opt/v/bin gives /opt/v/lib.
  EXPECT_EQ(LibraryCandidates(places, "VESPRAUS.so"),
            (Paths{"/opt/v/bin/VESPRAUS.so", "/opt/v/lib/VESPRAUS.so",
                   "/usr/local/lib/VESPRAUS.so"}));
}

TEST(LibraryLocatorTest, TheBuildTreeIsTriedOnlyFromTheBuildTree) {
  const TLibraryPlaces places{"/src/build/cli", "/src/build/cli", "/src/build/picker", "../lib",
                              "/usr/local/lib"};
  // The first two places are equal, which brings in the picker folder, ahead of both install
  // folders.
  EXPECT_EQ(LibraryCandidates(places, "VESPRAFR.so"),
            (Paths{"/src/build/cli/VESPRAFR.so", "/src/build/picker/VESPRAFR.so",
                   "/src/build/lib/VESPRAFR.so", "/usr/local/lib/VESPRAFR.so"}));
}

TEST(LibraryLocatorTest, RepeatsAndEmptyPlacesAreDropped) {
  const TLibraryPlaces places{"/usr/lib", "", "", "/usr/lib", "/usr/lib"};
  EXPECT_EQ(LibraryCandidates(places, "VESPRAUS.so"), (Paths{"/usr/lib/VESPRAUS.so"}));
  // Without a known folder of its own the command still has the configured install folder.
  EXPECT_EQ(LibraryCandidates({"", "", "", "../lib", "/usr/lib"}, "VESPRAUS.so"),
            (Paths{"/usr/lib/VESPRAUS.so"}));
}

// The relative install folder is joined to the command's folder and normalised by text alone,
// as the standard library's lexical normalisation does it (the answer the cases are checked
// against), including the odd corners: repeated slashes, "." and ".." above the root.
TEST(LibraryLocatorTest, TheRelativeInstallFolderIsNormalisedByTextAlone) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/v/bin", "../lib"},          {"/opt/v/bin", "../lib/"},
      {"/opt/v/bin", "../../../../lib"}, {"/opt/v/bin", "./lib/./x86_64"},
      {"/opt/v/bin", "..//lib//"},       {"/opt/v/bin", "lib/.."},
      {"/opt/v/bin", "../../.."},        {"/", "../lib"},
      {"/a//b", "c/../../.."},           {"/opt/v/bin", "."},
      {"/opt/v/bin", "../lib/.."},       {"/opt/v/bin", "..."},
      {"rel/bin", "../../.."},           {"rel/bin", "../../../lib/./"},
      {"rel", "../.."},                  {"rel", "../../../lib"},
      {"./bin", "../lib"},
  };
  // Adds the slash only where it is missing: a normalised folder may end in one, as "../lib/"
  // gives "/opt/v/lib/".
  const auto in = [](std::string dir, const std::string& name) {
    return dir.ends_with('/') ? dir + name : dir + "/" + name;
  };
  for (const auto& [exe, relative] : cases) {
    const std::string normal = std::filesystem::path(in(exe, relative)).lexically_normal();
    // A folder that comes back to the command's own is tried once.
    const std::string own = in(exe, "V.so"), other = in(normal, "V.so");
    // With "." or "lib/.." the joined folder is /opt/v/bin again, so one path is expected instead
    // of two.
    const Paths expected = own == other ? Paths{own} : Paths{own, other};
    EXPECT_EQ(LibraryCandidates({exe, "", "", relative, ""}, "V.so"), expected)
        << exe << " + " << relative;
  }
}

TEST(LibraryLocatorTest, ABuildTreeReachedThroughALinkIsStillTheBuildTree) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("vespra-locator-" + std::to_string(getpid()));
  fs::create_directories(root / "cli");
  fs::create_symlink(root / "cli", root / "link");
  // As texts the two folders differ; only following the link shows them to be one.
  const TLibraryPlaces places{(root / "link").string(), (root / "cli").string(), "/b/picker", "", ""};
  const auto found = LibraryCandidates(places, "VESPRAUS.so");
  // Removed before the checks, since a failed ASSERT leaves the test at once, but after the call,
  // which needs the link on disk.
  fs::remove_all(root);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1], "/b/picker/VESPRAUS.so");
}

TEST(LibraryLocatorTest, ABareLibraryNameIsAFileInTheCurrentFolder) {
  // Without a slash the dynamic loader would search its own library folders for the name; "./"
  // makes it a path.
  EXPECT_EQ(ExplicitLibraryPath("VESPRAUS.so"), "./VESPRAUS.so");
  EXPECT_EQ(ExplicitLibraryPath("lib/VESPRAUS.so"), "lib/VESPRAUS.so");
  EXPECT_EQ(ExplicitLibraryPath("/abs/VESPRAUS.so"), "/abs/VESPRAUS.so");
}

TEST(LibraryLocatorTest, TheRunningCommandKnowsItsFolder) {
  const std::string dir = RunningExeDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "cli_unit_tests"));
}

}  // namespace
}  // namespace vespra::test
