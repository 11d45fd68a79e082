/*
 * Fills one table of libpng function pointers by name at run time and hands the same table, or
 * null, to every caller.
 */
#include "platform/gfx/LibPng.h"

#include "platform/gfx/SharedLibrary.h"

namespace vespra::gfx::detail {

const TLibPngApi* LibPng() {
  // The initialiser runs once, even with concurrent first calls, and a null result is kept too: a
  // failed load is not retried.
  static const TLibPngApi* const api = []() -> const TLibPngApi* {
    TSharedLibrary library(kLibPngName);
    // Static because its address is returned; the pointers in it are used after `library` is gone,
    // so libpng has to stay loaded.
    static TLibPngApi png;
    // The compiler does not check a name against its member's type: a mismatched pair would call
    // through the wrong signature.
    library.Bind(png.CreateWriteStruct, "png_create_write_struct");
    library.Bind(png.CreateReadStruct, "png_create_read_struct");
    library.Bind(png.CreateInfoStruct, "png_create_info_struct");
    library.Bind(png.DestroyWriteStruct, "png_destroy_write_struct");
    library.Bind(png.DestroyReadStruct, "png_destroy_read_struct");
    // The png_jmpbuf macro in png.h calls this function directly, which would need libpng at link
    // time.
    library.Bind(png.SetLongjmpFn, "png_set_longjmp_fn");
    library.Bind(png.Longjmp, "png_longjmp");
    library.Bind(png.Error, "png_error");
    library.Bind(png.GetErrorPtr, "png_get_error_ptr");
    library.Bind(png.InitIo, "png_init_io");
    library.Bind(png.SigCmp, "png_sig_cmp");
    library.Bind(png.SetIhdr, "png_set_IHDR");
    library.Bind(png.WriteInfo, "png_write_info");
    library.Bind(png.WriteImage, "png_write_image");
    library.Bind(png.WriteEnd, "png_write_end");
    library.Bind(png.SetUserLimits, "png_set_user_limits");
    library.Bind(png.ReadInfo, "png_read_info");
    library.Bind(png.GetImageWidth, "png_get_image_width");
    library.Bind(png.GetImageHeight, "png_get_image_height");
    library.Bind(png.GetColorType, "png_get_color_type");
    library.Bind(png.GetBitDepth, "png_get_bit_depth");
    library.Bind(png.GetValid, "png_get_valid");
    library.Bind(png.SetStrip16, "png_set_strip_16");
    library.Bind(png.SetPaletteToRgb, "png_set_palette_to_rgb");
    library.Bind(png.SetExpandGray1To8, "png_set_expand_gray_1_2_4_to_8");
    library.Bind(png.SetTrnsToAlpha, "png_set_tRNS_to_alpha");
    library.Bind(png.SetGrayToRgb, "png_set_gray_to_rgb");
    library.Bind(png.SetFiller, "png_set_filler");
    library.Bind(png.SetInterlaceHandling, "png_set_interlace_handling");
    library.Bind(png.ReadUpdateInfo, "png_read_update_info");
    library.Bind(png.ReadImage, "png_read_image");
    library.Bind(png.ReadEnd, "png_read_end");
    // Asked after the last Bind, so that it covers them all.
    return library.Complete() ? &png : nullptr;
  }();
  return api;
}

}  // namespace vespra::gfx::detail
