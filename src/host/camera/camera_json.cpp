/*
 * Turns the rig's shown pose and blend state into one JSON object, with the rotation converted to
 * Euler angles and `active` null when no camera is live.
 */
#include "host/camera/camera_json.h"

#include "host/camera/camera_rig.h"
#include "platform/game_object.h"

namespace bf {

nlohmann::json cameraJson(const CameraRig& rig) {
  const CameraPose& p = rig.pose();
  const Vec3 e = math::eulerAngles(p.rotation);
  VirtualCamera* active = rig.activeCamera();
  return {{"active", active ? nlohmann::json(active->gameObject().name()) : nlohmann::json()},
          {"blending", rig.blending()},
          {"blendProgress", rig.blendProgress()},
          {"position", {p.position.x, p.position.y, p.position.z}},
          {"rotation", {e.x, e.y, e.z}},
          {"verticalFov", p.verticalFovDegrees}};
}

}  // namespace bf
