#pragma once
// The desktop's speaker: plays what the game's audio sources send, through
// SDL_mixer, with every clip synthesised on the spot (none ship). Falls back
// to SDL's dummy driver, silent, when the machine has no sound.
//
// Attach with Audio::of(world).setDevice(&device): the device then makes each
// clip's sound as it is registered (a clip it has not heard of is made on first
// use). Detach, or let the world go, before the device does. One per process:
// the mixer is the process's.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/desktop/sound/clip_synth.h"
#include "app/desktop/sound/mixer_open.h"
#include "platform/audio.h"
#include "platform/audio_device.h"

struct Mix_Chunk;

namespace bf {

class Log;

struct SdlAudioOptions {
  // `--mute`: everything runs as usual at volume zero.
  bool muted = false;
  int rate = 48000;
  int channels = 2;
  int chunkFrames = 1024;
  int voices = 32;     // mixer channels to start with; more are added when all sound
  int maxVoices = 128;  // past this a one-shot is dropped
  std::uint64_t seed = 1;
  Log* log = nullptr;  // where the fallback line goes, while opening only; none: SDL's log
};

class SdlAudioDevice final : public AudioDevice {
 public:
  explicit SdlAudioDevice(SdlAudioOptions options = {});
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool isOpen() const { return mixer_.open; }
  bool fellBack() const { return mixer_.fellBack; }
  bool muted() const { return options_.muted; }
  const std::string& driver() const { return mixer_.driver; }
  const sound::PcmFormat& format() const { return mixer_.format; }

  // Makes the clip's sound now unless it is ready at this length.
  void prepare(const AudioClip& clip);
  // Sounds replaced while still playing, not yet freed.
  std::size_t retiredSounds() const { return retired_.size(); }
  // Frames of the clip's buffer (one phrase of music), 0 when not made.
  std::size_t preparedFrames(std::string_view clipName) const;
  // The mixer channel of the source's main clip while it plays or is paused, else -1.
  int mainChannel(std::uint64_t source) const;
  // The source's main clip is sounding: started, not paused, not over.
  bool mainSounding(std::uint64_t source) const;
  bool mainPaused(std::uint64_t source) const;
  // Mixer channels sounding now, one-shots and main clips.
  int voicesSounding() const;
  std::size_t droppedOneShots() const { return dropped_; }

  void clipAdded(const AudioClip& clip) override { prepare(clip); }
  void playOnce(std::uint64_t source, const AudioClip& clip, float volume) override;
  void playMain(std::uint64_t source, const AudioClip& clip, float volume, bool loop) override;
  void pauseMain(std::uint64_t source) override;
  void resumeMain(std::uint64_t source) override;
  void stopMain(std::uint64_t source) override;
  void setMuted(std::uint64_t source, bool muted) override;

 private:
  struct Sound {
    double length = 0;
    int repeats = 1;  // plays of the buffer in one pass of the clip
    std::vector<std::uint8_t> pcm;  // must outlive the chunk: the mixer reads it in place
    Mix_Chunk* chunk = nullptr;
    ~Sound();
  };
  // Who a mixer channel was last given to; it is theirs while it sounds.
  struct Voice {
    std::uint64_t source = 0;
    bool main = false;
    float volume = 1;
  };

  const Sound* soundFor(const AudioClip& clip);
  int freeChannel();
  int channelForMain();
  int start(int channel, std::uint64_t source, bool main, const Sound& s, float volume, int loops);
  int mixVolume(std::uint64_t source, float volume) const;
  bool sounding(const Sound& s) const;
  void freeRetired();

  SdlAudioOptions options_;
  sound::OpenMixer mixer_;
  std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_;
  // Made again at a new length while sounding: kept until their channels are done.
  std::vector<std::unique_ptr<Sound>> retired_;
  std::vector<Voice> voices_;
  std::unordered_map<std::uint64_t, int> mains_;  // source -> its main clip's channel
  std::unordered_set<std::uint64_t> mutedSources_;
  std::size_t dropped_ = 0;
};

}  // namespace bf
