#pragma once
// A window's picture kept on the server as the window's background pixmap: the server repaints
// every exposure from it without asking us, and a new picture sends only the areas that changed
// since the last one (a record of hashes finds them; the picture itself is not kept twice).
#include "platform/display/x11/PictureChanges.h"
#include "platform/display/x11/ScreenFormat.h"
#include "platform/display/x11/Xlib.h"
#include "platform/gfx/Framebuffer.h"

namespace vespra::display {

// What every picture of a connection is sent with.
struct TPictureTarget {
  const TXlib* Xlib = nullptr;
  Display* Connection = nullptr;
  GC Gc = nullptr;  // of the screen's depth
  const TScreenFormat* Format = nullptr;
};

class TServerPicture {
 public:
  // Sends what differs from the picture sent last and repaints those areas of `window`, which
  // shows the pixmap from then on (at once, or when it is mapped). A new pixmap takes the whole
  // picture, and the record of what it holds is left to Record, so that it is made once the
  // window is on the screen and the server has had its turn, not before: until then `picture`
  // must stay as it is. The requests are flushed for a window on the screen; a window not mapped
  // yet gets them with its map.
  void Update(const TPictureTarget& target, Window window, const gfx::TFramebuffer& picture, bool onScreen);
  // Makes the record of a picture sent whole, if one is waiting for it.
  void Record();
  // Whether a picture has been sent.
  bool Sent() const { return Pixmap_ != 0; }
  // Frees the pixmap; on a connection that broke there is nothing to free.
  void Free(const TPictureTarget& target);

 private:
  void Upload(const TPictureTarget& target, const gfx::TFramebuffer& picture,
              const gfx::TRect& area);

  Pixmap Pixmap_ = 0;
  int Width_ = 0, Height_ = 0;  // of the pixmap
  TPictureRecord Sent_;
  // A picture sent whole whose record is not made yet.
  const gfx::TFramebuffer* Unrecorded_ = nullptr;
};

}  // namespace vespra::display
