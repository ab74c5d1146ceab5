#pragma once
// Sounds made on the spot for the clips the game names, since none ship: the
// clip's name picks what it should sound like, its length sets how long.
// Deterministic for a name, length, rate and seed.
#include <cstdint>
#include <string_view>
#include <vector>

namespace bf::sound {

enum class ClipKind { Swing, Hit, Coin, Cheer, Lose, Click, Footsteps, Break, Spin, Music, Blip };

// The kind a clip's name asks for; names that say nothing get a soft Blip.
ClipKind clipKindFor(std::string_view clipName);
std::string_view clipKindName(ClipKind kind);

// Loops are made to repeat without a click: their end runs on into their start.
bool loops(ClipKind kind);

// One clip's mono samples, peak below full scale. A music clip is a phrase of a
// few bars that, played `repeats` times, lasts the clip's length; any other
// clip is the whole length once (repeats 1).
struct SynthClip {
  ClipKind kind = ClipKind::Blip;
  int rate = 48000;
  std::vector<float> samples;
  int repeats = 1;
};

inline constexpr float kClipPeak = 0.8f;
// An effect's sound is over within seconds; a longer registered length is
// silence the mixer need not hold. Music plans phrases up to an hour's track.
inline constexpr double kLongestEffect = 30;
inline constexpr double kLongestTrack = 3600;

// A length that is not a finite positive number gives no samples.
SynthClip synthesizeClip(std::string_view clipName, double lengthSeconds, int rate, std::uint64_t seed);

}  // namespace bf::sound
