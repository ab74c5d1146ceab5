/*
 * Tests the controller's answers to the player outside the coin economy: vibration and its switch,
 * the rating prompt, the camera shake and the game clock. Haptics and opened links go to recording
 * services, which the tests read back after stepping frames. Delayed effects are measured in
 * frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "host/services/recording_haptics.h"
#include "host/services/recording_url_opener.h"
#include "platform/ui.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

std::vector<HapticImpact> impacts(GameFixture& f) {
  return dynamic_cast<RecordingHaptics&>(Haptics::of(*f.world)).impacts();
}

// Only a stored 1 means on; 0 and 2 both mean off. The list also fixes the order, with Heavy last
// because Haptic() is a routine that waits 0.1 s, which the 10 frames cover.
TEST(Haptics, FollowTheOneVibrationSwitch) {
  struct Case {
    int stored;
    bool on;
    const char* label;
  };
  for (Case c : {Case{1, true, "VIBRATION ON"}, Case{0, false, "VIBRATION OFF"}, Case{2, false, "VIBRATION OFF"}}) {
    GameFixture f;
    f.prefs().setInt("vibra", c.stored);
    GameManager& gm = f.startLevel();
    EXPECT_EQ(f.component<Text>("vibraText").text, c.label);
    gm.ClickHaptic();
    gm.LightHaptic();
    gm.startRoutine(gm.Haptic());
    f.world->runFrames(10);
    std::vector<HapticImpact> expected;
    if (c.on) expected = {HapticImpact::Medium, HapticImpact::Light, HapticImpact::Heavy};
    EXPECT_EQ(impacts(f), expected) << c.stored;
  }
}

TEST(Haptics, TheKillImpactChecksTheSwitchWhenDue) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  gm.startRoutine(gm.Haptic());
  gm.VibraTogger();  // off before the 0.1 s are up
  f.world->runFrames(10);
  EXPECT_TRUE(impacts(f).empty());
}

TEST(VibrationToggle, FlipsStoresAndRelabels) {
  GameFixture f;
  // 2 counts as off, so the first toggle must give 1. Flipping by 1 - value would give -1.
  f.prefs().setInt("vibra", 2);
  GameManager& gm = f.startLevel();
  gm.VibraTogger();
  EXPECT_EQ(gm.vibra, 1);
  EXPECT_EQ(f.prefs().getInt("vibra"), 1);
  EXPECT_EQ(f.component<Text>("vibraText").text, "VIBRATION ON");
  gm.VibraTogger();
  EXPECT_EQ(f.prefs().getInt("vibra"), 0);
  EXPECT_EQ(f.component<Text>("vibraText").text, "VIBRATION OFF");
}

TEST(RateUs, OnlyFourOrFiveStarsOpenTheStorePage) {
  // 0 stands for confirming without having picked a star.
  for (int stars : {0, 1, 3, 4, 5}) {
    GameFixture f;
    GameManager& gm = f.startLevel();
    if (stars) gm.NumberOfStar(stars);
    gm.RateUsConfirm();
    auto& urls = dynamic_cast<RecordingUrlOpener&>(UrlOpener::of(*f.world)).opened();
    if (stars > 3) {
      ASSERT_EQ(urls.size(), 1u) << stars;
      EXPECT_EQ(urls[0], "market://details?id=com.tarnwick.brawlfield");
    } else {
      EXPECT_TRUE(urls.empty()) << stars;
    }
  }
}

TEST(CameraShake, EndsOnTheFirstFrameAtItsTimeAndHoldsAtTimeScaleZero) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  CameraNoise* noise = gm.cinemachineVirtualCamera->noise();
  ASSERT_NE(noise, nullptr);
  gm.ShakeCamera(2, 0.1f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 2);
  f.world->runFrames(5);  // 5/60 s < 0.1 s
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 2);
  // Thirty frames pass here without any game time, so the shake keeps the 5/60 s it has used and
  // needs just one more frame afterwards.
  f.world->setTimeScale(0);
  f.world->runFrames(30);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 2);
  f.world->setTimeScale(1);
  f.world->runFrames(1);  // the sixth frame reaches 0.1 s
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0);
}

TEST(TimeControls, PauseAndResumeTheGameClock) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  gm.TimePause();
  EXPECT_EQ(f.world->time().timeScale, 0);
  gm.TimeResume();
  EXPECT_EQ(f.world->time().timeScale, 1);
}

}  // namespace
}  // namespace bf
