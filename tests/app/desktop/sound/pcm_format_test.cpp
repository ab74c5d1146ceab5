/*
 * Checks the conversion of mono float samples to device bytes from two sides. The first test
 * encodes and decodes again, which cannot show a mistake both directions share; the second
 * compares exact bytes, which can.
 */
#include "app/desktop/sound/pcm_format.h"

#include <gtest/gtest.h>

namespace bf::sound {
namespace {

// Whatever format the mixer opened in, what goes in comes back out, on every
// channel, full scale clamped.
TEST(PcmFormat, EveryFormatTheMixerMayOpenRoundTrips) {
  const SDL_AudioFormat formats[] = {AUDIO_U8,     AUDIO_S8,     AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB,
                                     AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB, AUDIO_F32MSB};
  const std::vector<float> mono{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 1.5f, -3.0f};
  // Same as mono except the last two: 1.5 and -3 clamp to 1 and -1.
  const std::vector<float> wanted{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 1.0f, -1.0f};
  for (SDL_AudioFormat format : formats)
    for (int channels : {1, 2, 6}) {
      SCOPED_TRACE(std::to_string(format) + " x" + std::to_string(channels));
      ASSERT_TRUE(supportedFormat(format));
      const PcmFormat f{44100, format, channels};
      const std::vector<std::uint8_t> pcm = toDevicePcm(mono, f);
      // Fatal on mismatch, because the loops below index pcm by this size.
      ASSERT_EQ(pcm.size(), mono.size() * static_cast<std::size_t>(f.bytesPerFrame()));
      // One quantization step of tolerance; 32-bit and float formats are held only to the 16-bit
      // step.
      const float step = SDL_AUDIO_BITSIZE(format) == 8 ? 1.0f / 127 : 1.0f / 32767;
      for (std::size_t i = 0; i < mono.size(); ++i)
        for (int c = 0; c < channels; ++c) {
          // Channels are interleaved: in 16-bit stereo, sample 3 on channel 1 starts at byte 3 * 4
          // + 2 = 14.
          const std::size_t at = i * static_cast<std::size_t>(f.bytesPerFrame()) +
                                 static_cast<std::size_t>(c * f.bytesPerSample());
          EXPECT_NEAR(devicePcmSample(pcm.data() + at, format), wanted[i], step) << "sample " << i;
        }
    }
}

// The bytes themselves, where a swapped byte order or an unsigned offset shows.
TEST(PcmFormat, BytesAreInTheFormatsOrderAndOffset) {
  auto bytes = [](float x, SDL_AudioFormat format) { return toDevicePcm({x}, {48000, format, 1}); };
  // 0.5 * 32767 = 16383.5, rounded to 16384, or 0x4000, low byte first.
  EXPECT_EQ(bytes(0.5f, AUDIO_S16LSB), (std::vector<std::uint8_t>{0x00, 0x40}));
  EXPECT_EQ(bytes(0.5f, AUDIO_S16MSB), (std::vector<std::uint8_t>{0x40, 0x00}));
  // Full scale is 32767 both ways, so -1 is -32767, or 0x8001, not 0x8000.
  EXPECT_EQ(bytes(-1.0f, AUDIO_S16LSB), (std::vector<std::uint8_t>{0x01, 0x80}));
  EXPECT_EQ(bytes(0.0f, AUDIO_U8), (std::vector<std::uint8_t>{0x80}));
  // Unsigned silence sits at mid-range, 0x8000.
  EXPECT_EQ(bytes(0.0f, AUDIO_U16LSB), (std::vector<std::uint8_t>{0x00, 0x80}));
  EXPECT_EQ(bytes(1.0f, AUDIO_F32LSB), (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(bytes(1.0f, AUDIO_F32MSB), (std::vector<std::uint8_t>{0x3F, 0x80, 0x00, 0x00}));
}

}  // namespace
}  // namespace bf::sound
