#pragma once
// Sound: clips by name from the world's resources, and sources on objects that
// play them. Headless, nothing is heard: every play is recorded in order
// (clip, source, volume); the desktop also hands them to an AudioDevice.
// Playback runs on real time, as a device's does.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace bf {

class World;
class AudioDevice;

struct AudioClip {
  std::string name;
  double length = 1;  // seconds
};

struct SoundPlay {
  enum class Kind { OneShot, Play, Pause, Resume, Stop };
  Kind kind = Kind::OneShot;
  std::string clip;
  std::string source;  // the source's object name
  float volume = 1;    // the source's volume times the play's scale
  bool muted = false;  // started all the same, silent
  double realTime = 0;
};

class Audio {
 public:
  static Audio& of(World& world);
  explicit Audio(World& world);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Clips live as long as the world; content registers them once.
  const AudioClip& addClip(std::string name, double lengthSeconds);
  // A clip by name; an unknown name is a content error (nullptr when not fatal).
  const AudioClip* clip(std::string_view name);
  bool hasClip(std::string_view name) const;

  const std::vector<SoundPlay>& record() const { return record_; }
  // Where plays go besides the record; none headless. Not owned. The device
  // hears of every clip registered so far and of each one registered later.
  void setDevice(AudioDevice* device);
  AudioDevice* device() const { return device_; }

  void note(SoundPlay play) { record_.push_back(std::move(play)); }

 private:
  World& world_;
  std::vector<std::unique_ptr<AudioClip>> clips_;
  std::vector<SoundPlay> record_;
  AudioDevice* device_ = nullptr;
};

// A sound source on an object: one-shot effects, and one main clip that plays
// (looping or once), pauses and resumes.
class AudioSource final : public Component {
 public:
  static constexpr const char* kClassName = "AudioSource";

  const AudioClip* clip = nullptr;  // the main clip
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  bool mute() const { return mute_; }
  void setMute(bool on);

  void playOneShot(const AudioClip& c, float volumeScale = 1);
  // Starts the main clip from the beginning, or resumes it when paused.
  void play();
  void pause();
  void stop();
  // The main clip is sounding: started, not paused, and (unless looping) not over.
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;

 private:
  double position() const;  // seconds into the main clip
  void send(SoundPlay::Kind kind, const AudioClip& c, float vol);

  bool mute_ = false;
  bool started_ = false;
  bool paused_ = false;
  double startedAt_ = 0;   // real time the current run began
  double pausedAt_ = 0;    // position when paused
  const AudioClip* startedClip_ = nullptr;  // the main clip of the current run
};

}  // namespace bf
