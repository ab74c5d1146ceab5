#pragma once
// The player's two sound settings, music and sound effects: applied to the
// scene's shared music and effects sources when the scene starts, switched by
// two buttons, shown on their labels and saved. `mute` (music off) is a value
// of the class, which the level's start consults before it plays its music.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace bf {

class AudioManager final : public Component {
 public:
  static constexpr const char* kClassName = "AudioManager";
  static void reflect(ClassBuilder<AudioManager>& b);

  struct Shared {
    bool mute = false;  // music off; false until a scene's AudioManager has loaded it
  };
  static bool musicMuted(World& w) { return w.shared<AudioManager>().mute; }

  Ref<Text> Soundtext;  // the music button's label
  Ref<Text> SFXtext;    // the sound-effects button's label

  // Button handlers. The music one goes by what the music is doing, so it
  // also restarts music that a level paused; the effects one by the flag.
  void MusicTogger();
  void SFXTogger();

  void start() override;

 private:
  void Load();
  void SFXLoad();
  void Save();
  void SFXSave();
};

}  // namespace bf
