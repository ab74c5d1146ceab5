#pragma once
// Points the play camera (the virtual camera tagged "VCam") at its object when
// the level starts; on every player character, so the camera follows whichever
// one is spawned.
#include "platform/camera.h"
#include "platform/component.h"

namespace bf {

class CinemachineFollowThis final : public Component {
 public:
  static constexpr const char* kClassName = "CinemachineFollowThis";

  Ref<VirtualCamera> vcam;

  void start() override;
};

}  // namespace bf
