#include "app/desktop/sound/music_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bf::sound {

namespace {

constexpr double kTargetBpm = 124;

// Chords of a bar as steps above the key, four bars to a line.
constexpr std::array<std::array<int, 4>, 4> kProgressions{{
    {0, 7, 9, 5},  // I V vi IV
    {0, 5, 7, 5},  // I IV V IV
    {9, 5, 0, 7},  // vi IV I V
    {0, 9, 5, 7},  // I vi IV V
}};
constexpr std::array<int, 5> kPentatonic{0, 2, 4, 7, 9};
// Eighth-note onsets of a melody bar.
constexpr std::array<std::array<bool, 8>, 4> kRhythms{{
    {true, false, true, true, false, true, true, false},
    {true, true, false, true, true, false, true, false},
    {true, false, false, true, true, true, false, true},
    {true, false, true, false, true, true, true, true},
}};

bool minorChord(int step) { return step == 9; }

void kick(Buffer& b, NoteCache& notes, Random& rng, double t) {
  notes.add(b, {t, 0.25, 130, 45, 0.9, 0.09, Wave::Sine});
  addNoise(b, rng, {t, 0.01, 0.2, 0.003, 3000, 3000, 1.0});
}

void snare(Buffer& b, NoteCache& notes, Random& rng, double t, double gain) {
  addNoise(b, rng, {t, 0.18, 0.6 * gain, 0.05, 2600, 1500, 0.6});
  notes.add(b, {t, 0.1, 200, 160, 0.3 * gain, 0.04, Wave::Triangle});
}

void hat(Buffer& b, Random& rng, double t, double gain) { addNoise(b, rng, {t, 0.05, gain, 0.012, 7800, 7800, 1.2}); }

struct Melody {
  int index = 5;  // into the pentatonic scale, over two octaves
};

int melodyMidi(int keyMidi, int index) {
  const int octave = index / static_cast<int>(kPentatonic.size());
  const int step = kPentatonic[static_cast<std::size_t>(index % static_cast<int>(kPentatonic.size()))];
  return keyMidi + 12 * octave + step;
}

// The scale index nearest to a tone of the chord, so strong beats sit on the harmony.
int nearestChordTone(int keyMidi, int index, int chordStep) {
  const int third = minorChord(chordStep) ? 3 : 4;
  int best = index;
  int bestDistance = 99;
  for (int i = std::max(0, index - 3); i <= std::min(9, index + 3); ++i) {
    const int pc = ((melodyMidi(keyMidi, i) - keyMidi - chordStep) % 12 + 12) % 12;
    if (pc != 0 && pc != third && pc != 7) continue;
    const int d = std::abs(i - index);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// One bar of the tune: onsets from a rhythm, pitches a small random walk.
void melodyBar(Buffer& b, NoteCache& notes, Random& rng, Melody& m, int keyMidi, int chordStep, double barStart, double eighth,
               const std::array<bool, 8>& rhythm, bool resolve) {
  for (int e = 0; e < 8; ++e) {
    if (!rhythm[static_cast<std::size_t>(e)]) continue;
    int next = e + 1;
    while (next < 8 && !rhythm[static_cast<std::size_t>(next)]) ++next;
    m.index = std::clamp(m.index + rng.intInclusive(-2, 2), 2, 9);
    if (e % 4 == 0) m.index = nearestChordTone(keyMidi, m.index, chordStep);
    if (resolve && e == 0) m.index = 5;
    const double dur = eighth * (resolve && e == 0 ? 8 : next - e) * 0.92;
    const double hz = noteHz(melodyMidi(keyMidi, m.index));
    notes.add(b, {barStart + e * eighth, dur, hz, 0, 0.16, 0.3, Wave::Square, 5, 0.08});
    notes.add(b, {barStart + e * eighth, dur, hz * 2, 0, 0.04, 0.2, Wave::Sine});
    if (resolve && e == 0) return;
  }
}

}  // namespace

MusicPlan planMusic(double lengthSeconds) {
  MusicPlan p;
  const double bar = 4 * 60 / kTargetBpm;
  while (p.barsPerPhrase > 1 && lengthSeconds < p.barsPerPhrase * bar * 0.75) p.barsPerPhrase /= 2;
  p.repeats = std::max(1, static_cast<int>(std::lround(lengthSeconds / (p.barsPerPhrase * bar))));
  p.phraseSeconds = lengthSeconds / p.repeats;
  p.bpm = p.barsPerPhrase * 4 * 60 / p.phraseSeconds;
  return p;
}

Buffer synthesizeMusicPhrase(const MusicPlan& plan, int rate, Random& rng) {
  Buffer b;
  b.rate = rate;
  b.wrap = true;
  b.samples.assign(b.frameAt(plan.phraseSeconds), 0.0f);
  const double beat = plan.phraseSeconds / (plan.barsPerPhrase * 4);
  const double eighth = beat / 2;
  const int bassRoot = 33 + rng.intInclusive(0, 7);  // A1 .. E2
  const int keyMidi = bassRoot + 24;  // the melody runs from an octave above
  const auto& progression = kProgressions[static_cast<std::size_t>(rng.intInclusive(0, 3))];
  std::array<std::size_t, 4> rhythmOfBar{};
  for (auto& r : rhythmOfBar) r = static_cast<std::size_t>(rng.intInclusive(0, 3));
  Melody melody;
  NoteCache notes;

  for (int bar = 0; bar < plan.barsPerPhrase; ++bar) {
    const double barStart = bar * 4 * beat;
    const int chord = progression[static_cast<std::size_t>(bar % 4)];
    const bool lastBar = bar == plan.barsPerPhrase - 1;

    for (int q = 0; q < 4; ++q) {
      const double t = barStart + q * beat;
      kick(b, notes, rng, t);
      hat(b, rng, t, 0.1);
      hat(b, rng, t + eighth, 0.22);
      if (q % 2 == 1 && !(lastBar && q == 3)) snare(b, notes, rng, t, 1.0);
    }
    if (lastBar)  // a fill into the top of the loop
      for (int s = 0; s < 4; ++s) snare(b, notes, rng, barStart + 3 * beat + s * beat / 4, 0.55 + 0.15 * s);

    static constexpr std::array<int, 8> kBassLine{0, 0, 12, 0, 0, 12, 0, 7};
    for (int e = 0; e < 8; ++e) {
      const double hz = noteHz(bassRoot + chord + kBassLine[static_cast<std::size_t>(e)]);
      notes.add(b, {barStart + e * eighth, eighth * 0.9, hz, 0, 0.32, eighth * 1.2, Wave::Saw});
    }
    // Off-beat chord stabs keep it bouncing.
    const int third = minorChord(chord) ? 3 : 4;
    for (int q = 0; q < 4; ++q)
      for (int tone : {0, third, 7})
        notes.add(b, {barStart + q * beat + eighth, eighth * 0.7, noteHz(keyMidi + chord + tone), 0, 0.05,
                    eighth * 0.5, Wave::Triangle});

    // The second half of the phrase answers the first, then comes home.
    const bool resolve = lastBar && plan.barsPerPhrase > 1;
    if (bar % 4 == 0 && bar > 0) melody.index = 5;
    melodyBar(b, notes, rng, melody, keyMidi, chord, barStart, eighth, kRhythms[rhythmOfBar[static_cast<std::size_t>(bar % 4)]],
              resolve);
  }
  return b;
}

}  // namespace bf::sound
