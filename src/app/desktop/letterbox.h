#pragma once
// Where the 1080 x 1920 reference layout sits in the window: the largest
// portrait area of that aspect, centred, with bars on the remaining sides.
//
// x, y is the area's lower-left corner in framebuffer pixels, origin at the
// bottom left of the window, y up (what glViewport and glReadPixels take, and the
// same orientation as the reference layout of ui_rect.h); width and height are
// in pixels; scale is pixels per reference pixel (width / 1080).
namespace bf {

struct Letterbox {
  int x, y, width, height;
  float scale;
};

}  // namespace bf
