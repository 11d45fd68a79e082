// PNG files of framebuffers, through libpng (opened when first needed: LibPng.h). libpng reports
// errors with longjmp, so every call keeps C++ objects with destructors out of the frames that a
// longjmp can skip.
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/gfx/LibPng.h"
#include "platform/gfx/Png.h"
#include "platform/win/Excerpt.h"
#include "platform/win/FileReplacement.h"

namespace vespra::gfx {
namespace {

using detail::TLibPngApi;

struct TPngError {
  char Message[256] = "";
  char Warning[256] = "";  // libpng often says the real reason in a warning before the error
  std::string Text() const { return Warning[0] ? std::string(Message) + " (" + Warning + ")" : std::string(Message); }
};

void OnPngError(png_structp png, png_const_charp message) {
  const TLibPngApi& api = *detail::LibPng();
  auto* e = static_cast<TPngError*>(api.GetErrorPtr(png));
  std::snprintf(e->Message, sizeof e->Message, "%s", message ? message : "libpng error");
  api.Longjmp(png, 1);
}

void OnPngWarning(png_structp png, png_const_charp message) {
  auto* e = static_cast<TPngError*>(detail::LibPng()->GetErrorPtr(png));
  std::snprintf(e->Warning, sizeof e->Warning, "%s", message ? message : "");
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// libpng's jump buffer for its errors (what its png_jmpbuf macro gives).
std::jmp_buf& JumpBuffer(const TLibPngApi& api, png_structp png) {
  return *api.SetLongjmpFn(png, std::longjmp, sizeof(std::jmp_buf));
}

std::string NotInstalled() { return std::string("libpng (") + detail::kLibPngName + ") is not installed"; }

// Kept free of objects with destructors: a longjmp out of libpng lands here.
bool WriteRows(const TLibPngApi& api, std::FILE* file, int width, int height, png_bytep* rows, TPngError& err) {
  png_structp png = api.CreateWriteStruct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(err.Message, sizeof err.Message, "out of memory");
    return false;
  }
  png_infop info = api.CreateInfoStruct(png);
  if (!info || setjmp(JumpBuffer(api, png))) {
    api.DestroyWriteStruct(&png, &info);
    return false;
  }
  api.InitIo(png, file);
  api.SetIhdr(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
              PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  api.WriteInfo(png, info);
  api.WriteImage(png, rows);
  api.WriteEnd(png, nullptr);
  api.DestroyWriteStruct(&png, &info);
  return true;
}

bool ReadRows(const TLibPngApi& api, std::FILE* file, std::vector<std::uint32_t>* out, int* outWidth, int* outHeight,
              TPngError& err) {
  png_structp png = api.CreateReadStruct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(err.Message, sizeof err.Message, "out of memory");
    return false;
  }
  png_infop info = api.CreateInfoStruct(png);
  // The buffers are raw memory so that a longjmp cannot skip a destructor; they are volatile
  // because they change after setjmp and are freed on the error path.
  png_bytep volatile buffer = nullptr;
  png_bytep* volatile rows = nullptr;
  if (!info || setjmp(JumpBuffer(api, png))) {
    std::free(buffer);
    std::free(rows);
    api.DestroyReadStruct(&png, &info, nullptr);
    return false;
  }
  api.InitIo(png, file);
  // Refuse pictures no dialog could produce before allocating for them.
  api.SetUserLimits(png, 16384, 16384);
  api.ReadInfo(png, info);
  png_uint_32 w = api.GetImageWidth(png, info), h = api.GetImageHeight(png, info);
  int type = api.GetColorType(png, info), depth = api.GetBitDepth(png, info);
  // Every input becomes 8-bit RGBA, so one loop below reads them all.
  if (depth == 16) api.SetStrip16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) api.SetPaletteToRgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) api.SetExpandGray1To8(png);
  if (api.GetValid(png, info, PNG_INFO_tRNS)) api.SetTrnsToAlpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) api.SetGrayToRgb(png);
  api.SetFiller(png, 0xFF, PNG_FILLER_AFTER);
  api.SetInterlaceHandling(png);
  api.ReadUpdateInfo(png, info);
  std::size_t stride = std::size_t(w) * 4;
  buffer = static_cast<png_bytep>(std::malloc(stride * h));
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
  if (!buffer || !rows) api.Error(png, "out of memory");
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = buffer + y * stride;
  api.ReadImage(png, rows);
  api.ReadEnd(png, nullptr);
  std::free(rows);
  api.DestroyReadStruct(&png, &info, nullptr);
  out->resize(std::size_t(w) * h);
  for (std::size_t i = 0; i < out->size(); ++i) {
    png_bytep p = buffer + i * 4;  // alpha is dropped: framebuffers are opaque
    (*out)[i] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
  }
  std::free(buffer);
  *outWidth = int(w);
  *outHeight = int(h);
  return true;
}

}  // namespace

bool WritePng(const TFramebuffer& fb, const std::string& path, std::string* error) {
  if (fb.Width() <= 0 || fb.Height() <= 0) {
    SetError(error, "cannot write an empty picture to " + win::Excerpt(path));
    return false;
  }
  const TLibPngApi* api = detail::LibPng();
  if (!api) {
    SetError(error, "cannot write " + win::Excerpt(path) + ": " + NotInstalled());
    return false;
  }
  std::vector<png_byte> bytes(std::size_t(fb.Width()) * fb.Height() * 3);
  std::vector<png_bytep> rows(std::size_t(fb.Height()));
  const std::uint32_t* src = fb.Data();
  for (std::size_t i = 0; i < std::size_t(fb.Width()) * fb.Height(); ++i) {
    bytes[i * 3] = png_byte(src[i] >> 16);
    bytes[i * 3 + 1] = png_byte(src[i] >> 8);
    bytes[i * 3 + 2] = png_byte(src[i]);
  }
  for (int y = 0; y < fb.Height(); ++y) rows[std::size_t(y)] = bytes.data() + std::size_t(y) * fb.Width() * 3;

  // The picture replaces what stands at the path only when that is a regular file, and only once
  // it is whole (win/FileReplacement.h says why it is written beside the target and renamed).
  const std::string shown = win::Excerpt(path);
  std::string why;
  std::optional<win::TFileReplacement> target = win::TFileReplacement::Start(path, &why);
  if (!target) {
    SetError(error, "cannot write " + shown + ": " + why);
    return false;
  }
  const int fd = target->TakeDescriptor();
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int saved = errno;
    ::close(fd);
    SetError(error, "cannot write " + shown + ": " + std::strerror(saved));
    return false;
  }
  TPngError err;
  bool ok = WriteRows(*api, file, fb.Width(), fb.Height(), rows.data(), err);
  bool flushed = std::fflush(file) == 0;
  int saved = errno;
  bool closed = std::fclose(file) == 0;
  if (!ok || !flushed || !closed) {
    SetError(error, "cannot write " + shown + ": " + (ok ? std::string(std::strerror(saved)) : err.Text()));
    return false;
  }
  if (!target->Finish(&why)) {
    SetError(error, "cannot write " + shown + ": " + why);
    return false;
  }
  return true;
}

std::optional<TFramebuffer> ReadPng(const std::string& path, std::string* error) {
  const TLibPngApi* api = detail::LibPng();
  if (!api) {
    SetError(error, "cannot read " + path + ": " + NotInstalled());
    return std::nullopt;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    SetError(error, "cannot open " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  unsigned char signature[8];
  if (std::fread(signature, 1, 8, file) != 8 || api->SigCmp(signature, 0, 8) != 0) {
    std::fclose(file);
    SetError(error, path + " is not a PNG file");
    return std::nullopt;
  }
  std::rewind(file);
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  TPngError err;
  bool ok = ReadRows(*api, file, &pixels, &w, &h, err);
  std::fclose(file);
  if (!ok) {
    SetError(error, "cannot read " + path + ": " + err.Text());
    return std::nullopt;
  }
  TFramebuffer fb(w, h);
  std::copy(pixels.begin(), pixels.end(), fb.Data());
  return fb;
}

}  // namespace vespra::gfx
