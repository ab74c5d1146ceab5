#include "content/arrow_sweep.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui_rect.h"

namespace bf {

void ArrowSweep::update() {
  RectTransform* rect = gameObject().getComponent<RectTransform>();
  if (!rect || halfSpan <= 0) return;
  Vec2 p = rect->anchoredPosition();
  p.x += direction_ * speed * static_cast<float>(time().deltaTime);
  // Turns at either end, folding the overshoot back so the speed stays steady.
  if (p.x > halfSpan) {
    p.x = 2 * halfSpan - p.x;
    direction_ = -1;
  } else if (p.x < -halfSpan) {
    p.x = -2 * halfSpan - p.x;
    direction_ = 1;
  }
  p.x = std::clamp(p.x, -halfSpan, halfSpan);  // a frame longer than a whole sweep
  rect->setAnchoredPosition(p);
}

}  // namespace bf
