#include "platform/display/x11/ServerPicture.h"

#include <bit>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/display/x11/PictureChanges.h"

namespace vespra::display {

void TServerPicture::Update(const TPictureTarget& target, Window window,
                            const gfx::TFramebuffer& picture, bool onScreen) {
  const TXlib& xlib = *target.Xlib;
  const bool fresh = !Pixmap_ || Width_ != picture.Width() || Height_ != picture.Height();
  if (fresh) {
    Free(target);
    Pixmap_ = xlib.CreatePixmap(target.Connection, window, unsigned(picture.Width()),
                                unsigned(picture.Height()), unsigned(target.Format->Depth));
    Width_ = picture.Width();
    Height_ = picture.Height();
    Upload(target, picture, gfx::TRect{0, 0, Width_, Height_});
    xlib.SetWindowBackgroundPixmap(target.Connection, window, Pixmap_);
    xlib.ClearArea(target.Connection, window, 0, 0, unsigned(Width_), unsigned(Height_), False);
    if (onScreen) xlib.Flush(target.Connection);
    Unrecorded_ = &picture;
    return;
  }
  // Until Record, the record is empty and the picture differs everywhere: sent whole again,
  // since it may have been painted over in place.
  Unrecorded_ = nullptr;
  const std::vector<gfx::TRect> areas = Sent_.Update(picture);
  if (areas.empty()) return;
  for (const gfx::TRect& area : areas) Upload(target, picture, area);
  // The window is repainted from its background where that changed; an unmapped window ignores
  // this and shows the background when it is mapped.
  for (const gfx::TRect& area : areas)
    xlib.ClearArea(target.Connection, window, area.Left, area.Top, unsigned(area.Width()),
                   unsigned(area.Height()), False);
  if (onScreen) xlib.Flush(target.Connection);
}

void TServerPicture::Record() {
  if (Unrecorded_) Sent_.Update(*std::exchange(Unrecorded_, nullptr));
}

void TServerPicture::Free(const TPictureTarget& target) {
  if (Pixmap_) target.Xlib->FreePixmap(target.Connection, Pixmap_);
  Pixmap_ = 0;
  // A new pixmap starts empty: the next picture is sent whole.
  Sent_ = TPictureRecord();
  Unrecorded_ = nullptr;
}

// Sends one area of a picture to the pixmap.
void TServerPicture::Upload(const TPictureTarget& target, const gfx::TFramebuffer& picture,
                            const gfx::TRect& area) {
  const TXlib& xlib = *target.Xlib;
  const TScreenFormat& format = *target.Format;
  const unsigned width = unsigned(area.Width()), height = unsigned(area.Height());
  if (format.Native) {
    // Straight from our memory: our pixels are native 32-bit words, which Xlib swaps on the way
    // if the server wants the other byte order.
    // Xlib only reads through the image's data pointer here.
    char* pixels = const_cast<char*>(reinterpret_cast<const char*>(picture.Data()));
    XImage* img = xlib.CreateImage(target.Connection, format.ScreenVisual, unsigned(format.Depth),
                                   ZPixmap, 0, pixels, unsigned(picture.Width()),
                                   unsigned(picture.Height()), 32, picture.Width() * 4);
    if (!img) return;
    img->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    xlib.PutImage(target.Connection, Pixmap_, target.Gc, img, area.Left, area.Top, area.Left,
                  area.Top, width, height);
    img->data = nullptr;  // the pixels are the framebuffer's, not the image's
    XDestroyImage(img);
    return;
  }
  XImage* img = xlib.CreateImage(target.Connection, format.ScreenVisual, unsigned(format.Depth),
                                 ZPixmap, 0, nullptr, width, height, 32, 0);
  if (!img) return;
  img->data = static_cast<char*>(std::calloc(std::size_t(img->bytes_per_line), height));
  if (img->data) {
    for (int y = 0; y < area.Height(); ++y)
      for (int x = 0; x < area.Width(); ++x)
        XPutPixel(img, x, y, format.Pixels.Pixel(picture.Pixel(area.Left + x, area.Top + y)));
    xlib.PutImage(target.Connection, Pixmap_, target.Gc, img, 0, 0, area.Left, area.Top, width,
                  height);
  }
  XDestroyImage(img);  // frees the pixel memory too
}

}  // namespace vespra::display
