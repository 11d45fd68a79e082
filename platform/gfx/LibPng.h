#pragma once
// libpng, opened the first time a picture is written or read: only the headless backend's `shot`
// and `screen` steps and the tests need it, so a dialog shown on a display never loads it (nor
// zlib beneath it).
#include <png.h>

namespace vespra::gfx::detail {

struct TLibPngApi {
  decltype(&png_create_write_struct) CreateWriteStruct = nullptr;
  decltype(&png_create_read_struct) CreateReadStruct = nullptr;
  decltype(&png_create_info_struct) CreateInfoStruct = nullptr;
  decltype(&png_destroy_write_struct) DestroyWriteStruct = nullptr;
  decltype(&png_destroy_read_struct) DestroyReadStruct = nullptr;
  decltype(&png_set_longjmp_fn) SetLongjmpFn = nullptr;
  decltype(&png_longjmp) Longjmp = nullptr;
  decltype(&png_error) Error = nullptr;
  decltype(&png_get_error_ptr) GetErrorPtr = nullptr;
  decltype(&png_init_io) InitIo = nullptr;
  decltype(&png_sig_cmp) SigCmp = nullptr;
  decltype(&png_set_IHDR) SetIhdr = nullptr;
  decltype(&png_write_info) WriteInfo = nullptr;
  decltype(&png_write_image) WriteImage = nullptr;
  decltype(&png_write_end) WriteEnd = nullptr;
  decltype(&png_set_user_limits) SetUserLimits = nullptr;
  decltype(&png_read_info) ReadInfo = nullptr;
  decltype(&png_get_image_width) GetImageWidth = nullptr;
  decltype(&png_get_image_height) GetImageHeight = nullptr;
  decltype(&png_get_color_type) GetColorType = nullptr;
  decltype(&png_get_bit_depth) GetBitDepth = nullptr;
  decltype(&png_get_valid) GetValid = nullptr;
  decltype(&png_set_strip_16) SetStrip16 = nullptr;
  decltype(&png_set_palette_to_rgb) SetPaletteToRgb = nullptr;
  decltype(&png_set_expand_gray_1_2_4_to_8) SetExpandGray1To8 = nullptr;
  decltype(&png_set_tRNS_to_alpha) SetTrnsToAlpha = nullptr;
  decltype(&png_set_gray_to_rgb) SetGrayToRgb = nullptr;
  decltype(&png_set_filler) SetFiller = nullptr;
  decltype(&png_set_interlace_handling) SetInterlaceHandling = nullptr;
  decltype(&png_read_update_info) ReadUpdateInfo = nullptr;
  decltype(&png_read_image) ReadImage = nullptr;
  decltype(&png_read_end) ReadEnd = nullptr;
};

// The soname opened, for messages.
inline constexpr const char* kLibPngName = "libpng16.so.16";

// The functions, or null when libpng is not installed.
const TLibPngApi* LibPng();

}  // namespace vespra::gfx::detail
