#include "platform/ui_image.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui_rect.h"

namespace bf {

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void Image::setNativeSize() {
  if (auto* r = getComponent<RectTransform>()) {
    // Stretched anchors would add the parent's span on top of the natural size.
    r->anchorMax = r->anchorMin;
    r->sizeDelta = picture.naturalSize;
  }
}

}  // namespace bf
