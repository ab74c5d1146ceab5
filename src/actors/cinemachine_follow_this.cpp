#include "actors/cinemachine_follow_this.h"

#include <string>

#include "base/tags.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace bf {

void CinemachineFollowThis::start() {
  GameObject* cameraObject = world().findWithTag(tags::vcam);
  vcam = cameraObject ? cameraObject->getComponent<VirtualCamera>() : nullptr;
  if (!vcam) {
    // A character shown outside a level (a preview, a test bench) has no camera to drive.
    world().log().warn("'" + gameObject().name() + "': no virtual camera tagged VCam to follow it");
    return;
  }
  vcam->follow = gameObject();
}

}  // namespace bf
