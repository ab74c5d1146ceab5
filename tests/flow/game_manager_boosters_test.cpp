// The boosters bought with a video: the ghost's ten seconds and its label, and
// a video left unwatched giving nothing.
#include <gtest/gtest.h>

#include "actors/player_movement.h"
#include "flow/game_manager.h"
#include "platform/renderer.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"
#include "services/ads_fixture.h"

namespace bf {
namespace {

using test::AdsFixture;

constexpr double kFrame = 1.0 / 60.0;

bool usable(const ObjectRef& button) { return button->getComponent<Button>()->interactable; }

// Runs frames until the game clock has moved `seconds` on (it stands while an ad is up).
void runGame(AdsFixture& f, double seconds) {
  const double until = f.world->time().gameTime + seconds - kFrame / 2;
  for (int i = 0; i < 100000 && f.world->time().gameTime < until; ++i) f.world->runFrames(1);
}

// Runs frames until the ghost starts (the video closed with its reward), at most 5 s.
bool waitForGhost(AdsFixture& f) {
  for (int i = 0; i < 300 && !f.gm().isInBoost1; ++i) f.world->runFrames(1);
  return f.gm().isInBoost1;
}

TEST(GhostBooster, TenSecondsUnhitWithTheLabelFromNineToZeroThenTheButtonGoes) {
  AdsFixture f;
  GameManager& gm = f.gm();
  gm.isGamePause = false;
  gm.Booster1->setActive(true);
  gm.booster1();
  ASSERT_TRUE(waitForGhost(f));
  EXPECT_EQ(f.shows("rewarded").back().placement, "Booster");
  EXPECT_EQ(gm.countDownTimeBoost1->text, "9");
  EXPECT_FALSE(usable(gm.Booster1));
  PlayerMovement& pm = *gm.playerMovement();
  EXPECT_EQ(pm.MainChar->getComponentInChildren<MeshRenderer>(true)->material(), gm.tranMat);
  runGame(f, 8.5);
  EXPECT_EQ(gm.countDownTimeBoost1->text, "1");
  runGame(f, 0.5 + kFrame);  // nine seconds after the reward
  EXPECT_EQ(gm.countDownTimeBoost1->text, "0");
  EXPECT_TRUE(gm.isInBoost1);
  EXPECT_TRUE(pm.GhostIn);  // hits pass through the player
  EXPECT_TRUE(gm.Booster1->activeSelf());
  runGame(f, 1.0);
  EXPECT_FALSE(gm.isInBoost1);
  EXPECT_FALSE(pm.GhostIn);
  EXPECT_FALSE(gm.Booster1->activeSelf());
  EXPECT_NE(pm.MainChar->getComponentInChildren<MeshRenderer>(true)->material(), gm.tranMat);
}

TEST(Boosters, AVideoClosedEarlyGivesNothingAndLeavesTheButtonsUsable) {
  AdsFixture f;
  GameManager& gm = f.gm();
  gm.isGamePause = false;
  f.sim().ads.setRewardedOutcome(RewardedOutcome::Close);
  for (const ObjectRef* b : {&gm.Booster1, &gm.Booster2, &gm.Booster3}) (*b)->setActive(true);
  const int enemies = gm.enemy;
  gm.booster1();
  f.world->runFor(2.0);
  gm.booster2();
  f.world->runFor(2.0);
  gm.booster3();
  f.world->runFor(2.0);
  EXPECT_FALSE(gm.isInBoost1);
  EXPECT_TRUE(gm.targets.empty());
  EXPECT_EQ(gm.enemy, enemies);
  for (const ObjectRef* b : {&gm.Booster1, &gm.Booster2, &gm.Booster3}) EXPECT_TRUE(usable(*b));
}

}  // namespace
}  // namespace bf
