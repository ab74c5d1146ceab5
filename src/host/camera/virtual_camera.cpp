#include "host/camera/camera_rig.h"
#include "platform/world.h"

namespace bf {

void VirtualCamera::reflect(ClassBuilder<VirtualCamera>& b) {
  b.field("priority", &VirtualCamera::priority)
      .field("cameraDistance", &VirtualCamera::cameraDistance)
      .field("verticalFovDegrees", &VirtualCamera::verticalFovDegrees);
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
    p.position = target->transform().position() + followOffset - forward * cameraDistance;
  } else {
    p.position = transform().position();
  }
  return p;
}

}  // namespace bf
