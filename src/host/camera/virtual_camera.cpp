/*
 * Works out the pose a virtual camera asks for, before noise and blending, and joins the camera to
 * the world's rig. With a target, the camera sits back along its own forward direction from a
 * point on that target; without one, it uses its own transform. awake() adds it to the rig, while
 * each enable takes a new stamp, so among equal priorities the camera enabled last wins.
 */
#include <algorithm>
#include <cmath>

#include "host/camera/camera_rig.h"
#include "platform/world.h"

namespace bf {

void VirtualCamera::reflect(ClassBuilder<VirtualCamera>& b) {
  b.field("priority", &VirtualCamera::priority)
      .field("cameraDistance", &VirtualCamera::cameraDistance)
      .field("verticalFovDegrees", &VirtualCamera::verticalFovDegrees)
      .field("targetHeightPerScale", &VirtualCamera::targetHeightPerScale)
      .field("maxTargetShare", &VirtualCamera::maxTargetShare)
      .field("pivotDistance", &VirtualCamera::pivotDistance);
}

namespace {

float targetHeight(const VirtualCamera& c, const GameObject& target) {
  if (c.targetHeightPerScale <= 0) return 0;
  const float scale = target.transform().lossyScale().y;
  // A zero, negative or non-finite scale counts as no height, which leaves cameraDistance in
  // force.
  return std::isfinite(scale) && scale > 0 ? scale * c.targetHeightPerScale : 0;
}

// cameraDistance, or more for a followed figure of height h: one fills the share
// s of a view of vertical angle fov from h / (2 s tan(fov / 2)) away (at most:
// the view's tilt only shortens it).
float distanceToFrame(const VirtualCamera& c, float h) {
  if (c.maxTargetShare <= 0) return c.cameraDistance;
  // The clamp keeps the tangent above zero and finite for the division below. A height of 2, a
  // share of 0.5 and a 90 degree view give 2 / (2 * 0.5 * 1) = 2.
  const float halfFov = glm::radians(std::clamp(c.verticalFovDegrees, 1.0f, 179.0f)) / 2;
  return std::max(c.cameraDistance, h / (2 * c.maxTargetShare * std::tan(halfFov)));
}

}  // namespace

float VirtualCamera::framedDistance() const {
  const GameObject* target = follow.get();
  return target ? distanceToFrame(*this, targetHeight(*this, *target)) : cameraDistance;
}

void VirtualCamera::awake() { CameraRig::of(world()).add(*this); }

void VirtualCamera::onEnable() { activationStamp_ = CameraRig::of(world()).nextActivationStamp(); }

CameraNoise* VirtualCamera::noise() const { return getComponent<CameraNoise>(); }

CameraPose VirtualCamera::rawPose() const {
  CameraPose p;
  p.verticalFovDegrees = verticalFovDegrees;
  p.rotation = transform().rotation();
  if (GameObject* target = follow.get()) {
    const Vec3 forward = p.rotation * Vec3(0, 0, 1);
    const float h = targetHeight(*this, *target);
    const Vec3 framed = target->transform().position() + followOffset + Vec3(0, h / 2, 0);
    p.pivotDistance = distanceToFrame(*this, h);
    p.position = framed - forward * p.pivotDistance;
  } else {
    p.position = transform().position();
    // At 0 the rig blends positions in a straight line instead of round a framed point.
    p.pivotDistance = std::max(0.0f, pivotDistance);
  }
  return p;
}

}  // namespace bf
