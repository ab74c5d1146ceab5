#pragma once
// The camera rig's state as JSON, for script dumps: the active camera's object,
// the blend, and the pose shown (position, Euler angles in degrees, field of view).
#include <nlohmann/json.hpp>

namespace bf {

class CameraRig;

nlohmann::json cameraJson(const CameraRig& rig);

}  // namespace bf
