/*
 * Converts mono floats to the device's sample bytes and back. Writing goes in two stages: encode
 * turns a float into a bit pattern held in 32 bits, and storeBytes lays out its low bytes in the
 * device's order, once per channel. devicePcmSample runs the same stages backwards, so the scale
 * and the unsigned offset must stay the same in both directions.
 */
#include "app/desktop/sound/pcm_format.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace bf::sound {

namespace {

void storeBytes(std::uint8_t* out, std::uint32_t bits, int bytes, bool bigEndian) {
  for (int i = 0; i < bytes; ++i) {
    // For the 16-bit value 0x1234, little endian stores 34 12 and big endian 12 34.
    const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
    out[i] = static_cast<std::uint8_t>((bits >> shift) & 0xFF);
  }
}

std::uint32_t loadBytes(const std::uint8_t* in, int bytes, bool bigEndian) {
  std::uint32_t bits = 0;
  for (int i = 0; i < bytes; ++i) {
    const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
    bits |= static_cast<std::uint32_t>(in[i]) << shift;
  }
  return bits;
}

// The sample's bit pattern in the format, before byte order.
std::uint32_t encode(float x, SDL_AudioFormat format) {
  x = std::clamp(x, -1.0f, 1.0f);
  if (SDL_AUDIO_ISFLOAT(format)) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
  }
  const int bitsize = SDL_AUDIO_BITSIZE(format);
  // Scaling by the largest positive value keeps both ends symmetric: in 16 bits, 1 gives 32767 and
  // -1 gives -32767, so -32768 is not written. It is a double because a float cannot hold 2^31-1
  // exactly.
  const double top = std::ldexp(1.0, bitsize - 1) - 1;  // 127, 32767, 2^31-1
  const auto v = static_cast<std::int64_t>(std::lround(static_cast<double>(x) * top));
  // Unsigned formats put silence in the middle: in 8 bits, -1, 0 and 1 become 1, 128 and 255.
  const std::int64_t shifted = SDL_AUDIO_ISSIGNED(format) ? v : v + static_cast<std::int64_t>(top) + 1;
  return static_cast<std::uint32_t>(shifted);
}

}  // namespace

bool supportedFormat(SDL_AudioFormat format) {
  const int bits = SDL_AUDIO_BITSIZE(format);
  if (SDL_AUDIO_ISFLOAT(format)) return bits == 32;
  return bits == 8 || bits == 16 || bits == 32;
}

std::vector<std::uint8_t> toDevicePcm(const std::vector<float>& mono, const PcmFormat& f) {
  assert(supportedFormat(f.format) && f.channels > 0);
  const int bytes = f.bytesPerSample();
  const bool big = SDL_AUDIO_ISBIGENDIAN(f.format);
  std::vector<std::uint8_t> out(mono.size() * static_cast<std::size_t>(f.bytesPerFrame()));
  std::uint8_t* p = out.data();
  for (float x : mono) {
    const std::uint32_t bits = encode(x, f.format);
    for (int c = 0; c < f.channels; ++c, p += bytes) storeBytes(p, bits, bytes, big);
  }
  return out;
}

float devicePcmSample(const std::uint8_t* frame, SDL_AudioFormat format) {
  const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  const std::uint32_t bits = loadBytes(frame, bytes, SDL_AUDIO_ISBIGENDIAN(format));
  if (SDL_AUDIO_ISFLOAT(format)) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
  }
  const int bitsize = SDL_AUDIO_BITSIZE(format);
  const double top = std::ldexp(1.0, bitsize - 1) - 1;
  std::int64_t v = bits;
  if (SDL_AUDIO_ISSIGNED(format)) {
    // Extends the sign of a narrow sample: 0x8001 in 16 bits is 32769, less 65536 gives -32767,
    // which reads back as -1. At 32 bits the cast on the next line does this instead.
    if (bitsize < 32 && (v & (std::int64_t{1} << (bitsize - 1)))) v -= std::int64_t{1} << bitsize;
    if (bitsize == 32) v = static_cast<std::int32_t>(bits);
  } else {
    v -= static_cast<std::int64_t>(top) + 1;
  }
  return static_cast<float>(static_cast<double>(v) / top);
}

}  // namespace bf::sound
