#pragma once
// The one sound-effect player of a scene: actors and buttons play their clips
// once through its source. A second one in a scene removes itself.
#include <string>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/world.h"

namespace bf {

class SfxScript final : public Component {
 public:
  static constexpr const char* kClassName = "SfxScript";
  static void reflect(ClassBuilder<SfxScript>& b);

  struct Shared {
    Ref<SfxScript> SFXins;  // none once its scene is unloaded
  };
  static SfxScript* instanceIn(World& w) { return w.shared<SfxScript>().SFXins.get(); }

  Ref<AudioSource> SFXAudio;  // the source on this object, taken at start
  // Clip names, from the scene.
  std::string Click, StartGameCrewmate, StartGameImp, WinSFX, LoseSFX, RewardSFX;
  std::string kill_good, kill_great, kill_perfect, kill_double, kill_multi;
  std::string footSFX, HitSFX, CoinPlus, BreakThings;
  bool SFXmute = false;  // the effects mute setting; the sound settings own it

  // Plays the clip once on SFXAudio; an unknown clip name is a content error.
  void playSoundByScript(const std::string& clip);
  // Button sounds, bound by the scene.
  void ClickSound();
  void StartGameSFX();

  void awake() override;
  void start() override;
};

}  // namespace bf
