/*
 * Keeps three things in step for each sound setting: the saved number, the state in use and the
 * button's label. start reads the saved numbers through Load and SFXLoad; the two toggles change
 * the live state and then call Save or SFXSave. The music flag lives in the world's shared
 * AudioManager data and the effects flag in SfxScript, so neither belongs to one AudioManager
 * instance.
 */
#include "shell/audio_manager.h"

#include "actors/shared_effects.h"
#include "actors/sfx_script.h"
#include "base/pref_keys.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/prefs.h"

namespace bf {

namespace {

constexpr const char* kMusicOn = "MUSIC ON";
constexpr const char* kMusicOff = "MUSIC OFF";
constexpr const char* kSoundOn = "SOUND ON";
constexpr const char* kSoundOff = "SOUND OFF";

void label(const Ref<Text>& text, const char* words) {
  if (Text* t = text.get()) t->text = words;
}

}  // namespace

void AudioManager::reflect(ClassBuilder<AudioManager>& b) {
  // The getter takes an instance but returns the class-wide flag, so every AudioManager in a world
  // exposes the same bool.
  b.shared("mute", [](AudioManager& a) -> bool& { return a.world().shared<AudioManager>().mute; })
      .op("MusicTogger", &AudioManager::MusicTogger)
      .op("SFXTogger", &AudioManager::SFXTogger);
}

void AudioManager::start() {
  if (!shared_effects::musicSource(world()))
    world().contentError("AudioManager on '" + gameObject().name() + "': the scene has no music source (BgScript)");
  if (!SfxScript::instanceIn(world()) || !shared_effects::sfxSource(world()))
    world().contentError("AudioManager on '" + gameObject().name() +
                         "': the scene has no sound-effect player (SfxScript)");
  Load();
  SFXLoad();
}

void AudioManager::Load() {
  bool& mute = world().shared<AudioManager>().mute;
  // 1 means off; a player with no saved value gets the default 0, so music starts on.
  mute = world().prefs().getInt(keys::mute, 0) == 1;
  AudioSource* music = shared_effects::musicSource(world());
  if (mute) {
    if (music) music->pause();
    label(Soundtext, kMusicOff);
  } else {
    if (music) music->play();
    label(Soundtext, kMusicOn);
  }
}

void AudioManager::SFXLoad() {
  const bool off = world().prefs().getInt(keys::sfxMute, 0) == 1;
  // Off is held in two places, the player script's flag and the source's own mute, and SFXTogger
  // changes them together.
  if (SfxScript* sfx = SfxScript::instanceIn(world())) sfx->SFXmute = off;
  if (AudioSource* source = shared_effects::sfxSource(world())) source->setMute(off);
  label(SFXtext, off ? kSoundOff : kSoundOn);
}

void AudioManager::MusicTogger() {
  bool& mute = world().shared<AudioManager>().mute;
  AudioSource* music = shared_effects::musicSource(world());
  if (music && music->isPlaying()) {
    music->pause();
    label(Soundtext, kMusicOff);
    mute = true;
  } else {
    // Also reached when the scene has no music source: the flag then ends as false.
    if (music) music->play();
    label(Soundtext, kMusicOn);
    mute = false;
  }
  Save();
}

void AudioManager::SFXTogger() {
  SfxScript* sfx = SfxScript::instanceIn(world());
  AudioSource* source = shared_effects::sfxSource(world());
  const bool wasOff = sfx && sfx->SFXmute;
  if (wasOff) {
    sfx->SFXmute = false;
    label(SFXtext, kSoundOn);
    if (source) source->setMute(false);
  } else {
    if (sfx) sfx->SFXmute = true;
    label(SFXtext, kSoundOff);
    if (source) source->setMute(true);
  }
  SFXSave();
}

// Writes whatever the shared flag holds, so MusicTogger has to set it before calling this.
void AudioManager::Save() { world().prefs().setInt(keys::mute, world().shared<AudioManager>().mute ? 1 : 0); }

void AudioManager::SFXSave() {
  const SfxScript* sfx = SfxScript::instanceIn(world());
  world().prefs().setInt(keys::sfxMute, sfx && sfx->SFXmute ? 1 : 0);
}

}  // namespace bf
