#include "app/desktop/sound/clip_synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/sound/music_synth.h"
#include "sound_test_support.h"

namespace bf::sound {
namespace {

using test::crossingHz;
using test::rmsOf;

struct NamedClip {
  const char* name;
  double seconds;
  ClipKind kind;
};

// Every clip the game registers, at the length it registers it with.
constexpr NamedClip kGameClips[] = {
    {"Click", 0.1, ClipKind::Click},         {"StartGameCrewmate", 1.5, ClipKind::Cheer},
    {"StartGameImp", 1.5, ClipKind::Cheer},  {"WinSFX", 2.5, ClipKind::Cheer},
    {"LoseSFX", 2.5, ClipKind::Lose},        {"RewardSFX", 1.2, ClipKind::Cheer},
    {"kill_good", 1.0, ClipKind::Cheer},     {"kill_great", 1.0, ClipKind::Cheer},
    {"kill_perfect", 1.0, ClipKind::Cheer},  {"kill_double", 1.0, ClipKind::Cheer},
    {"kill_multi", 1.2, ClipKind::Cheer},    {"footSFX", 0.5, ClipKind::Footsteps},
    {"footSFX", 0.3, ClipKind::Footsteps},   {"HitSFX", 0.4, ClipKind::Hit},
    {"CoinPlus", 0.2, ClipKind::Coin},       {"BreakThings", 0.6, ClipKind::Break},
    {"SpinWheels", 3.0, ClipKind::Spin},     {"Died0", 1.1, ClipKind::Lose},
    {"Died1", 1.3, ClipKind::Lose},          {"somemp1", 95, ClipKind::Music},
    {"somemp2", 104, ClipKind::Music},       {"somemp3", 88, ClipKind::Music},
};

TEST(ClipSynth, NamesPickTheirKind) {
  for (const NamedClip& c : kGameClips) EXPECT_EQ(clipKindFor(c.name), c.kind) << c.name;
  // Names the game may add later, and one that says nothing.
  const std::pair<const char*, ClipKind> more[] = {
      {"SwordSwing", ClipKind::Swing}, {"PunchHit", ClipKind::Hit}, {"fightMusic", ClipKind::Music},
      {"GoldCoin", ClipKind::Coin},    {"Mystery", ClipKind::Blip},
  };
  for (auto [name, kind] : more) EXPECT_EQ(clipKindFor(name), kind) << name;
}

// Audible, below clipping, and as long as the game thinks, at either common rate.
TEST(ClipSynth, EveryGameClipIsAudibleBelowClippingAndAsLongAsRegistered) {
  for (int rate : {44100, 48000})
    for (const NamedClip& c : kGameClips) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate));
      const SynthClip s = synthesizeClip(c.name, c.seconds, rate, 7);
      EXPECT_EQ(s.kind, c.kind);
      EXPECT_EQ(s.rate, rate);
      ASSERT_FALSE(s.samples.empty());
      EXPECT_GT(rmsOf(s.samples), 0.03);
      EXPECT_NEAR(peakOf(s.samples), kClipPeak, 1e-6);
      const double wanted = c.seconds * rate;
      if (c.kind == ClipKind::Music) {
        // A phrase of several seconds that fills the track a whole number of times.
        EXPECT_GT(s.samples.size(), static_cast<std::size_t>(4 * rate));
        EXPECT_NEAR(static_cast<double>(s.samples.size() * static_cast<std::size_t>(s.repeats)), wanted, s.repeats);
      } else {
        EXPECT_EQ(s.repeats, 1);
        EXPECT_EQ(s.samples.size(), static_cast<std::size_t>(std::lround(wanted)));
      }
    }
}

// Played round and round, the last sample leads into the first like any other
// pair of neighbours does: no click at the seam.
TEST(ClipSynth, LoopsMeetTheirStart) {
  for (const NamedClip& c : kGameClips) {
    if (!loops(c.kind)) continue;
    SCOPED_TRACE(c.name);
    const std::vector<float> s = synthesizeClip(c.name, c.seconds, 48000, 1).samples;
    double meanStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) meanStep += std::fabs(static_cast<double>(s[i] - s[i - 1]));
    meanStep /= static_cast<double>(s.size() - 1);
    const double seam = std::fabs(static_cast<double>(s.back() - s.front()));
    EXPECT_LT(seam, 0.02);
    EXPECT_LE(seam, 3 * meanStep);
  }
}

TEST(ClipSynth, SameClipSameSamplesOtherSeedOrNameOtherSamples) {
  for (const char* name : {"HitSFX", "somemp1", "BreakThings"}) {
    SCOPED_TRACE(name);
    const SynthClip a = synthesizeClip(name, 1.0, 48000, 3);
    EXPECT_EQ(a.samples, synthesizeClip(name, 1.0, 48000, 3).samples);
    EXPECT_NE(a.samples, synthesizeClip(name, 1.0, 48000, 4).samples);
  }
  // The three fight tracks are three tunes, not one.
  EXPECT_NE(synthesizeClip("somemp1", 95, 48000, 1).samples, synthesizeClip("somemp2", 95, 48000, 1).samples);
}

// Each kind moves the way its sound should, at the pitch asked whatever the rate.
TEST(ClipSynth, SoundsMoveTheWayTheirKindDoes) {
  for (int rate : {22050, 48000}) {
    SCOPED_TRACE(rate);
    auto quarter = [rate](const std::vector<float>& s, int q) {
      return crossingHz(s, s.size() * static_cast<std::size_t>(q) / 4, s.size() * static_cast<std::size_t>(q + 1) / 4,
                        rate);
    };
    const std::vector<float> coin = synthesizeClip("CoinPlus", 0.2, rate, 1).samples;
    const std::size_t split = static_cast<std::size_t>(0.08 * rate);
    EXPECT_NEAR(crossingHz(coin, 0, split, rate), 987.8, 40) << "first blip B5";
    EXPECT_NEAR(crossingHz(coin, split, coin.size(), rate), 1318.5, 40) << "second blip E6";

    const std::vector<float> cheer = synthesizeClip("WinSFX", 2.5, rate, 1).samples;
    EXPECT_LT(quarter(cheer, 0) * 1.5, quarter(cheer, 2)) << "a win climbs";
    const std::vector<float> lose = synthesizeClip("LoseSFX", 2.5, rate, 1).samples;
    EXPECT_GT(quarter(lose, 0), quarter(lose, 3) * 1.3) << "a loss falls";
    const std::vector<float> swing = synthesizeClip("Swing", 0.4, rate, 1).samples;
    EXPECT_LT(quarter(swing, 0) * 1.5, quarter(swing, 2)) << "a swing sweeps up";
    const std::vector<float> hit = synthesizeClip("HitSFX", 0.4, rate, 1).samples;
    EXPECT_LT(crossingHz(hit, hit.size() / 4, hit.size(), rate), 150) << "a hit ends in a low thump";
    const std::vector<float> click = synthesizeClip("Click", 0.1, rate, 1).samples;
    EXPECT_GT(rmsOf(click, 0, click.size() / 10), 10 * rmsOf(click, click.size() / 2)) << "a click is short";
  }
}

TEST(ClipSynth, MusicHasABeatOfWholeBarsFillingTheTrack) {
  for (double length : {95.0, 104.0, 88.0, 30.0, 6.0}) {
    SCOPED_TRACE(length);
    const MusicPlan p = planMusic(length);
    EXPECT_NEAR(p.phraseSeconds * p.repeats, length, 1e-9);
    EXPECT_GE(p.bpm, 100);
    EXPECT_LE(p.bpm, 165);
    const SynthClip m = synthesizeClip("somemp1", length, 48000, 1);
    EXPECT_EQ(m.repeats, p.repeats);
    // A kick on every beat: the first 40 ms of a beat are louder than its middle.
    const double beat = p.phraseSeconds / (p.barsPerPhrase * 4);
    double onBeat = 0, between = 0;
    for (int b = 0; b < p.barsPerPhrase * 4; ++b) {
      const auto at = [&](double fraction) {
        return static_cast<std::size_t>((b + fraction) * beat * 48000);
      };
      onBeat += rmsOf(m.samples, at(0), at(0) + 1920);
      between += rmsOf(m.samples, at(0.25), at(0.45));
    }
    EXPECT_GT(onBeat, 2 * between);
  }
}

// A bad length from content makes no sound, or a bounded one, never a giant buffer.
TEST(ClipSynth, BadLengthsAreBounded) {
  for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    EXPECT_TRUE(synthesizeClip("HitSFX", bad, 48000, 1).samples.empty()) << bad;
    EXPECT_TRUE(synthesizeClip("somemp1", bad, 48000, 1).samples.empty()) << bad;
  }
  EXPECT_EQ(synthesizeClip("HitSFX", 1e9, 8000, 1).samples.size(), static_cast<std::size_t>(kLongestEffect * 8000));
  const SynthClip track = synthesizeClip("somemp1", 1e9, 8000, 1);
  EXPECT_LT(track.samples.size(), static_cast<std::size_t>(30 * 8000));
  EXPECT_NEAR(static_cast<double>(track.samples.size()) * track.repeats, kLongestTrack * 8000, track.repeats);
}

}  // namespace
}  // namespace bf::sound
