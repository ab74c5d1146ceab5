/*
 * Tests the way from the role screen into play. A role offer is paid for with a rewarded video:
 * watched to its end, it replaces the player's object and the role's labels and pictures;
 * otherwise everything stays. The later tests cover the start itself: the level_start event, the
 * countdown, the boosters and the spell of ghost protection. Offers are set by hand, so no test
 * depends on a random draw.
 */
#include <gtest/gtest.h>

#include "actors/player_movement.h"
#include "flow/game_manager.h"
#include "flow/roles.h"
#include "host/services/recording_haptics.h"
#include "platform/ui.h"
#include "services/ads_fixture.h"

namespace bf {
namespace {

using test::AdsFixture;
using Kind = AnalyticsEntry::Kind;

std::string textOf(AdsFixture& f, const std::string& name) { return f.component<Text>(name).text; }
// Asks for the whole chain of parents, so an object that is itself active still counts as hidden
// under an inactive parent.
bool shown(AdsFixture& f, const std::string& name) { return f.object(name).activeInHierarchy(); }

// The role screen is up, as after tapping play.
void openRoleScreen(AdsFixture& f) {
  f.gm().ChooseRole->setActive(true);
  f.world->runFrames(1);
}

// Offer `i` (1 to 3) shows this role.
void setOffer(GameManager& gm, int i, int role) {
  (i == 1 ? gm.r1 : i == 2 ? gm.r2 : gm.r3) = role;
  // Picks the controller's own label by reference, so the text on the offer changes together with
  // the role number above.
  Ref<Text>& label = i == 1 ? gm.SRoleText1 : i == 2 ? gm.SRoleText2 : gm.SRoleText3;
  label->text = std::string(roles::info(role).label);
}

TEST(RoleOffers, AWatchedVideoSwapsToTheOfferedFighterKeepingTheLook) {
  AdsFixture f;
  GameManager& gm = f.gm();
  openRoleScreen(f);
  setOffer(gm, 2, 3);  // Hunter, weapon variant 7
  gm.w2 = 7;
  // Turns false when the first fighter is destroyed, which shows that the swap made a new object
  // instead of changing the old one.
  ObjectRef before = gm.PlayerObject;
  const auto videos = f.shows("rewarded").size();
  gm.S2();
  f.world->runFor(1.0);
  ASSERT_EQ(f.shows("rewarded").size(), videos + 1);
  EXPECT_EQ(f.shows("rewarded").back().placement, "Choose_Role");
  EXPECT_FALSE(before);
  EXPECT_EQ(gm.PlayerObject->name(), "HunterCharacter" + std::to_string(gm.playerIndex));
  EXPECT_EQ(gm.playerRole, 3);
  EXPECT_EQ(gm.weaponIndex, 7);
  EXPECT_EQ(textOf(f, "RoleText"), "Hunter");
  EXPECT_EQ(f.component<Text>("RoleText").color, gm.HunterColor);
  EXPECT_EQ(f.component<Image>("WeI").picture, gm.weaponHunter[7]);
  EXPECT_FALSE(gm.isPlayerMonster);
  EXPECT_FALSE(shown(f, "ChooseRole"));
  EXPECT_TRUE(shown(f, "ChooseRole2"));
  // The old fighter must be gone by now, or a search by tag would find two players.
  EXPECT_EQ(f.world->findAllWithTag("Player").size(), 1u);
  // The weapon of the offer is the one the character holds.
  PlayerMovement& pm = *gm.playerMovement();
  EXPECT_TRUE(pm.PlayerWeapon[7]->activeSelf());
  EXPECT_FALSE(pm.PlayerWeapon[0]->activeSelf());
}

// Unlike a fighter, the monster's object has no playerIndex in its name, and its hit box carries a
// tag of its own.
TEST(RoleOffers, AMonsterOfferMakesThePlayerAMonster) {
  AdsFixture f;
  GameManager& gm = f.gm();
  openRoleScreen(f);
  setOffer(gm, 3, 8);
  gm.S3();
  f.world->runFor(1.0);
  EXPECT_TRUE(gm.isPlayerMonster);
  EXPECT_EQ(gm.PlayerObject->name(), "HuggyChar");
  EXPECT_EQ(gm.playerRole, 8);
  EXPECT_EQ(textOf(f, "RoleText"), "HUGGY");
  EXPECT_EQ(f.component<Image>("WeI").picture, gm.HuggySprite);
  EXPECT_EQ(gm.playerMovement()->HitBox->tag(), "MonsterSlimPlayer");
}

struct UnpaidCase {
  const char* name;
  bool ready;
  RewardedOutcome outcome;
};

// The three ways a video can fail to pay: closed early, failed to display, or none ready. Each
// must leave the player's object, role and screens alone.
class UnpaidOffer : public ::testing::TestWithParam<UnpaidCase> {};

TEST_P(UnpaidOffer, LeavesTheRoleAsItWas) {
  const UnpaidCase& c = GetParam();
  AdsFixture f;
  GameManager& gm = f.gm();
  openRoleScreen(f);
  if (!c.ready) {
    // Turned off before the warm-up video uses up the loaded one, so the load that follows finds
    // nothing. The ASSERT below makes sure of it before the offer is tapped.
    f.sim().ads.setFill(MediatedFormat::Rewarded, false);
    f.sim().ads.setRewardedOutcome(RewardedOutcome::Close);
    f.ads().ShowVideoAds(&gm, {}, {}, "warm-up");
    f.world->runFor(0.5);
    ASSERT_FALSE(f.mediation().IsVideoRewardAdsReady());
  }
  f.sim().ads.setRewardedOutcome(c.outcome);
  setOffer(gm, 1, 9);
  ObjectRef before = gm.PlayerObject;
  const int role = gm.playerRole;
  const std::string label = textOf(f, "RoleText");
  // Counted just before the tap, so that the tap's own impact shows as exactly one more.
  const auto clicks = dynamic_cast<RecordingHaptics&>(Haptics::of(*f.world)).impacts().size();
  gm.S1();
  f.world->runFor(1.0);
  EXPECT_TRUE(before);
  EXPECT_EQ(gm.PlayerObject, before);
  EXPECT_EQ(gm.playerRole, role);
  EXPECT_EQ(textOf(f, "RoleText"), label);
  EXPECT_FALSE(gm.isPlayerMonster);
  EXPECT_TRUE(shown(f, "ChooseRole"));
  EXPECT_FALSE(shown(f, "ChooseRole2"));
  // The button still answers the finger.
  EXPECT_EQ(dynamic_cast<RecordingHaptics&>(Haptics::of(*f.world)).impacts().size(), clicks + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnpaidOffer,
                         ::testing::Values(UnpaidCase{"ClosedEarly", true, RewardedOutcome::Close},
                                           UnpaidCase{"DisplayFailed", true, RewardedOutcome::Fail},
                                           UnpaidCase{"NoneReady", false, RewardedOutcome::Watch}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(StartOfPlay, TapPlayStartsTheClockAndSendsLevelStart) {
  AdsFixture f;
  f.gm().level = 4;
  // Moves the clock on, so that a startTime left at 0 would not pass.
  f.world->runFor(0.5);
  const double now = f.world->time().gameTime;
  f.gm().TapPLay();
  EXPECT_FLOAT_EQ(f.gm().startTime, static_cast<float>(now));
  const auto events = f.journal(Kind::Event);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "level_start");
  // The event carries the controller's level plus one: level 4 is sent as 5.
  EXPECT_EQ(events.back().params, std::vector{AnalyticsParam::integer("level", 5)});
}

// Two timers run from the same confirmation: the label counts down for 3 s while the ghost
// protection lasts 4 s, so the player stays protected for a second after the label goes.
TEST(StartOfPlay, ConfirmingReleasesTheActorsWithFourSecondsOfGhostAndACountdown) {
  AdsFixture f;
  GameManager& gm = f.gm();
  PlayerMovement& pm = *gm.playerMovement();
  gm.GamePlayUI->setActive(true);  // the confirm button shows it
  gm.DoneSelectRole();
  EXPECT_FALSE(gm.isGamePause);
  EXPECT_FALSE(gm.Cinemachinecam0->activeSelf());
  EXPECT_TRUE(pm.GhostIn);
  Transform* ringAt = gm.PlayerObject->transform().find("VongBaoVe");
  ASSERT_NE(ringAt, nullptr);
  // Kept for the check after the loop, so the ring must be switched off when protection ends, not
  // destroyed.
  GameObject* ring = &ringAt->gameObject();
  EXPECT_TRUE(ring->activeSelf());
  std::vector<std::string> countdown;
  const double began = f.world->time().gameTime;
  // -1 means not seen yet. If either event never comes, the value stays negative and the
  // comparison with 3 or 4 s fails.
  double ghostEnded = -1, labelGone = -1;
  while (f.world->time().gameTime - began < 5) {
    // Records a text only when it differs from the last one, so the many frames that show the same
    // second give one entry.
    if (shown(f, "StartIn3s") && (countdown.empty() || countdown.back() != textOf(f, "StartIn3s")))
      countdown.push_back(textOf(f, "StartIn3s"));
    if (labelGone < 0 && !shown(f, "StartIn3s")) labelGone = f.world->time().gameTime - began;
    if (ghostEnded < 0 && !pm.GhostIn) ghostEnded = f.world->time().gameTime - began;
    f.world->runFrames(1);
  }
  EXPECT_EQ(countdown, (std::vector<std::string>{"STARTING IN 2", "STARTING IN 1", "STARTING IN 0"}));
  // The loop looks once a frame, so the moment found may be a little late; two frames of 1/60 s
  // are allowed.
  EXPECT_NEAR(labelGone, 3.0, 1.0 / 30);
  EXPECT_NEAR(ghostEnded, 4.0, 1.0 / 30);
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_FALSE(gm.maskIndicator->enabled());
}

TEST(StartOfPlay, AMonsterPastTheFirstLayoutLosesTheFirstBooster) {
  AdsFixture f;
  GameManager& gm = f.gm();
  gm.isPlayerMonster = true;
  gm.level = 1;
  // Hidden first, so that finding it active afterwards proves the confirmation switched it on.
  gm.Booster2->setActive(false);
  gm.DoneSelectRole();
  EXPECT_FALSE(gm.Booster1->activeSelf());
  EXPECT_TRUE(gm.Booster2->activeSelf());
  EXPECT_TRUE(gm.Booster3->activeSelf());
}

// The first ghost covers 0 to 4 s and the second 2 to 6 s. Both share the one GhostIn flag, so at
// 4.1 s the first one's end has cleared it although the second ring is still up.
TEST(StartOfPlay, ASecondGhostEndsProtectionWhenTheFirstEnds) {
  AdsFixture f;
  GameManager& gm = f.gm();
  PlayerMovement& pm = *gm.playerMovement();
  gm.GhostIn3s();
  f.world->runFor(2.0);
  gm.GhostIn3s();
  f.world->runFor(2.1);
  EXPECT_FALSE(pm.GhostIn);
  int ringsUp = 0;
  // Both rings have the same name, so the children are counted one by one; a search by name could
  // not tell how many are active.
  for (GameObject* c : gm.PlayerObject->children())
    if (c->name() == "VongBaoVe" && c->activeSelf()) ++ringsUp;
  EXPECT_EQ(ringsUp, 1);  // the second ring stays for 2 s more
  // Now at 6.1 s, past the end of the second ghost, so no ring may be left active.
  f.world->runFor(2.0);
  for (GameObject* c : gm.PlayerObject->children())
    if (c->name() == "VongBaoVe") {
      EXPECT_FALSE(c->activeSelf());
    }
}

}  // namespace
}  // namespace bf
