/*
 * Keeps one sound player per world and plays clips by name through the audio source beside it.
 * Awake claims the shared slot and start takes the source. ClickSound and StartGameSFX both go
 * through playSoundByScript, which does nothing while there is no source.
 */
#include "actors/sfx_script.h"

#include "base/level_rules.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

void SfxScript::reflect(ClassBuilder<SfxScript>& b) {
  b.field("Click", &SfxScript::Click)
      .field("StartGameCrewmate", &SfxScript::StartGameCrewmate)
      .field("StartGameImp", &SfxScript::StartGameImp)
      .field("WinSFX", &SfxScript::WinSFX)
      .field("LoseSFX", &SfxScript::LoseSFX)
      .field("RewardSFX", &SfxScript::RewardSFX)
      .field("kill_good", &SfxScript::kill_good)
      .field("kill_great", &SfxScript::kill_great)
      .field("kill_perfect", &SfxScript::kill_perfect)
      .field("kill_double", &SfxScript::kill_double)
      .field("kill_multi", &SfxScript::kill_multi)
      .field("footSFX", &SfxScript::footSFX)
      .field("HitSFX", &SfxScript::HitSFX)
      .field("CoinPlus", &SfxScript::CoinPlus)
      .field("BreakThings", &SfxScript::BreakThings)
      .field("SFXmute", &SfxScript::SFXmute)
      .op("playSoundByScript", &SfxScript::playSoundByScript)
      .op("ClickSound", &SfxScript::ClickSound)
      .op("StartGameSFX", &SfxScript::StartGameSFX);
}

void SfxScript::awake() {
  auto& shared = world().shared<SfxScript>();
  SfxScript* current = shared.SFXins.get();
  if (current && current != this) {
    setEnabled(false);
    world().destroy(gameObject());
    // Leaving here keeps the slot with the first instance; falling through would point it at the
    // object just given up for destruction.
    return;
  }
  shared.SFXins = *this;
}

void SfxScript::start() {
  SFXAudio = getComponent<AudioSource>();
  if (!SFXAudio) world().contentError("SfxScript on '" + gameObject().name() + "' has no AudioSource beside it");
}

void SfxScript::playSoundByScript(const std::string& clip) {
  AudioSource* source = SFXAudio.get();
  if (!source) return;  // before start, or reported there
  if (const AudioClip* c = Audio::of(world()).clip(clip)) source->playOneShot(*c);
}

void SfxScript::ClickSound() {
  playSoundByScript(Click);
  // The feedback does not depend on the sound: it is given even when the clip could not be played.
  if (LevelRules* rules = LevelRules::of(world())) rules->clickFeedback();
}

void SfxScript::StartGameSFX() {
  // Both bounds are included, so the draw is 0 or 1: 0 plays StartGameImp, 1 plays
  // StartGameCrewmate.
  playSoundByScript(world().random().intInclusive(0, 1) == 0 ? StartGameImp : StartGameCrewmate);
}

}  // namespace bf
