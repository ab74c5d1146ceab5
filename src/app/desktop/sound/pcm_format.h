#pragma once
// Mono float samples turned into the bytes the open mixer plays as they are
// (Mix_QuickLoad_RAW converts nothing): its sample format, every channel the same.
#include <cstdint>
#include <vector>

#include <SDL2/SDL_audio.h>

namespace bf::sound {

struct PcmFormat {
  int rate = 48000;
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 2;

  int bytesPerSample() const { return SDL_AUDIO_BITSIZE(format) / 8; }
  int bytesPerFrame() const { return bytesPerSample() * channels; }
};

// False for a format we do not write (none that SDL opens today).
bool supportedFormat(SDL_AudioFormat format);

std::vector<std::uint8_t> toDevicePcm(const std::vector<float>& mono, const PcmFormat& f);

// One sample of the first channel back as a float, for checks of what was written.
float devicePcmSample(const std::uint8_t* frame, SDL_AudioFormat format);

}  // namespace bf::sound
