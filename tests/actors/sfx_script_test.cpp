/*
 * Checks the sound-effect player in a started level by reading back what the world's audio
 * recorded. Each test builds a GameFixture, starts a level so that an instance can be found,
 * fetches it through sfxOf, triggers sounds and then filters the record by source name with
 * oneShots. The record belongs to the world and keeps growing, so tests that compare runs build a
 * fresh fixture for each one.
 */
#include "actors/sfx_script.h"

#include <gtest/gtest.h>

#include "host/services/recording_haptics.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

// Order and repeats are kept, so callers can compare whole sequences. With no match the result is
// empty.
std::vector<std::string> oneShots(World& w, const std::string& source) {
  std::vector<std::string> out;
  for (const SoundPlay& p : Audio::of(w).record())
    if (p.kind == SoundPlay::Kind::OneShot && p.source == source) out.push_back(p.clip);
  return out;
}

// Throws instead of dereferencing null, so a missing instance ends the test with a readable
// message.
SfxScript& sfxOf(GameFixture& f) {
  SfxScript* s = SfxScript::instanceIn(*f.world);
  if (!s) throw std::runtime_error("no sound-effect player");
  return *s;
}

TEST(SfxScript, PlaysAClipOnceOnItsOwnSource) {
  GameFixture f;
  f.startLevel();
  SfxScript& sfx = sfxOf(f);
  ASSERT_EQ(sfx.SFXAudio.get(), f.object("SFXAudio").getComponent<AudioSource>());
  sfx.playSoundByScript(sfx.CoinPlus);
  sfx.call("playSoundByScript", std::string("BreakThings"));
  EXPECT_EQ(oneShots(*f.world, "SFXAudio"), (std::vector<std::string>{"CoinPlus", "BreakThings"}));
  EXPECT_THROW(sfx.playSoundByScript("NoSuchClip"), ContentError);
}

TEST(SfxScript, ASecondPlayerRemovesItselfAndTheFirstKeepsPlaying) {
  GameFixture f;
  f.startLevel();
  SfxScript& first = sfxOf(f);
  GameObject& extra = f.world->createObject("SFXAudio2");
  extra.addComponent<AudioSource>();
  SfxScript& second = extra.addComponent<SfxScript>();
  second.Click = "Click";
  EXPECT_TRUE(extra.isDestroyed());
  f.world->runFrames(2);
  EXPECT_EQ(SfxScript::instanceIn(*f.world), &first);
  first.ClickSound();
  EXPECT_EQ(oneShots(*f.world, "SFXAudio"), (std::vector<std::string>{"Click"}));
  EXPECT_TRUE(oneShots(*f.world, "SFXAudio2").empty());
}

TEST(SfxScript, TheNextScenesPlayerTakesOver) {
  GameFixture f;
  f.startLevel();
  // A Ref does not keep its target alive: it turns false once the second startLevel() has removed
  // the old player.
  Ref<SfxScript> old = sfxOf(f);
  f.startLevel();
  EXPECT_FALSE(old);
  SfxScript& now = sfxOf(f);
  EXPECT_FALSE(now.gameObject().isDestroyed());
  now.ClickSound();
  EXPECT_EQ(oneShots(*f.world, "SFXAudio"), (std::vector<std::string>{"Click"}));
}

TEST(SfxScript, ClickSoundClicksAndFollowsTheVibrationSwitch) {
  for (int vibra : {1, 0}) {
    GameFixture f;
    f.prefs().setInt("vibra", vibra);
    f.startLevel();
    auto& haptics = dynamic_cast<RecordingHaptics&>(Haptics::of(*f.world));
    // Impacts recorded while the level starts are not the click's, so only those after this count
    // are compared.
    const std::size_t impactsBefore = haptics.impacts().size();
    sfxOf(f).call("ClickSound");
    EXPECT_EQ(oneShots(*f.world, "SFXAudio"), (std::vector<std::string>{"Click"})) << vibra;
    const std::vector<HapticImpact> expected =
        vibra == 1 ? std::vector<HapticImpact>{HapticImpact::Medium} : std::vector<HapticImpact>{};
    EXPECT_EQ(std::vector<HapticImpact>(haptics.impacts().begin() + static_cast<long>(impactsBefore),
                                        haptics.impacts().end()),
              expected)
        << vibra;
  }
}

TEST(SfxScript, StartGameSfxIsOneOfTwoClipsAboutHalfEach) {
  GameFixture f;
  f.startLevel();
  SfxScript& sfx = sfxOf(f);
  constexpr int kCalls = 400;
  for (int i = 0; i < kCalls; ++i) sfx.StartGameSFX();
  const auto played = oneShots(*f.world, "SFXAudio");
  ASSERT_EQ(played.size(), static_cast<std::size_t>(kCalls));
  const auto imps = std::count(played.begin(), played.end(), "StartGameImp");
  const auto crew = std::count(played.begin(), played.end(), "StartGameCrewmate");
  EXPECT_EQ(imps + crew, kCalls);
  // For 400 even picks the standard deviation is sqrt(400 * 0.5 * 0.5) = 10, so the limits lie 50,
  // or five deviations, either side of 200.
  EXPECT_GT(imps, 150);  // 1/2 of 400, well outside 5 standard deviations of chance
  EXPECT_LT(imps, 250);
}

TEST(SfxScript, StartGameSfxFollowsTheWorldsSeed) {
  std::set<std::string> firstClips;
  // Each seed is run twice in separate worlds, which must agree clip for clip. Across the twelve
  // seeds both clips must come first at least once, which rules out a fixed choice.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    std::vector<std::string> runs[2];
    for (auto& run : runs) {
      GameFixture f(false, seed);
      f.startLevel();
      for (int i = 0; i < 4; ++i) sfxOf(f).StartGameSFX();
      run = oneShots(*f.world, "SFXAudio");
    }
    EXPECT_EQ(runs[0], runs[1]) << "seed " << seed;
    firstClips.insert(runs[0].front());
  }
  EXPECT_EQ(firstClips, (std::set<std::string>{"StartGameCrewmate", "StartGameImp"}));
}

}  // namespace
}  // namespace bf
