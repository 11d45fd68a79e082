#pragma once
// Where the command looks for an edition's library: beside itself, then in the build tree when
// it runs from there, then in the install's library folder. No search path of the environment
// is consulted, so the command always loads the library it was shipped with.
#include <string>
#include <vector>

namespace vespra::cli {

struct TLibraryPlaces {
  std::string ExeDir;           // the folder of the running command (resolved, no trailing "/")
  std::string BuildCliDir;      // the build tree's folder of the command; empty when installed
  std::string BuildLibraryDir;  // the build tree's folder of the libraries
  std::string RelativeLibDir;   // the install's library folder as seen from its command folder
  std::string InstallLibDir;    // the install's library folder as configured
};

// The places to try for `fileName`, in order, without repeats. The build tree is tried only
// when ExeDir is BuildCliDir; the relative install folder keeps a moved install working.
std::vector<std::string> LibraryCandidates(const TLibraryPlaces& places, const std::string& fileName);

// A --library argument as dlopen must see it: a bare file name is taken in the current folder
// (dlopen would otherwise search the system's library path for it).
std::string ExplicitLibraryPath(const std::string& argument);

// What stands at `path` when it is there but is no regular file (links followed): "a FIFO", "a
// folder", "a device" or "a socket"; empty for a regular file and for a path that is not there
// (which the loader then reports). Only a regular file is handed to the loader: it would wait on
// a FIFO for a writer for ever, and read a device without end.
std::string NotARegularFile(const std::string& path);

// The folder of the running executable, from /proc/self/exe; empty when it cannot be read.
std::string RunningExeDir();

// A path with symbolic links resolved, or the path unchanged when it does not exist.
std::string ResolvedPath(const std::string& path);

}  // namespace vespra::cli
