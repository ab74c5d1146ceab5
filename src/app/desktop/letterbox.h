#pragma once
// Where the 1080 x 1920 reference screen sits in the window: scaled to fit
// whole, centred, with bars on the sides or at the top and bottom. The 3D view,
// the user interface and pointer input all go through this one mapping.
#include "platform/math.h"

namespace bf {

struct Letterbox {
  // The fitted area in drawable pixels, GL's way round: x, y is its bottom-left
  // corner, counted from the window's bottom-left.
  int x = 0, y = 0, width = 1, height = 1;
  // Drawable pixels per reference pixel.
  float scale = 1;
};

// The largest 9:16 area that fits a drawable of this size (at least 1 x 1).
Letterbox fitLetterbox(int drawableWidth, int drawableHeight);

// A window point (pixels from the top-left, as pointer events give them) in
// reference pixels (origin bottom-left, y up). Points on the bars land outside
// 0..1080 x 0..1920; `pixelRatio` is drawable pixels per window pixel (HiDPI).
Vec2 toReference(const Letterbox& box, int drawableHeight, float windowX, float windowY, float pixelRatio = 1);

// A reference point in drawable pixels from the bottom-left (for drawing).
Vec2 toDrawable(const Letterbox& box, Vec2 reference);

}  // namespace bf
