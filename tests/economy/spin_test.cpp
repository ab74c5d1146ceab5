/*
 * Tests the prize wheel, first its pure functions for odds and time text, then whole spins on the
 * scene's wheel. A spin draws a number from 1 to 100, maps it to a sector, turns to that sector's
 * angle, then pays the prize and fills a reward bar. To force a result, the tests search for a
 * seed whose first draw is the wanted number and reseed the world's generator just before
 * RotateNow(). The fixture sets scene values before it opens the panel, since the wheel checks
 * them as it starts.
 */
#include "economy/spin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/shown_counter.h"
#include "platform/ui.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

TEST(SpinOdds, EachDrawMapsToItsSector) {
  struct Band {
    int first, last, sector;
  };
  // The bands cover 1 to 100 without gap or overlap, so a band's width is its chance in percent:
  // 22 to 50 is 29 numbers, 29%.
  const Band bands[] = {{1, 1, 4}, {2, 3, 6}, {4, 15, 5}, {16, 20, 2}, {21, 21, 7}, {22, 50, 3}, {51, 100, 1}};
  for (const Band& b : bands)
    for (int r = b.first; r <= b.last; ++r) EXPECT_EQ(Spin::sectorFor(r), b.sector) << "r = " << r;
  // Numbers outside the range map to 0, which is no sector.
  for (int r : {0, -5, 101}) EXPECT_EQ(Spin::sectorFor(r), 0) << "r = " << r;
}

// 10,000 seeded draws as a spin makes them: each sector's share within four
// standard deviations of its chance.
TEST(SpinOdds, TenThousandSeededDrawsFallWithinTheirExpectedRanges) {
  // The fixed seed gives the same draws on each run, so the result does not vary by chance.
  Random random(20261226);
  constexpr int kDraws = 10'000;
  std::map<int, int> seen;
  for (int i = 0; i < kDraws; ++i) ++seen[Spin::sectorFor(random.intInclusive(1, 100))];
  const std::map<int, double> chance = {{1, 0.50}, {2, 0.05}, {3, 0.29}, {4, 0.01}, {5, 0.12}, {6, 0.02}, {7, 0.01}};
  EXPECT_EQ(seen.count(0), 0u);
  for (const auto& [sector, p] : chance) {
    // For a 1% sector: 100 expected, a deviation of about 9.95, so roughly 60 to 140 hits pass.
    const double expected = p * kDraws, spread = 4 * std::sqrt(kDraws * p * (1 - p));
    EXPECT_NEAR(seen[sector], expected, spread) << "sector " << sector;
  }
}

TEST(SpinLabel, TheTimeLeftHasAtLeastTwoDigitsInEachPart) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // Time already past reads as zero, and hours are not wrapped at a day: 27 hours stay 27, and 100
  // hours take three digits.
  const Case cases[] = {{6 * 3600, "06:00:00"},   {6 * 3600 - 1, "05:59:59"}, {5 * 3600 + 59 * 60 + 30, "05:59:30"},
                        {61, "00:01:01"},         {1, "00:00:01"},            {0, "00:00:00"},
                        {-30, "00:00:00"},        {27 * 3600 + 5, "27:00:05"}, {100 * 3600, "100:00:00"}};
  for (const Case& c : cases)
    EXPECT_EQ(Spin::timeLeftText(TimeSpan::fromSeconds(static_cast<double>(c.seconds))), c.text) << c.seconds;
  // Whole seconds only: a part of one is not rounded up.
  EXPECT_EQ(Spin::timeLeftText(TimeSpan{TimeSpan::kTicksPerSecond * 59 + 9'999'999}), "00:00:59");
}

// ---- on the scene's wheel ----

// A seed whose first draw from 1 to 100 is `r`.
std::uint64_t seedDrawing(int r) {
  // The search has no upper limit, so `r` must lie from 1 to 100 or it does not end.
  for (std::uint64_t s = 1;; ++s) {
    Random random(s);
    if (random.intInclusive(1, 100) == r) return s;
  }
}

struct WheelFixture : test::GameFixture {
  Spin* spin = nullptr;
  // A zero argument keeps the scene's own value. Both values are set before the panel opens,
  // because the wheel works out its sector angle from them then.
  explicit WheelFixture(int sectors = 0, int step = 0) {
    startLevel();
    if (sectors) wheel().numberOfGift = sectors;
    if (step) wheel().percentEachSpin = step;
    object("SpinWheelPanel").setActive(true);
    world->runFrames(1);
  }
  Spin& wheel() { return component<Spin>("Wheel"); }
  // One spin that draws `r`, run to its end with the panels it shows closed.
  void spinDrawing(int r) {
    // Reseeded right before the spin, so that the spin's draw is the first one taken from the new
    // seed.
    world->random().reseed(seedDrawing(r));
    wheel().RotateNow();
    // The extra three seconds leave time for the prize and its panels after the wheel has stopped.
    world->runFor(wheel().timeRotate + 3);
    for (const char* panel : {"OtherRewardPanel", "RewardPanelCoin", "RewardPanelSpin", "RewardPanelSpin2"})
      object(panel).setActive(false);
  }
  float angle() { return math::eulerAngles(object("Wheel").transform().localRotation()).z; }
};

// The shorter way round the circle, so 359.99 and 0 are 0.01 apart and not almost a full turn.
float turnDistance(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360 - d);
}

// Whatever the wheel's angle before the spin, it stops at sector x angle.
TEST(SpinOnTheWheel, StopsOnTheDrawnSectorWhateverItsStart) {
  struct Case {
    int sectors, r, sector;
    float stop;
  };
  // The stop is sector times 360 over the number of sectors, less whole turns. Sector 7 on a wheel
  // of six gives 420, which is 60, the same place as sector 1; on a wheel of seven it gives 360,
  // which is 0.
  const Case cases[] = {{7, 51, 1, 360.0f / 7},     {7, 1, 4, 4 * 360.0f / 7}, {7, 21, 7, 0},
                        {7, 16, 2, 2 * 360.0f / 7}, {6, 21, 7, 60},            {6, 51, 1, 60},
                        {6, 4, 5, 300}};
  for (const Case& c : cases)
    for (const float start : {0.0f, 37.5f, 200.0f, 359.5f}) {
      SCOPED_TRACE(std::to_string(c.sectors) + " sectors, r = " + std::to_string(c.r) + ", from " + std::to_string(start));
      // A new wheel for each start, so that no angle or bar value carries over from the spin
      // before.
      WheelFixture f(c.sectors);
      f.object("Wheel").transform().setLocalRotation(math::euler(0, 0, start));
      f.spinDrawing(c.r);
      EXPECT_EQ(f.wheel().indexGiftRandom, c.sector);
      EXPECT_LT(turnDistance(f.angle(), c.stop), 0.01f) << f.angle();
    }
}

// Mid-spin the wheel turns only forward, eased: faster at first than at the end.
TEST(SpinOnTheWheel, TurnsForwardAndSlowsToItsStop) {
  WheelFixture f;
  Spin& spin = f.wheel();
  f.world->random().reseed(seedDrawing(60));
  spin.RotateNow();
  float last = 0, travelled = 0, early = 0, late = 0;
  const int frames = static_cast<int>(spin.timeRotate * 60);
  for (int i = 0; i < frames; ++i) {
    f.world->runFrames(1);
    // Wraps a step over the full circle: from 350 to 5 is 15 forward. A small step backward would
    // come out near 360 and push the total far off. This needs less than a full turn per frame.
    const float step = std::fmod(f.angle() - last + 360, 360.0f);
    last = f.angle();
    // The first step is measured from an assumed 0, not from a start angle read off the wheel, so
    // it is left out.
    if (i == 0) continue;
    travelled += step;
    if (i < frames / 10) early += step;
    if (i > frames * 9 / 10) late += step;
  }
  // Compares the first tenth of the frames with the last tenth.
  EXPECT_GT(early, 4 * late);
  // The stop lies on a sector, not on a whole turn, so the total may differ by up to one turn,
  // with a degree for rounding.
  EXPECT_NEAR(travelled, spin.numberCircleRotate * 360, 360 + 1) << "about its whole turns";
}

TEST(SpinOnTheWheel, TheBarPaysAt20And60AndEmptiesAt100) {
  struct Case {
    int step;
    std::vector<int> values;      // stored after each spin
    std::vector<const char*> panels;  // shown by each spin, or "" for none
  };
  // In steps of 20 the fifth spin reaches 100, pays and stores 0, and the sixth starts over. In
  // steps of 30 the bar goes from 90 to 120 and is stored as 0, not 20; going past 20 on the way
  // to 30 pays nothing.
  const Case cases[] = {
      {20, {20, 40, 60, 80, 0, 20}, {"RewardPanelCoin", "", "RewardPanelSpin", "", "RewardPanelSpin2", "RewardPanelCoin"}},
      // A step that misses 100 still empties the bar when it passes it.
      {30, {30, 60, 90, 0, 30}, {"", "RewardPanelSpin", "", "RewardPanelSpin2", ""}},
  };
  for (const Case& c : cases) {
    WheelFixture f(0, c.step);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(c.step) + ", spin " + std::to_string(i + 1));
      std::map<std::string, int> before;
      // The counters are running totals, so one spin's share is the difference from these.
      for (const char* p : {"RewardPanelCoin", "RewardPanelSpin", "RewardPanelSpin2"})
        before[p] = f.component<ShownCounter>(p).shown();
      f.world->random().reseed(seedDrawing(51));  // 200 coins: no item panel in the way
      f.wheel().RotateNow();
      f.world->runFor(f.wheel().timeRotate + 3);
      EXPECT_EQ(f.prefs().getInt("latestRewardBarPercent", -1), c.values[i]);
      EXPECT_EQ(f.wheel().latestRewardBarPercent, c.values[i]);
      EXPECT_FLOAT_EQ(f.component<Image>("reward_bar_on").fillAmount(), static_cast<float>(c.values[i]) / 100);
      for (const auto& [panel, shown] : before)
        EXPECT_EQ(f.component<ShownCounter>(panel).shown() - shown, panel == std::string(c.panels[i]) ? 1 : 0) << panel;
      // Closed again so that the next spin can show them anew and be counted.
      for (const char* p : {"RewardPanelCoin", "RewardPanelSpin", "RewardPanelSpin2"}) f.object(p).setActive(false);
      EXPECT_FALSE(f.wheel().isRotate);
    }
  }
}

// The prize, the coins' count-up and a bar reward each sound the reward clip.
TEST(SpinOnTheWheel, APrizeAndABarRewardSoundTheRewardClip) {
  WheelFixture f;
  // The sound record keeps growing, so callers compare the count before and after a spin.
  const auto rewards = [&] {
    int n = 0;
    for (const SoundPlay& p : Audio::of(*f.world).record()) n += p.kind == SoundPlay::Kind::OneShot && p.clip == "RewardSFX";
    return n;
  };
  struct Step {
    const char* what;
    int sounds;
  };
  // Both steps run on one wheel, so their order matters: the first spin brings the bar to 20,
  // which pays, the second to 40, which does not.
  const Step steps[] = {{"200 coins and the bar's coin panel", 3}, {"200 coins, the bar at 40", 2}};
  for (const Step& step : steps) {
    const int before = rewards();
    f.spinDrawing(51);
    EXPECT_EQ(rewards() - before, step.sounds) << step.what;
  }
}

TEST(SpinOnTheWheel, OneSpinAtATimeWithItsButtonsOff) {
  WheelFixture f;
  Spin& spin = f.wheel();
  spin.RotateNow();
  // Called while the wheel turns, this must be ignored; a second spin would have left the bar at
  // 40.
  spin.RotateNow();
  f.world->runFrames(1);
  for (const char* b : {"free", "ads", "BackButton"}) EXPECT_FALSE(f.component<Button>(b).interactable) << b;
  f.world->runFor(spin.timeRotate + 3);
  EXPECT_EQ(f.prefs().getInt("latestRewardBarPercent", -1), 20) << "one spin filled the bar once";
  EXPECT_TRUE(f.component<Button>("ads").interactable);
  EXPECT_TRUE(f.component<Button>("BackButton").interactable);
  EXPECT_TRUE(f.component<Button>("free").interactable) << "nothing armed the timer: still due";
}

TEST(SpinOnTheWheel, SceneValuesThatCannotWorkAreReportedAndReplaced) {
  test::GameFixture f;
  // Written before the level starts, so that the wheel finds a stored value above its range of 0
  // to 100.
  f.prefs().setInt("latestRewardBarPercent", 250);
  f.startLevel();
  Spin& spin = f.component<Spin>("Wheel");
  // Zero sectors would leave no angle to divide the circle by.
  spin.numberOfGift = 0;
  spin.percentEachSpin = -20;
  f.object("SpinWheelPanel").setActive(true);
  f.world->runFrames(1);
  EXPECT_EQ(spin.numberOfGift, 6);
  // 360 degrees over the replacement count of 6, so the angle is worked out after the count is
  // corrected.
  EXPECT_FLOAT_EQ(spin.angleOfOneGift, 60);
  EXPECT_EQ(spin.percentEachSpin, 20);
  EXPECT_EQ(spin.latestRewardBarPercent, 0);
  int reports = 0;
  for (const std::string& line : f.world->log().lines())
    reports += line.find("numberOfGift") != std::string::npos || line.find("percentEachSpin") != std::string::npos ||
               line.find("latestRewardBarPercent") != std::string::npos;
  // Lines are counted, not names, so each of the three bad values needs a line of its own and must
  // be reported once.
  EXPECT_EQ(reports, 3);
}

}  // namespace
}  // namespace bf
