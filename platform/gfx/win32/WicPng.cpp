// PNG files of framebuffers through the platform's own image codecs (WIC), the Windows build's
// counterpart of Png.cpp. Pictures are written as 24-bit RGB, as there, beside the target and
// renamed over it, so that a failed write never leaves a truncated picture in its place.
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Png.h"
#include "platform/win/win32/WinCodec.h"

namespace vespra::gfx {
namespace {

// The largest picture read: no dialog comes near it, and it bounds what a broken file can ask.
constexpr UINT kMaxSide = 16384;

// Holds one reference to a COM object.
template <typename T>
class TComRef {
 public:
  TComRef() = default;
  TComRef(const TComRef&) = delete;
  TComRef& operator=(const TComRef&) = delete;
  ~TComRef() {
    if (Object_) Object_->Release();
  }
  T** Out() { return &Object_; }
  T* operator->() const { return Object_; }
  T* Get() const { return Object_; }

 private:
  T* Object_ = nullptr;
};

// COM for the calling thread for as long as it lives. A thread that already has COM keeps it as
// it is: its apartment is the host's choice, and the codecs work in either kind.
class TComScope {
 public:
  TComScope() : Result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;
  ~TComScope() {
    if (SUCCEEDED(Result_)) CoUninitialize();
  }
  bool Usable() const { return SUCCEEDED(Result_) || Result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT Result_;
};

// Paths are texts of the system's ANSI code page, as the scripts that name them are.
std::wstring WidePath(const std::string& path) {
  const int n = MultiByteToWideChar(CP_ACP, 0, path.data(), int(path.size()), nullptr, 0);
  std::wstring wide(std::size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, path.data(), int(path.size()), wide.data(), n);
  return wide;
}

std::string Reason(HRESULT result) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, DWORD(result), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::string reason;
  for (DWORD i = 0; i < n; ++i) reason += text[i] < 0x80 ? char(text[i]) : '?';
  if (text) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.' ||
                             reason.back() == ' '))
    reason.pop_back();
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return reason.empty() ? std::string("error ") + code : reason + " (" + code + ")";
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

HRESULT Factory(TComRef<IWICImagingFactory>& factory) {
  return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                          reinterpret_cast<void**>(factory.Out()));
}

// Writes the picture as a PNG file at `path`; the first failure's code, else S_OK.
HRESULT Encode(IWICImagingFactory& factory, const TFramebuffer& fb, const std::wstring& path) {
  const UINT width = UINT(fb.Width()), height = UINT(fb.Height()), stride = width * 3;
  std::vector<BYTE> rows(std::size_t(stride) * height);
  const std::uint32_t* src = fb.Data();
  for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
    rows[i * 3] = BYTE(src[i]);  // 24-bit BGR: blue first
    rows[i * 3 + 1] = BYTE(src[i] >> 8);
    rows[i * 3 + 2] = BYTE(src[i] >> 16);
  }
  TComRef<IWICStream> stream;
  TComRef<IWICBitmapEncoder> encoder;
  TComRef<IWICBitmapFrameEncode> frame;
  TComRef<IPropertyBag2> options;
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  HRESULT r = factory.CreateStream(stream.Out());
  if (SUCCEEDED(r)) r = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE);
  if (SUCCEEDED(r)) r = factory.CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out());
  if (SUCCEEDED(r)) r = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
  if (SUCCEEDED(r)) r = encoder->CreateNewFrame(frame.Out(), options.Out());
  if (SUCCEEDED(r)) r = frame->Initialize(options.Get());
  if (SUCCEEDED(r)) r = frame->SetSize(width, height);
  if (SUCCEEDED(r)) r = frame->SetPixelFormat(&format);
  // The encoder names the format it takes; PNG takes this one as it stands.
  if (SUCCEEDED(r) && format != GUID_WICPixelFormat24bppBGR) r = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  if (SUCCEEDED(r)) r = frame->WritePixels(height, stride, UINT(rows.size()), rows.data());
  if (SUCCEEDED(r)) r = frame->Commit();
  if (SUCCEEDED(r)) r = encoder->Commit();
  return r;
}

}  // namespace

bool WritePng(const TFramebuffer& fb, const std::string& path, std::string* error) {
  if (fb.Width() <= 0 || fb.Height() <= 0) {
    SetError(error, "cannot write an empty picture to " + path);
    return false;
  }
  const TComScope com;
  TComRef<IWICImagingFactory> factory;
  HRESULT r = com.Usable() ? Factory(factory) : CO_E_NOTINITIALIZED;
  if (FAILED(r)) {
    SetError(error, "cannot write " + path + ": the image codecs are not available: " + Reason(r));
    return false;
  }
  static std::atomic<unsigned> counter{0};
  const std::wstring target = WidePath(path);
  const std::wstring temp = target + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(counter++);
  // The stream is closed when Encode returns, before the file is renamed.
  r = Encode(*factory.Get(), fb, temp);
  if (SUCCEEDED(r) && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
    r = HRESULT_FROM_WIN32(GetLastError());
  if (FAILED(r)) {
    DeleteFileW(temp.c_str());
    SetError(error, "cannot write " + path + ": " + Reason(r));
    return false;
  }
  return true;
}

std::optional<TFramebuffer> ReadPng(const std::string& path, std::string* error) {
  const TComScope com;
  TComRef<IWICImagingFactory> factory;
  TComRef<IWICBitmapDecoder> decoder;
  TComRef<IWICBitmapFrameDecode> frame;
  TComRef<IWICFormatConverter> converter;
  GUID container{};
  UINT width = 0, height = 0;
  HRESULT r = com.Usable() ? Factory(factory) : CO_E_NOTINITIALIZED;
  if (SUCCEEDED(r))
    r = factory->CreateDecoderFromFilename(WidePath(path).c_str(), nullptr, GENERIC_READ,
                                           WICDecodeMetadataCacheOnDemand, decoder.Out());
  if (SUCCEEDED(r)) r = decoder->GetContainerFormat(&container);
  if (SUCCEEDED(r) && container != GUID_ContainerFormatPng) {
    SetError(error, path + " is not a PNG file");
    return std::nullopt;
  }
  if (SUCCEEDED(r)) r = decoder->GetFrame(0, frame.Out());
  if (SUCCEEDED(r)) r = frame->GetSize(&width, &height);
  if (SUCCEEDED(r) && (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide))
    r = WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
  // Every input becomes 32-bit BGR, whose pixels are the framebuffer's 0x00RRGGBB words.
  if (SUCCEEDED(r)) r = factory->CreateFormatConverter(converter.Out());
  if (SUCCEEDED(r))
    r = converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                              WICBitmapPaletteTypeCustom);
  TFramebuffer fb;
  if (SUCCEEDED(r)) {
    fb.Resize(int(width), int(height));
    r = converter->CopyPixels(nullptr, width * 4, width * height * 4, reinterpret_cast<BYTE*>(fb.Data()));
  }
  if (FAILED(r)) {
    SetError(error, "cannot read " + path + ": " + Reason(r));
    return std::nullopt;
  }
  // Framebuffers are opaque: the top byte is dropped, as the alpha of a PNG is.
  for (int i = 0; i < fb.Width() * fb.Height(); ++i) fb.Data()[i] &= 0xFFFFFF;
  return fb;
}

}  // namespace vespra::gfx
