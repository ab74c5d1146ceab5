#pragma once
// What the active camera sees, as the camera rig leaves it after the camera step
// of each frame: the renderer draws with it and screen-space code (off-screen
// indicators) projects with it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bf {

struct CameraPose {
  glm::vec3 position{0, 10, -10};
  glm::quat rotation{1, 0, 0, 0};  // looks along +Z of this rotation
  float verticalFovDegrees = 60;
  float aspect = 1080.0f / 1920.0f;  // width / height of the portrait screen
  // How far ahead the point the view is framed on lies (0: no such point). A
  // blend between two views that both frame a point swings round those points,
  // so what they frame stays in the middle of the screen on the way.
  float pivotDistance = 0;
};

// A world service (World::service<CameraOutput>()) holding the latest pose.
struct CameraOutput {
  CameraPose pose;
};

}  // namespace bf
