#pragma once
// The one background-music source of a scene: the level set-up gives it the
// fight music, the sound settings pause and resume it. A second one removes itself.
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/world.h"

namespace bf {

class BgScript final : public Component {
 public:
  static constexpr const char* kClassName = "BgScript";

  struct Shared {
    Ref<BgScript> ins;  // none once its scene is unloaded
  };
  static BgScript* instanceIn(World& w) { return w.shared<BgScript>().ins.get(); }

  Ref<AudioSource> Audio;  // the source on this object, taken at start

  void awake() override;
  void start() override;
};

}  // namespace bf
