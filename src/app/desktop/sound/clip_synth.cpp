/*
 * Makes a clip's samples from its name, length, rate and seed. The name is matched against a word
 * table to pick a kind, and hashed into the seed of the one random generator that the kind's
 * recipe draws from. Effects are layered as notes and noises into a zeroed buffer of the clip's
 * length; music is planned and made as a phrase elsewhere and returned with a repeat count. Both
 * paths end by normalising to the same peak, so the gains inside a recipe matter only relative to
 * each other.
 */
#include "app/desktop/sound/clip_synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "app/desktop/sound/music_synth.h"
#include "app/desktop/sound/synth_tools.h"

namespace bf::sound {

namespace {

// First match wins, so the more particular words come first.
struct NameWord {
  std::string_view word;
  ClipKind kind;
};
// The order carries meaning where one word contains another or a name holds two: "swing" contains
// "win", so Swing has to stand before Cheer, and "attack_hit" becomes Swing because "attack" comes
// before "hit". Words must be lower case, since the name is lowered before the search.
constexpr std::array kNameWords{
    NameWord{"somemp", ClipKind::Music}, NameWord{"music", ClipKind::Music},   NameWord{"theme", ClipKind::Music},
    NameWord{"foot", ClipKind::Footsteps}, NameWord{"step", ClipKind::Footsteps}, NameWord{"spin", ClipKind::Spin},
    NameWord{"wheel", ClipKind::Spin},   NameWord{"swing", ClipKind::Swing},   NameWord{"whoosh", ClipKind::Swing},
    NameWord{"slash", ClipKind::Swing},  NameWord{"attack", ClipKind::Swing},  NameWord{"break", ClipKind::Break},
    NameWord{"smash", ClipKind::Break},  NameWord{"hit", ClipKind::Hit},       NameWord{"punch", ClipKind::Hit},
    NameWord{"coin", ClipKind::Coin},    NameWord{"lose", ClipKind::Lose},     NameWord{"fail", ClipKind::Lose},
    NameWord{"die", ClipKind::Lose},     NameWord{"death", ClipKind::Lose},    NameWord{"click", ClipKind::Click},
    NameWord{"tap", ClipKind::Click},    NameWord{"win", ClipKind::Cheer},     NameWord{"cheer", ClipKind::Cheer},
    NameWord{"reward", ClipKind::Cheer}, NameWord{"kill", ClipKind::Cheer},    NameWord{"start", ClipKind::Cheer},
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// FNV-1a: each name its own noise and notes, whatever else is registered.
std::uint64_t nameHash(std::string_view s) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

void swing(Buffer& b, Random& rng, double len) {
  addNoise(b, rng, {0, len * 0.9, 1.0, 0, 350, 2600, 1.4, false, true});
  addNoise(b, rng, {len * 0.05, len * 0.7, 0.5, 0, 200, 900, 0.9, false, true});
}

void hit(Buffer& b, Random& rng, double len) {
  addNote(b, {0, std::min(len, 0.35), 160, 45, 1.0, 0.07, Wave::Sine});
  addNoise(b, rng, {0, std::min(len, 0.15), 0.9, 0.03, 3200, 700, 0.6});
  addNote(b, {0, std::min(len, 0.012), 1400, 0, 0.3, 0.004, Wave::Sine});
}

void coin(Buffer& b, double len) {
  // The first note takes 0.08 s or 40% of a short clip, and the second rings for the rest: at 0.5
  // s they last 0.08 and 0.42 s, at 0.1 s they last 0.04 and 0.06 s.
  const double first = std::min(0.08, len * 0.4);
  for (auto [start, dur, hz] : {std::array{0.0, first, 987.77}, std::array{first, len - first, 1318.51}}) {
    addNote(b, {start, dur, hz, 0, 0.6, dur / 3, Wave::Sine});
    addNote(b, {start, dur, hz * 2, 0, 0.15, dur / 5, Wave::Sine});
  }
}

// Up a major chord: more notes for a bigger moment.
void cheer(Buffer& b, Random& rng, std::string_view name, double len) {
  static constexpr std::array<int, 7> kSteps{0, 4, 7, 12, 16, 19, 24};
  const std::string n = lower(name);
  // Later tests override earlier ones, so "double win" gets 6 notes, not 5. The count must not
  // exceed the size of kSteps, which it indexes.
  int count = 4;
  if (n.find("good") != std::string::npos) count = 3;
  if (n.find("perfect") != std::string::npos || n.find("double") != std::string::npos) count = 5;
  if (n.find("multi") != std::string::npos || n.find("win") != std::string::npos) count = 6;
  const double root = 72 + rng.intInclusive(0, 4);
  // The run up to the last note stays within half the clip, leaving the rest for that note to
  // ring. With 4 notes, 1 s gives steps of 0.11 and a last note from 0.33 s; 0.4 s gives steps of
  // 0.05 and a last note from 0.15 s.
  const double step = std::min(0.11, len * 0.5 / count);
  for (int i = 0; i < count; ++i) {
    const double start = step * i;
    const bool last = i == count - 1;
    // Notes before the last are held for 1.6 steps, so each overlaps the next and the run sounds
    // joined.
    const double dur = last ? len - start : step * 1.6;
    const double hz = noteHz(root + kSteps[static_cast<std::size_t>(i)]);
    Note note{start, dur, hz, 0, 0.35, last ? dur / 3 : step, Wave::Square};
    if (last) {
      note.vibratoHz = 6;
      note.vibratoDepth = 0.2;
    }
    addNote(b, note);
    addNote(b, {start, dur, hz, 0, 0.25, note.decay, Wave::Triangle});
  }
  if (n.find("win") != std::string::npos || n.find("cheer") != std::string::npos)
    addNoise(b, rng, {len * 0.1, len * 0.85, 0.25, 0, 1400, 2200, 0.5, false, true});
}

// Down by semitones, the last one long and wobbling.
void lose(Buffer& b, Random& rng, double len) {
  const double root = 67 - rng.intInclusive(0, 3);
  // The four starts fall at 0, 0.18, 0.36 and 0.54 of the length, which leaves the last note 46%
  // of the clip to sag in.
  const double step = len * 0.18;
  for (int i = 0; i < 4; ++i) {
    const double start = step * i;
    const bool last = i == 3;
    const double dur = last ? len - start : step * 0.95;
    const double hz = noteHz(root - i);
    Note note{start, dur, hz, last ? hz * 0.94 : 0, 0.45, last ? dur / 2.5 : 0, Wave::Saw};
    if (last) {
      note.vibratoHz = 5;
      note.vibratoDepth = 0.35;
    }
    addNote(b, note);
    // A triangle an octave below follows the saw. Halving endHz as well keeps the octave through
    // the last note's slide; in the other notes it is 0 and stays 0.
    addNote(b, {start, dur, hz / 2, note.endHz / 2, 0.2, note.decay, Wave::Triangle});
  }
}

void click(Buffer& b, Random& rng, double len) {
  addNote(b, {0, std::min(len, 0.015), 1800, 0, 0.8, 0.003, Wave::Sine});
  addNoise(b, rng, {0, std::min(len, 0.008), 0.5, 0.002, 4500, 4500, 1.0});
}

// Two steps a loop, left and right, each a dull scuff and a soft thump.
void footsteps(Buffer& b, Random& rng, double len) {
  for (int i = 0; i < 2; ++i) {
    const double start = len * 0.5 * i;
    const double gain = i == 0 ? 1.0 : 0.85;
    // Capping both sounds at 45% of the loop keeps a step inside its own half however short the
    // clip is, so the second step starts on a clear beat.
    addNoise(b, rng, {start, std::min(0.09, len * 0.45), gain, 0.018, 1100, 300, 0.7, true});
    addNote(b, {start, std::min(0.07, len * 0.45), 110, 60, 0.5 * gain, 0.02, Wave::Sine});
  }
}

void breakage(Buffer& b, Random& rng, double len) {
  addNote(b, {0, std::min(len, 0.3), 120, 40, 0.9, 0.08, Wave::Sine});
  addNoise(b, rng, {0, len * 0.8, 0.7, len * 0.2, 4200, 1200, 0.7});
  // Eight short shards scattered over the first 60% of the clip. The draws for time, pitch and
  // gain happen in a fixed order (a braced list is evaluated left to right), which keeps the
  // result the same for the same seed; reordering them changes the sound.
  for (int i = 0; i < 8; ++i) {
    const double at = uniform(rng, 0, len * 0.6);
    const double hz = uniform(rng, 2000, 6000);
    addNoise(b, rng, {at, 0.03, uniform(rng, 0.2, 0.5), 0.006, hz, hz, 1.5});
  }
}

// A wheel: ticks that slow down, then a ding where it stops.
void spin(Buffer& b, double len) {
  const double stopAt = len * 0.85;
  double t = 0;
  for (int i = 0; t < stopAt; ++i) {
    addNote(b, {t, 0.015, 2500, 0, 0.5, 0.003, Wave::Sine});
    const double u = t / stopAt;
    // The gap grows with the square of the progress, from 0.05 s at the start towards 0.25 s at
    // the stop; halfway there it is 0.1 s. As it is at least 0.05 s, the loop must end.
    t += 0.05 + 0.2 * u * u;
  }
  addNote(b, {stopAt, len - stopAt, 1567.98, 0, 0.6, (len - stopAt) / 3, Wave::Sine});
  addNote(b, {stopAt, len - stopAt, 3135.96, 0, 0.15, (len - stopAt) / 5, Wave::Sine});
}

void blip(Buffer& b, double len) {
  addNote(b, {0, len, 660, 0, 0.6, len / 4, Wave::Sine});
  addNote(b, {0, len, 1320, 0, 0.2, len / 6, Wave::Sine});
}

}  // namespace

ClipKind clipKindFor(std::string_view clipName) {
  const std::string n = lower(clipName);
  for (const NameWord& w : kNameWords)
    if (n.find(w.word) != std::string::npos) return w.kind;
  return ClipKind::Blip;
}

std::string_view clipKindName(ClipKind kind) {
  switch (kind) {
    case ClipKind::Swing: return "swing";
    case ClipKind::Hit: return "hit";
    case ClipKind::Coin: return "coin";
    case ClipKind::Cheer: return "cheer";
    case ClipKind::Lose: return "lose";
    case ClipKind::Click: return "click";
    case ClipKind::Footsteps: return "footsteps";
    case ClipKind::Break: return "break";
    case ClipKind::Spin: return "spin";
    case ClipKind::Music: return "music";
    case ClipKind::Blip: return "blip";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new kind lacks a name.
  return "?";
}

bool loops(ClipKind kind) { return kind == ClipKind::Music || kind == ClipKind::Footsteps; }

SynthClip synthesizeClip(std::string_view clipName, double lengthSeconds, int rate, std::uint64_t seed) {
  SynthClip out;
  out.kind = clipKindFor(clipName);
  out.rate = rate;
  // Mixing the name into the seed gives two clips of the same kind different draws under one seed.
  // The length is left out, so a cheer or a lose keeps its key, its first draw, at another length.
  Random rng(seed ^ nameHash(clipName));
  const bool music = out.kind == ClipKind::Music;
  // NaN and infinity become 0 and negative lengths clamp to 0, and both leave with empty samples.
  // A 45 s effect is cut to 30 s, while a 45 s track keeps its length.
  const double len = std::isfinite(lengthSeconds) ? std::clamp(lengthSeconds, 0.0, music ? kLongestTrack : kLongestEffect) : 0;
  if (len <= 0) return out;
  if (music) {
    // The plan bends the tempo to fit whole phrases. For 60 s, eight bars at the target tempo last
    // about 15.5 s, which rounds to 4 repeats of 15 s at 128 bpm; only those 15 s are held as
    // samples.
    const MusicPlan plan = planMusic(len);
    Buffer phrase = synthesizeMusicPhrase(plan, rate, rng);
    out.repeats = plan.repeats;
    out.samples = std::move(phrase.samples);
    normalise(out.samples, kClipPeak);
    return out;
  }
  Buffer b;
  b.rate = rate;
  // Must be set before the recipe runs, so that a looping kind's tails can run on into its start.
  b.wrap = loops(out.kind);
  b.samples.assign(b.frameAt(len), 0.0f);
  switch (out.kind) {
    case ClipKind::Swing: swing(b, rng, len); break;
    case ClipKind::Hit: hit(b, rng, len); break;
    case ClipKind::Coin: coin(b, len); break;
    case ClipKind::Cheer: cheer(b, rng, clipName, len); break;
    case ClipKind::Lose: lose(b, rng, len); break;
    case ClipKind::Click: click(b, rng, len); break;
    case ClipKind::Footsteps: footsteps(b, rng, len); break;
    case ClipKind::Break: breakage(b, rng, len); break;
    case ClipKind::Spin: spin(b, len); break;
    // Not reached, as music has returned by now; the label keeps the switch complete over the
    // kinds.
    case ClipKind::Music:  // made above
    case ClipKind::Blip: blip(b, len); break;
  }
  out.samples = std::move(b.samples);
  normalise(out.samples, kClipPeak);
  return out;
}

}  // namespace bf::sound
