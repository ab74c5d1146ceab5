// Camera noise: six channels (three of position, three of rotation) of smooth
// 1D value noise, two octaves each, over a lattice hashed from the seed. The
// same seed and the same time give the same shake on any machine.
#include <cmath>

#include "platform/camera.h"
#include "platform/world.h"

namespace bf {

namespace {

std::uint64_t mix(std::uint64_t x) {  // splitmix64 finaliser
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// A value in -1..1 at a lattice point.
double lattice(std::uint64_t seed, std::uint64_t channel, std::int64_t i) {
  const std::uint64_t h = mix(seed ^ mix(channel * 0x100000001B3ULL + static_cast<std::uint64_t>(i)));
  return static_cast<double>(h >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

double valueNoise(std::uint64_t seed, std::uint64_t channel, double x) {
  const double fl = std::floor(x);
  const double f = x - fl;
  const auto i = static_cast<std::int64_t>(fl);
  const double s = f * f * (3 - 2 * f);
  const double a = lattice(seed, channel, i);
  const double b = lattice(seed, channel, i + 1);
  return a + (b - a) * s;
}

float channelNoise(std::uint64_t seed, std::uint64_t channel, double phase) {
  const double v = valueNoise(seed, channel, phase) + 0.5 * valueNoise(seed, channel + 16, phase * 2.1 + 0.37);
  return static_cast<float>(v / 1.5);
}

}  // namespace

void CameraNoise::reflect(ClassBuilder<CameraNoise>& b) {
  b.field("amplitudeGain", &CameraNoise::amplitudeGain)
      .field("frequencyGain", &CameraNoise::frequencyGain)
      .field("frequency", &CameraNoise::frequency);
}

void CameraNoise::awake() { seed_ = mix(world().config().seed ^ mix(creationOrder())); }

void CameraNoise::advance(double scaledSeconds) {
  phase_ += scaledSeconds * static_cast<double>(frequency) * static_cast<double>(frequencyGain);
}

CameraPose CameraNoise::apply(const CameraPose& pose) const {
  if (amplitudeGain == 0) return pose;
  Vec3 pos{channelNoise(seed_, 0, phase_), channelNoise(seed_, 1, phase_), channelNoise(seed_, 2, phase_)};
  Vec3 rot{channelNoise(seed_, 3, phase_), channelNoise(seed_, 4, phase_), channelNoise(seed_, 5, phase_)};
  CameraPose out = pose;
  out.position += pose.rotation * (pos * positionAmplitude * amplitudeGain);
  out.rotation = pose.rotation * math::euler(rot * rotationAmplitudeDegrees * amplitudeGain);
  return out;
}

}  // namespace bf
