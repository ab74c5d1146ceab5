#pragma once
// Where sound goes on a machine that has a speaker (the desktop front end).
// Sources are told apart by an id that stays the same while the source lives.
#include <cstdint>

namespace bf {

struct AudioClip;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // A clip was registered or given a new length: a chance to get it ready
  // before it is first played.
  virtual void clipAdded(const AudioClip& /*clip*/) {}
  virtual void playOnce(std::uint64_t source, const AudioClip& clip, float volume) = 0;
  virtual void playMain(std::uint64_t source, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void pauseMain(std::uint64_t source) = 0;
  virtual void resumeMain(std::uint64_t source) = 0;
  virtual void stopMain(std::uint64_t source) = 0;
  virtual void setMuted(std::uint64_t source, bool muted) = 0;
};

}  // namespace bf
