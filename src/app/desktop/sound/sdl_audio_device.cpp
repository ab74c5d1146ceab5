/*
 * Plays clips on SDL_mixer channels and keeps track of what the mixer does not: which source each
 * channel was given to, at what volume, and which sounds are still being read. A play request
 * makes the clip's sound if needed, finds a channel, sets its volume, starts it and records it in
 * voices_. Main clips are also listed in mains_, and each lookup there is checked against voices_
 * and the mixer, because a clip that ends gives up its channel without any notice here. If the
 * mixer did not open, no sound is made and play requests end early.
 */
#include "app/desktop/sound/sdl_audio_device.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/sound/pcm_format.h"

namespace bf {

SdlAudioDevice::Sound::~Sound() {
  // Frees the chunk only (QuickLoad does not own pcm) and halts any channel playing it.
  if (chunk) Mix_FreeChunk(chunk);
}

SdlAudioDevice::SdlAudioDevice(SdlAudioOptions options) : options_(options) {
  mixer_ = sound::openMixer({options_.rate, options_.channels, options_.chunkFrames}, options_.log);
  if (!mixer_.open) return;
  const int n = Mix_AllocateChannels(std::max(1, options_.voices));
  // voices_ has one entry per mixer channel, at the same index, so its size doubles as the channel
  // count.
  voices_.resize(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) Mix_Volume(c, 0);
  Mix_MasterVolume(options_.muted ? 0 : MIX_MAX_VOLUME);
}

SdlAudioDevice::~SdlAudioDevice() {
  // Halted first so that no channel is still reading the buffers freed below.
  if (mixer_.open) Mix_HaltChannel(-1);
  retired_.clear();
  sounds_.clear();  // chunks before the mixer closes, buffers after their chunks
  sound::closeMixer(mixer_);
}

void SdlAudioDevice::prepare(const AudioClip& clip) {
  if (!mixer_.open) return;
  auto it = sounds_.find(clip.name);
  // A clip whose chunk could not be made is kept too, so it is not synthesised again at the same
  // length.
  if (it != sounds_.end() && it->second->length == clip.length) return;
  const sound::SynthClip synth = sound::synthesizeClip(clip.name, clip.length, mixer_.format.rate, options_.seed);
  auto s = std::make_unique<Sound>();
  s->length = clip.length;
  s->repeats = synth.repeats;
  s->pcm = sound::toDevicePcm(synth.samples, mixer_.format);
  if (!s->pcm.empty()) s->chunk = Mix_QuickLoad_RAW(s->pcm.data(), static_cast<Uint32>(s->pcm.size()));
  freeRetired();
  if (it == sounds_.end()) {
    sounds_.emplace(clip.name, std::move(s));
    return;
  }
  // What plays the old one (the music, say) plays on to its end rather than cut out.
  if (sounding(*it->second)) retired_.push_back(std::move(it->second));
  // If the old sound was not retired above, this assignment frees it; no channel is playing it by
  // then.
  it->second = std::move(s);
}

bool SdlAudioDevice::sounding(const Sound& s) const {
  if (!s.chunk) return false;
  for (std::size_t c = 0; c < voices_.size(); ++c)
    if (Mix_Playing(static_cast<int>(c)) && Mix_GetChunk(static_cast<int>(c)) == s.chunk) return true;
  return false;
}

void SdlAudioDevice::freeRetired() {
  std::erase_if(retired_, [this](const std::unique_ptr<Sound>& s) { return !sounding(*s); });
}

const SdlAudioDevice::Sound* SdlAudioDevice::soundFor(const AudioClip& clip) {
  prepare(clip);
  auto it = sounds_.find(clip.name);
  return it != sounds_.end() && it->second->chunk ? it->second.get() : nullptr;
}

// Finds an idle channel, or doubles the pool up to maxVoices: with the defaults 32 grows to 64,
// then to 128, and after that the answer is -1. The first channel added has the old count as its
// index, hence the return of n. Mix_Playing also counts a paused channel as playing, so a paused
// clip keeps its place.
int SdlAudioDevice::freeChannel() {
  const int n = static_cast<int>(voices_.size());
  for (int c = 0; c < n; ++c)
    if (!Mix_Playing(c)) return c;
  if (n >= options_.maxVoices) return -1;
  const int grown = Mix_AllocateChannels(std::min(options_.maxVoices, n * 2));
  voices_.resize(static_cast<std::size_t>(grown));
  for (int c = n; c < grown; ++c) Mix_Volume(c, 0);
  return grown > n ? n : -1;
}

// Music must not fall silent because effects took every channel: past the
// limit a main clip takes a one-shot's.
int SdlAudioDevice::channelForMain() {
  if (const int c = freeChannel(); c >= 0) return c;
  for (std::size_t c = 0; c < voices_.size(); ++c)
    if (!voices_[c].main) {
      Mix_HaltChannel(static_cast<int>(c));
      return static_cast<int>(c);
    }
  return -1;
}

int SdlAudioDevice::mainChannel(std::uint64_t source) const {
  auto it = mains_.find(source);
  if (it == mains_.end()) return -1;
  const int c = it->second;
  const Voice& v = voices_[static_cast<std::size_t>(c)];
  // A main clip that ran out gave its channel up; it may belong to another by now.
  return v.main && v.source == source && Mix_Playing(c) ? c : -1;
}

// The negated test sends NaN to 0 as well. Otherwise 0.5 gives 64 of the mixer's 128 steps, and
// anything above 1 is held at 128.
int SdlAudioDevice::mixVolume(std::uint64_t source, float volume) const {
  if (mutedSources_.count(source) || !(volume > 0)) return 0;
  return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// Loops count the plays after the first: 0 plays the buffer once, -1 repeats it without end. The
// voice keeps the volume asked for, not the one sent to the mixer, so that setMuted can bring it
// back.
int SdlAudioDevice::start(int channel, std::uint64_t source, bool main, const Sound& s, float volume, int loops) {
  // The volume before the play, so that no first buffer goes out at an old one.
  Mix_Volume(channel, mixVolume(source, volume));
  const int c = Mix_PlayChannel(channel, s.chunk, loops);
  if (c < 0) return -1;
  voices_[static_cast<std::size_t>(c)] = {source, main, volume};
  return c;
}

void SdlAudioDevice::playOnce(std::uint64_t source, const AudioClip& clip, float volume) {
  freeRetired();
  const Sound* s = soundFor(clip);
  if (!s) return;
  const int c = freeChannel();
  // A sound with 3 repeats starts with 2 loops. A full pool and a failed start both count as
  // dropped.
  if (c < 0 || start(c, source, false, *s, volume, s->repeats - 1) < 0) ++dropped_;
}

void SdlAudioDevice::playMain(std::uint64_t source, const AudioClip& clip, float volume, bool loop) {
  freeRetired();
  const Sound* s = soundFor(clip);
  if (!s) return;
  int c = mainChannel(source);
  if (c >= 0)
    Mix_HaltChannel(c);  // from the top, on the same channel
  else
    c = channelForMain();
  if (c < 0) return;
  // Recorded only after a successful start; after a failed one mainChannel still rejects the old
  // entry, as its channel is not playing this source's clip.
  if (start(c, source, true, *s, volume, loop ? -1 : s->repeats - 1) >= 0) mains_[source] = c;
}

void SdlAudioDevice::pauseMain(std::uint64_t source) {
  // A paused channel still counts as playing, so resumeMain can find it again through mainChannel.
  if (const int c = mainChannel(source); c >= 0) Mix_Pause(c);
}

void SdlAudioDevice::resumeMain(std::uint64_t source) {
  if (const int c = mainChannel(source); c >= 0) Mix_Resume(c);
}

void SdlAudioDevice::stopMain(std::uint64_t source) {
  if (const int c = mainChannel(source); c >= 0) Mix_HaltChannel(c);
  mains_.erase(source);
}

void SdlAudioDevice::setMuted(std::uint64_t source, bool muted) {
  if (muted)
    mutedSources_.insert(source);
  else
    mutedSources_.erase(source);
  if (!mixer_.open) return;
  // What it has sounding goes quiet (or comes back) at once.
  for (std::size_t c = 0; c < voices_.size(); ++c) {
    const Voice& v = voices_[c];
    if (v.source == source && Mix_Playing(static_cast<int>(c)))
      Mix_Volume(static_cast<int>(c), mixVolume(source, v.volume));
  }
}

std::size_t SdlAudioDevice::preparedFrames(std::string_view clipName) const {
  auto it = sounds_.find(clipName);
  if (it == sounds_.end()) return 0;
  return it->second->pcm.size() / static_cast<std::size_t>(mixer_.format.bytesPerFrame());
}

bool SdlAudioDevice::mainSounding(std::uint64_t source) const {
  const int c = mainChannel(source);
  return c >= 0 && !Mix_Paused(c);
}

bool SdlAudioDevice::mainPaused(std::uint64_t source) const {
  const int c = mainChannel(source);
  return c >= 0 && Mix_Paused(c);
}

int SdlAudioDevice::voicesSounding() const {
  if (!mixer_.open) return 0;
  int n = 0;
  for (std::size_t c = 0; c < voices_.size(); ++c) n += Mix_Playing(static_cast<int>(c)) && !Mix_Paused(static_cast<int>(c));
  return n;
}

}  // namespace bf
