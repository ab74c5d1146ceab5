#pragma once
// The fight music: an upbeat phrase of drums, bass and a melody whose tempo is
// chosen so that a whole number of phrases fills the track's length.
#include <cstdint>

#include "app/desktop/sound/synth_tools.h"

namespace bf::sound {

struct MusicPlan {
  int barsPerPhrase = 8;
  int repeats = 1;          // phrases in one pass of the track
  double phraseSeconds = 0;
  double bpm = 0;
};

MusicPlan planMusic(double lengthSeconds);

// One phrase, as a loop (its tails wrap into its start).
Buffer synthesizeMusicPhrase(const MusicPlan& plan, int rate, Random& rng);

}  // namespace bf::sound
