#pragma once
// Building blocks of the synthesised sounds: a mono float buffer at a sample
// rate, notes mixed into it (wrapping round for loops), and small filters.
// Nothing here keeps state between calls; noise comes from the caller's Random.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <vector>

#include "platform/random.h"

namespace bf::sound {

inline constexpr double kTwoPi = 6.283185307179586;

// MIDI note number to hertz (69 is A4, 440 Hz).
inline double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Mono samples in -1..1 at `rate` frames a second.
struct Buffer {
  int rate = 48000;
  std::vector<float> samples;
  // A loop's notes run on past the end into its start, as they sound when it repeats.
  bool wrap = false;

  std::size_t frames() const { return samples.size(); }
  std::size_t frameAt(double seconds) const { return static_cast<std::size_t>(std::lround(seconds * rate)); }
  // Adds one sample; outside the buffer it wraps or is dropped.
  void add(std::size_t frame, double value) {
    if (samples.empty()) return;
    if (frame >= samples.size()) {
      if (!wrap) return;
      frame %= samples.size();
    }
    samples[frame] += static_cast<float>(value);
  }
};

// Draws in double precision from the float stream.
inline double uniform(Random& rng, double lo = 0, double hi = 1) {
  return lo + (hi - lo) * static_cast<double>(rng.value());
}

// A short fade in and out so that no note starts or stops with a step.
inline double edgeRamp(double t, double duration, double ramp = 0.003) {
  if (t < 0 || t > duration) return 0;
  const double in = t < ramp ? t / ramp : 1.0;
  const double out = duration - t < ramp ? (duration - t) / ramp : 1.0;
  return in * out;
}

enum class Wave { Sine, Triangle, Square, Saw };

// One sample of a wave at a phase given as its angle, sine and cosine. The
// square and saw are built from a few harmonics (by the sine recurrence).
inline double oscillator(Wave w, double phase, double sinPhase, double cosPhase, int harmonics = 7) {
  switch (w) {
    case Wave::Sine: return sinPhase;
    case Wave::Triangle: {
      double p = phase / kTwoPi + 0.25;
      p -= std::floor(p);
      return 1.0 - 4.0 * std::fabs(p - 0.5);
    }
    case Wave::Square:
    case Wave::Saw: {
      const bool square = w == Wave::Square;
      const double twoCos = 2.0 * cosPhase;
      double prev = 0, cur = sinPhase, sum = 0;
      for (int k = 1; k <= harmonics; ++k) {
        if (square ? k % 2 == 1 : k <= 6) sum += cur / k * (square || k % 2 ? 1 : -1);
        const double next = twoCos * cur - prev;
        prev = cur;
        cur = next;
      }
      return sum * (square ? 1.1 : 0.6);
    }
  }
  return 0;
}

struct Note {
  double start = 0;     // seconds
  double duration = 0;  // seconds the note sounds
  double hz = 440;
  double endHz = 0;     // glide target (0: none)
  double gain = 0.5;
  double decay = 0;     // exponential decay time constant (0: held)
  Wave wave = Wave::Sine;
  double vibratoHz = 0;
  double vibratoDepth = 0;  // in semitones
};

// The note on its own, from its start. The phase turns by a rotation that is
// worked out again every few samples only (glide and vibrato are slow).
inline std::vector<float> renderNote(const Note& n, int rate) {
  const auto count = static_cast<std::size_t>(std::lround(n.duration * rate));
  std::vector<float> out;
  if (count == 0) return out;
  out.reserve(count);
  constexpr std::size_t kSteer = 16;
  const double glide = n.endHz > 0 ? std::pow(n.endHz / n.hz, 1.0 / static_cast<double>(count)) : 1.0;
  const double glideStep = std::pow(glide, static_cast<double>(kSteer));
  const double fall = n.decay > 0 ? std::exp(-1.0 / (n.decay * rate)) : 1.0;
  // Harmonics past the top of the rate would fold back down as whistles.
  const double topHz = std::max(n.hz, n.endHz) * (n.vibratoDepth > 0 ? std::exp2(n.vibratoDepth / 12.0) : 1.0);
  const int harmonics = std::clamp(static_cast<int>(0.45 * rate / topHz), 1, 7);
  double hz = n.hz, decay = 1.0, phase = 0, step = 0;
  double c = 1, s = 0, rc = 1, rs = 0;
  for (std::size_t i = 0; i < count && decay >= 1e-4; ++i) {  // inaudible past 1e-4
    const double t = static_cast<double>(i) / rate;
    if (i % kSteer == 0) {
      double f = hz;
      if (n.vibratoDepth > 0) f *= std::exp2(n.vibratoDepth * std::sin(kTwoPi * n.vibratoHz * t) / 12.0);
      step = kTwoPi * f / rate;
      rc = std::cos(step);
      rs = std::sin(step);
      hz *= glideStep;
      const double norm = 1.0 / std::sqrt(c * c + s * s);  // no drift off the unit circle
      c *= norm;
      s *= norm;
    }
    const double nc = c * rc - s * rs;
    s = s * rc + c * rs;
    c = nc;
    phase += step;
    if (phase > kTwoPi) phase -= kTwoPi;
    out.push_back(static_cast<float>(n.gain * edgeRamp(t, n.duration) * decay * oscillator(n.wave, phase, s, c, harmonics)));
    decay *= fall;
  }
  return out;
}

inline void mixAt(Buffer& b, std::size_t first, const std::vector<float>& part) {
  for (std::size_t i = 0; i < part.size(); ++i) b.add(first + i, part[i]);
}

inline void addNote(Buffer& b, const Note& n) { mixAt(b, b.frameAt(n.start), renderNote(n, b.rate)); }

// Music plays the same note many times over: each is made once per piece.
class NoteCache {
 public:
  void add(Buffer& b, const Note& n) {
    Key k{n.duration, n.hz, n.endHz, n.gain, n.decay, static_cast<double>(n.wave), n.vibratoHz, n.vibratoDepth};
    auto it = notes_.find(k);
    if (it == notes_.end()) it = notes_.emplace(k, renderNote(n, b.rate)).first;
    mixAt(b, b.frameAt(n.start), it->second);
  }

 private:
  using Key = std::array<double, 8>;
  std::map<Key, std::vector<float>> notes_;
};

// A state-variable filter, one sample at a time; cutoff may move every sample.
struct StateVariableFilter {
  double low = 0, band = 0;
  double q = 0.7;
  // Returns the band-pass output; `low` holds the low-pass one.
  double step(double in, double cutoffHz, int rate) {
    const double f = 2.0 * std::sin(3.14159265358979 * std::min(cutoffHz, rate / 6.0) / rate);
    low += f * band;
    const double high = in - low - band / q;
    band += f * high;
    return band;
  }
};

// Noise shaped by an envelope and a sweeping band-pass: whooshes, bursts, scrapes.
struct NoiseBurst {
  double start = 0;
  double duration = 0;
  double gain = 0.5;
  double decay = 0;          // exponential decay (0: held)
  double fromHz = 1000;      // band-pass centre at the start...
  double toHz = 1000;        // ...and at the end
  double q = 0.8;
  bool lowPass = false;      // take the low-pass output instead
  bool swell = false;        // rise and fall (sin) instead of starting loud
};

inline void addNoise(Buffer& b, Random& rng, const NoiseBurst& n) {
  const std::size_t first = b.frameAt(n.start);
  const std::size_t count = b.frameAt(n.duration);
  StateVariableFilter filter;
  filter.q = n.q;
  const double sweep = count > 0 ? std::pow(n.toHz / n.fromHz, 1.0 / static_cast<double>(count)) : 1.0;
  const double fall = n.decay > 0 ? std::exp(-1.0 / (n.decay * b.rate)) : 1.0;
  double hz = n.fromHz, decay = 1.0;
  for (std::size_t i = 0; i < count; ++i, hz *= sweep, decay *= fall) {
    const double t = static_cast<double>(i) / b.rate;
    const double u = n.duration > 0 ? t / n.duration : 0;
    const double white = uniform(rng, -1, 1);
    const double band = filter.step(white, hz, b.rate);
    const double out = n.lowPass ? filter.low : band;
    double env = edgeRamp(t, n.duration);
    env *= decay;
    if (n.swell) env *= std::sin(3.14159265358979 * u);
    b.add(first + i, n.gain * env * out);
  }
}

inline float peakOf(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

// Scales to a fixed peak so that every clip sits at the same loudness ceiling.
inline void normalise(std::vector<float>& s, float peak) {
  const float p = peakOf(s);
  if (p <= 0) return;
  const float k = peak / p;
  for (float& x : s) x *= k;
}

}  // namespace bf::sound
