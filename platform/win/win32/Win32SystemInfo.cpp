/*
 * Answers each question about the machine with fresh calls to Windows and keeps nothing between
 * them. Version packs two pairs into one word, the system's from ntdll and the run time's from its
 * DLL's version resource. FreeResources sets the process's object counts against quotas from the
 * registry. Failures the code checks for become fallback values (0.0, 0, -1 or the default quota),
 * not errors.
 */
#include "platform/win/win32/Win32SystemInfo.h"

#include <algorithm>
#include <limits>

#include "platform/win/win32/WinApi.h"

namespace vespra::win {
namespace {

// Clamps instead of wrapping: 300 gives 255, where a plain cast would give 44.
std::uint8_t ToByte(unsigned long n) { return n > 255 ? 255 : static_cast<std::uint8_t>(n); }

TVersionPair SystemVersion() {
  // RtlGetVersion is not in the import libraries of every toolchain; ntdll is in every process.
  using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  OSVERSIONINFOW info{};
  // The call goes by this size to tell which form of the structure it may fill.
  info.dwOSVersionInfoSize = sizeof info;
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto rtlGetVersion = reinterpret_cast<TRtlGetVersion>(
      reinterpret_cast<void*>(ntdll ? GetProcAddress(ntdll, "RtlGetVersion") : nullptr));
  if (!rtlGetVersion || rtlGetVersion(&info) != 0) return {};
  return {ToByte(info.dwMajorVersion), ToByte(info.dwMinorVersion)};
}

// The file version of a loaded module, read from its own version resource.
TVersionPair ModuleFileVersion(HMODULE module) {
  HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16) /* RT_VERSION */)
                       : nullptr;
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const auto* bytes = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
  if (!bytes) return {};
  const DWORD size = SizeofResource(module, found);
  // The fixed part starts with its signature, on a 32-bit boundary after the resource's header.
  constexpr DWORD kSignature = 0xFEEF04BD;
  // The bound keeps the copy inside the resource: the structure takes 52 bytes, so a 60-byte
  // resource is tried at 0, 4 and 8.
  for (DWORD at = 0; at + sizeof(VS_FIXEDFILEINFO) <= size; at += 4) {
    VS_FIXEDFILEINFO fixed;
    std::copy_n(bytes + at, sizeof fixed, reinterpret_cast<unsigned char*>(&fixed));
    if (fixed.dwSignature == kSignature)
      return {ToByte(HIWORD(fixed.dwFileVersionMS)), ToByte(LOWORD(fixed.dwFileVersionMS))};
  }
  return {};
}

// The DLL that holds the C run time this library was built against; it is loaded with the library.
HMODULE RunTimeModule() {
#ifdef _UCRT
  return GetModuleHandleW(L"ucrtbase.dll");
#else
  return GetModuleHandleW(L"msvcrt.dll");
#endif
}

// A missing value, one of another type and a zero all give 10000; FreeShare would report nothing
// free for a limit of 0.
DWORD HandleQuota(const char* name) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows", name,
                   RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS ||
      value == 0)
    return 10000;
  return value;
}

}  // namespace

std::uint32_t TWin32SystemInfo::Version() const {
  const TVersionPair system = SystemVersion();
  const TVersionPair runTime = ModuleFileVersion(RunTimeModule());
  return MakeVersionWord(system.Major, system.Minor, runTime.Major, runTime.Minor);
}

std::uint32_t TWin32SystemInfo::WinFlags() const {
  std::uint32_t flags = wf::PMode | wf::Enhanced;
  if (!IsProcessorFeaturePresent(PF_FLOATING_POINT_EMULATED)) flags |= wf::Fpu;
  SYSTEM_INFO info{};
  // The native call gives the real processor even to a 32-bit build running on 64-bit Windows.
  GetNativeSystemInfo(&info);
  const bool old386 = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL && info.wProcessorLevel == 3;
  flags |= old386 ? wf::Cpu386 : wf::Cpu486;
  return flags;
}

std::uint64_t TWin32SystemInfo::FreeMemory() const {
  MEMORYSTATUSEX status{};
  // GlobalMemoryStatusEx fails unless the length is set first.
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullAvailPhys;
}

std::uint16_t TWin32SystemInfo::FreeResources() const {
  HANDLE self = GetCurrentProcess();
  const std::uint16_t gdi = FreeShare(GetGuiResources(self, GR_GDIOBJECTS), HandleQuota("GDIProcessHandleQuota"));
  const std::uint16_t user =
      FreeShare(GetGuiResources(self, GR_USEROBJECTS), HandleQuota("USERProcessHandleQuota"));
  // With 2500 GDI and 500 USER objects against 10000 each, the shares are 75 and 95, and 75 is
  // returned.
  return std::min(gdi, user);
}

std::int64_t TWin32SystemInfo::FreeDisk() const {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExA("C:\\", &available, nullptr, nullptr)) return -1;
  constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // Clamped before the cast, as a larger count would turn negative and could pass for the -1 of a
  // failure.
  return available.QuadPart > most ? std::numeric_limits<std::int64_t>::max()
                                   : static_cast<std::int64_t>(available.QuadPart);
}

}  // namespace vespra::win
