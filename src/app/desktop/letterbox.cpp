/*
 * Fits a centred box of the reference shape into the drawable and converts points between the two.
 * The box from fitLetterbox is handed to the other functions, whose scales and offsets are
 * opposites. Nothing is stored between calls.
 */
#include "app/desktop/letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/ui_rect.h"

namespace bf {

Letterbox fitLetterbox(int drawableWidth, int drawableHeight) {
  // Sizes below 1 count as 1, which keeps the box's sides above zero for the later divisions.
  const int w = std::max(drawableWidth, 1);
  const int h = std::max(drawableHeight, 1);
  const float scale = std::min(static_cast<float>(w) / kReferenceWidth, static_cast<float>(h) / kReferenceHeight);
  Letterbox box;
  // Rounded, never wider than the drawable: the bars take the odd pixel.
  box.width = std::clamp(static_cast<int>(std::lround(kReferenceWidth * scale)), 1, w);
  box.height = std::clamp(static_cast<int>(std::lround(kReferenceHeight * scale)), 1, h);
  // For 1920 x 1080 the scale is 0.5625, the width 607.5 rounds to 608 and x becomes (1920 - 608)
  // / 2 = 656.
  box.x = (w - box.width) / 2;
  box.y = (h - box.height) / 2;
  box.scale = static_cast<float>(box.width) / kReferenceWidth;
  return box;
}

Vec2 toReference(const Letterbox& box, int drawableHeight, float windowX, float windowY, float pixelRatio) {
  const float dx = windowX * pixelRatio;
  const float dyUp = static_cast<float>(drawableHeight) - windowY * pixelRatio;
  const float sx = static_cast<float>(box.width) / kReferenceWidth;
  const float sy = static_cast<float>(box.height) / kReferenceHeight;
  return {(dx - static_cast<float>(box.x)) / sx, (dyUp - static_cast<float>(box.y)) / sy};
}

Vec2 toDrawable(const Letterbox& box, Vec2 reference) {
  const float sx = static_cast<float>(box.width) / kReferenceWidth;
  const float sy = static_cast<float>(box.height) / kReferenceHeight;
  return {static_cast<float>(box.x) + reference.x * sx, static_cast<float>(box.y) + reference.y * sy};
}

}  // namespace bf
