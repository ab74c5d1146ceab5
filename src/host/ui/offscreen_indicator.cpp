/*
 * Works out where on the reference screen an arrow sits, and which way it points, for a world
 * point outside the camera's view. screenEdgeArrow does the geometry; OffScreenIndicator::arrow
 * feeds it the pose from the world's CameraOutput, then drops an arrow that an active mask would
 * cut off.
 */
#include "platform/offscreen_indicator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/game_object.h"
#include "platform/ui_mask.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace bf {

IndicatorArrow screenEdgeArrow(const CameraPose& camera, Vec3 worldPoint, float margin) {
  const Vec3 local = glm::conjugate(camera.rotation) * (worldPoint - camera.position);
  const float tanHalf = std::tan(glm::radians(camera.verticalFovDegrees) * 0.5f);
  // The lateral offset in screen units (1 = the screen's half extent at depth 1).
  // For a point behind the camera this still says which way to turn.
  Vec2 d{local.x / (tanHalf * camera.aspect), local.y / tanHalf};
  // Comparing with the depth replaces dividing by it, which would fail at z = 0 and flip the signs
  // behind the camera.
  if (local.z > 0 && std::abs(d.x) <= local.z && std::abs(d.y) <= local.z) return {};
  if (glm::length(d) < math::kEpsilon) d = {0, -1};  // straight behind: point down
  const Vec2 half{kReferenceWidth * 0.5f, kReferenceHeight * 0.5f};
  const Vec2 pixels = d * half;
  const Vec2 room = glm::max(half - Vec2(margin), Vec2(0));
  // The smaller ratio wins, so the arrow stops at the first edge it meets. With room (900, 500)
  // and pixels (1800, 500) the ratios are 0.5 and 1, and the arrow sits (900, 250) from the
  // centre.
  float scale = std::numeric_limits<float>::max();
  if (std::abs(pixels.x) > 0) scale = std::min(scale, room.x / std::abs(pixels.x));
  if (std::abs(pixels.y) > 0) scale = std::min(scale, room.y / std::abs(pixels.y));
  IndicatorArrow a;
  a.shown = true;
  a.position = half + pixels * scale;
  a.angleDegrees = glm::degrees(std::atan2(pixels.y, pixels.x));
  return a;
}

IndicatorArrow OffScreenIndicator::arrow() const {
  if (!isActiveAndEnabled()) return {};
  auto* out = world().service<CameraOutput>();
  if (!out) return {};
  const Vec3 target = transform().position() + Vec3(0, heightOffset, 0);
  IndicatorArrow a = screenEdgeArrow(out->pose, target, edgeMargin);
  if (!a.shown) return a;
  if (GameObject* m = mask.get(); m && m->activeInHierarchy()) {
    auto* clip = m->getComponent<RectMask>();
    auto* rect = m->getComponent<RectTransform>();
    if (clip && clip->enabled() && rect && !rect->screenRect().contains(a.position)) return {};
  }
  return a;
}

}  // namespace bf
