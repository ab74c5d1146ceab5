/*
 * Keeps a world's clips and its record of plays, and tracks each source's play, pause and stop
 * state on the real-time clock, so it works with or without a device. Whether a source is sounding
 * is worked out from the clip's length and the time since its start, not asked of the device.
 * Sound commands go through send(), which notes them in the record and then passes them to the
 * device, if one is set. Muting, and stopping a paused source, go straight to the device
 * unrecorded.
 */
#include "platform/audio.h"

#include "platform/audio_device.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

Audio& Audio::of(World& world) {
  if (Audio* a = world.service<Audio>()) return *a;
  auto owned = std::make_unique<Audio>(world);
  // Taken before the move below, which leaves `owned` empty.
  Audio& a = *owned;
  world.setService(std::move(owned));
  return a;
}

// Room for a level's worth of plays, so the record seldom grows in a frame of play.
Audio::Audio(World& world) : world_(world) { record_.reserve(1024); }
Audio::~Audio() = default;

const AudioClip& Audio::addClip(std::string name, double lengthSeconds) {
  for (auto& c : clips_)
    if (c->name == name) {
      // The clip is changed in place, so pointers that sources hold to it stay good. The device is
      // told again only when the length differs.
      const bool changed = c->length != lengthSeconds;
      c->length = lengthSeconds;
      if (device_ && changed) device_->clipAdded(*c);
      return *c;
    }
  // Each clip has its own allocation, so references given out earlier survive growth of the list.
  clips_.push_back(std::make_unique<AudioClip>(AudioClip{std::move(name), lengthSeconds}));
  if (device_) device_->clipAdded(*clips_.back());
  return *clips_.back();
}

// A device may be set late: clips already added are announced to it here, later ones by addClip().
void Audio::setDevice(AudioDevice* device) {
  device_ = device;
  if (device_)
    for (const auto& c : clips_) device_->clipAdded(*c);
}

bool Audio::hasClip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name == name) return true;
  return false;
}

const AudioClip* Audio::clip(std::string_view name) {
  for (const auto& c : clips_)
    if (c->name == name) return c.get();
  world_.contentError("no audio clip named '" + std::string(name) + "'");
  return nullptr;
}

// ---- AudioSource ----

void AudioSource::send(SoundPlay::Kind kind, const AudioClip& c, float vol) {
  Audio& a = Audio::of(world());
  a.note({kind, c.name, gameObject().name(), vol, mute_, time().realTime});
  AudioDevice* d = a.device();
  if (!d) return;
  const std::uint64_t id = creationOrder();
  switch (kind) {
    case SoundPlay::Kind::OneShot: d->playOnce(id, c, vol); break;
    case SoundPlay::Kind::Play: d->playMain(id, c, vol, loop); break;
    case SoundPlay::Kind::Pause: d->pauseMain(id); break;
    case SoundPlay::Kind::Resume: d->resumeMain(id); break;
    case SoundPlay::Kind::Stop: d->stopMain(id); break;
  }
}

void AudioSource::setMute(bool on) {
  mute_ = on;
  if (AudioDevice* d = Audio::of(world()).device()) d->setMuted(creationOrder(), on);
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) { send(SoundPlay::Kind::OneShot, c, volume * volumeScale); }

// For a looping source this runs on past the clip's length; it is not wrapped.
double AudioSource::position() const {
  if (!started_) return 0;
  return paused_ ? pausedAt_ : time().realTime - startedAt_;
}

bool AudioSource::isPlaying() const {
  if (!clip || !started_ || paused_) return false;
  // A clip that does not loop ends by the clock alone; started_ stays true until stop().
  return loop || position() < clip->length;
}

void AudioSource::play() {
  if (!clip) return;
  // Paused on another clip (a level gave the menu's source its fight track):
  // that one is over, and the new one starts from the top.
  if (started_ && paused_ && clip == startedClip_ && (loop || pausedAt_ < clip->length)) {
    paused_ = false;
    // Moves the start back by the part already heard: paused at 3 s and resumed at real time 10,
    // the start becomes 7 and position() goes on from 3.
    startedAt_ = time().realTime - pausedAt_;
    send(SoundPlay::Kind::Resume, *clip, volume);
    return;
  }
  started_ = true;
  paused_ = false;
  startedClip_ = clip;
  startedAt_ = time().realTime;
  send(SoundPlay::Kind::Play, *clip, volume);
}

void AudioSource::pause() {
  if (!isPlaying()) return;
  pausedAt_ = position();
  paused_ = true;
  send(SoundPlay::Kind::Pause, *clip, volume);
}

void AudioSource::stop() {
  if (!started_) return;
  // Both are read before the flags are cleared, since isPlaying() depends on them.
  const bool wasPlaying = isPlaying();
  const bool wasPaused = paused_;
  started_ = paused_ = false;
  if (wasPlaying && clip) {
    send(SoundPlay::Kind::Stop, *clip, volume);
  } else if (wasPaused) {
    // Nothing was sounding, so nothing to record, but a device holds a paused
    // clip's channel until told: music paused at a level's end, then unloaded.
    if (AudioDevice* d = Audio::of(world()).device()) d->stopMain(creationOrder());
  }
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace bf
