// Where the Windows build's pictures may go: the headless backend refuses a "shot" or "screen"
// at a folder or a device (NUL, CON, a pipe) before its script runs, as the POSIX build refuses
// FIFOs and devices. The picture itself is written by the platform's image encoder (WicPng.cpp).
#include "platform/win/FileReplacement.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::win {

std::string WhyNotReplaceable(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Nothing stands there: the picture makes the file.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return "it cannot be looked at (error " + std::to_string(error) + ")";
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a directory, not a regular file";
  if (attributes & FILE_ATTRIBUTE_READONLY) return "it is read-only";
  // Device names answer GetFileAttributes too; only a file on a disk is a regular file.
  const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type == FILE_TYPE_DISK ? std::string() : "it is a device, not a regular file";
}

}  // namespace vespra::win
