/*
 * Starts the game scene on a test fixture and checks what the level controller makes of the stored
 * preferences, then drives it through a win, a second controller, the developer keys and a
 * respawn. A test writes its preferences or its level error first, because set-up reads them as
 * the scene loads; startLevel() then hands back the live controller. Results are read from the
 * controller's public fields, the scene's named objects, the preferences and the log. Loading the
 * scene again on the same fixture keeps the preferences, which is how a retry is played out.
 */
#include <gtest/gtest.h>

#include <set>

#include "actors/player_movement.h"
#include "flow/game_manager.h"
#include "flow/roles.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render_settings.h"
#include "platform/ui.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

// Looks the label up anew on each call, so it can be used again after more frames or another scene
// load.
std::string textOf(GameFixture& f, const std::string& name) { return f.component<Text>(name).text; }

TEST(LevelSetup, FirstLaunchUsesEveryDefault) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  EXPECT_EQ(f.levels->lastRequested, 0);  // Level0
  EXPECT_EQ(textOf(f, "levelText"), "LEVEL 1");
  EXPECT_EQ(gm.vibra, 1);
  EXPECT_EQ(textOf(f, "vibraText"), "VIBRATION ON");
  EXPECT_EQ(gm.playerIndex, 0);
  EXPECT_EQ(gm.PetIndex, 0);
  EXPECT_EQ(gm.coinCount, 0);
  EXPECT_EQ(textOf(f, "coinText"), "0");
  // The offers have defaults of their own instead of 0. Skins 19 and 14 are the ones wheel sectors
  // 2 and 6 pay, and 1 is the pet of sector 4.
  EXPECT_EQ(gm.RewardSkinsIndex, 26);
  EXPECT_EQ(gm.SpinSkinsIndex, 5);
  EXPECT_EQ(gm.SpinSkinsIndex2, 9);
  EXPECT_EQ(gm.SSkinsIndex1, 19);
  EXPECT_EQ(gm.SSkinsIndex2, 14);
  EXPECT_EQ(gm.PetSkinsSpinIndex, 1);
  EXPECT_EQ(textOf(f, "fillText"), "0%");
  EXPECT_FALSE(f.object("StatsPlayer").activeSelf());
  EXPECT_FALSE(f.object("SpinButton").activeSelf());
  EXPECT_FALSE(f.object("ShopButton").activeSelf());
  EXPECT_FALSE(f.object("SkinButton").activeSelf());
  EXPECT_TRUE(f.object("Hand").activeSelf());
  EXPECT_FALSE(f.object("RateUsPanel").activeSelf());
  EXPECT_EQ(RenderSettings::of(*f.world).sky.name, "DaySky");
  // The opponents were counted before the controller's first update: no win.
  EXPECT_EQ(gm.totalEnemy, 3);
  EXPECT_EQ(gm.enemy, 3);
  EXPECT_FALSE(gm.isGameEnd);
  EXPECT_TRUE(gm.isGamePause);
  // The stats of level 0 on every upgrade.
  auto& stats = f.world->shared<PlayerMovement>();
  EXPECT_FLOAT_EQ(stats.moveSpeed, 8.0f);
  EXPECT_FLOAT_EQ(stats.size, 4.0f);
  EXPECT_FLOAT_EQ(stats.atkSpeed, 2.0f);
  // A price is 50 * (level + 1), so level 0 asks 50. The labels count from one, which makes level
  // 0 read LV1.
  EXPECT_EQ(textOf(f, "priceTextSpeed"), "50");
  EXPECT_EQ(textOf(f, "SpeedLV"), "LV1");
  EXPECT_EQ(textOf(f, "SizeLV2"), "LV1");
  // With no coins every coin button gave way to the video button.
  EXPECT_FALSE(f.object("UpgradeSpeed").activeSelf());
  EXPECT_TRUE(f.object("SpeedAdsBtn").activeSelf());
  // The player character exists under the spawn anchor, at the size stat.
  ASSERT_TRUE(gm.PlayerObject);
  EXPECT_EQ(gm.PlayerObject->parent(), &f.object("PlayerInitiate"));
  EXPECT_FLOAT_EQ(gm.PlayerObject->transform().localScale().x, 4.0f);
  EXPECT_TRUE(f.world->contentErrors().empty());
}

TEST(LevelSetup, StoredLevelsDriveTheMenu) {
  struct Case {
    int stored;
    bool stats, menuButtons, hand;
  };
  // The cases sit on both sides of each threshold: the stats panel and menu buttons appear from
  // stored level 1, the hand goes from stored level 2, and 10 is the last layout that keeps the
  // scene's own sky.
  for (Case c : {Case{0, false, false, true}, Case{1, true, true, true}, Case{2, true, true, false},
                 Case{10, true, true, false}}) {
    GameFixture f;
    f.prefs().setInt("level", c.stored);
    f.prefs().setInt("levelNext", c.stored + 1);
    f.startLevel();
    EXPECT_EQ(f.levels->lastRequested, c.stored);
    EXPECT_EQ(f.object("StatsPlayer").activeSelf(), c.stats) << c.stored;
    EXPECT_EQ(f.object("ShopButton").activeSelf(), c.menuButtons) << c.stored;
    EXPECT_EQ(f.object("Hand").activeSelf(), c.hand) << c.stored;
    // Levels are stored from zero and shown from one: a stored 10 reads LEVEL 11.
    EXPECT_EQ(textOf(f, "levelText"), "LEVEL " + std::to_string(c.stored + 1));
    EXPECT_EQ(RenderSettings::of(*f.world).sky.name, "DaySky") << "layouts up to 10 keep the scene's sky";
  }
}

TEST(LevelSetup, RatePanelShowsOnceAtLayoutSix) {
  GameFixture f;
  f.prefs().setInt("level", 6);
  f.startLevel();
  EXPECT_TRUE(f.object("RateUsPanel").activeSelf());
  EXPECT_EQ(f.prefs().getInt("ShowedRate"), 1);
  f.world->loadScene("GameScene");  // a retry of the same level
  // The preferences outlive the reload, so the ShowedRate flag written by the first load is what
  // keeps the panel hidden on this one.
  f.world->runFrames(2);
  EXPECT_FALSE(f.object("RateUsPanel").activeSelf());
}

TEST(LevelSetup, LevelsAboveFiftyDrawALayoutOnEveryLoad) {
  GameFixture f;
  f.prefs().setInt("level", 51);
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    f.world->loadScene("GameScene");
    f.world->runFrames(2);
  }
  for (int n : f.levels->requested) {
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 47);
    seen.insert(n);
  }
  // Layouts 0 to 47 make 48 choices. Sixty even draws would give about 34 different ones, so
  // asking for more than 20 proves variety with room to spare.
  EXPECT_GT(seen.size(), 20u);
  EXPECT_EQ(f.prefs().getInt("level"), 51) << "the stored level is left alone";
  // The upgrade panel follows the stored number, not the drawn one.
  EXPECT_TRUE(f.object("StatsPlayer").activeSelf());
}

TEST(LevelSetup, HighLayoutsPickARandomSky) {
  GameFixture f;
  f.prefs().setInt("level", 11);
  f.startLevel();
  std::string sky = RenderSettings::of(*f.world).sky.name;
  // rfind from position 0 can match only at the start, so this is a prefix test. The scene's own
  // DaySky would fail it.
  EXPECT_EQ(sky.rfind("sky", 0), 0u) << sky;
}

TEST(LevelSetup, UnlockedCharactersAreListedInOrder) {
  GameFixture f;
  // A skin's unlock flag is stored under its number as text. Writing 7 before 3 shows that the
  // list's order comes from the numbers and not from the order of writing.
  f.prefs().setInt("7", 1);
  f.prefs().setInt("3", 1);
  f.prefs().setInt("4", 2);  // not exactly 1: locked
  f.prefs().setInt("31", 1);
  GameManager& gm = f.startLevel();
  EXPECT_EQ(gm.CharacterSkinOpened, (std::vector<int>{3, 7, 31}));
}

TEST(LevelSetup, OutOfRangeStoredIndicesReadAsTheirDefaults) {
  GameFixture f;
  // Each value lies outside its range and must fall back to its own default, not to the nearest
  // bound: a speed level of 99 reads as 0, not as the top level 19.
  f.prefs().setInt("playerIndex", 40);
  f.prefs().setInt("rewardSkinsIndex", -2);
  f.prefs().setInt("speedLevel", 99);
  GameManager& gm = f.startLevel();
  EXPECT_EQ(gm.playerIndex, 0);
  EXPECT_EQ(gm.RewardSkinsIndex, 26);
  EXPECT_EQ(gm.speedLevel, 0);
  EXPECT_EQ(f.prefs().getInt("playerIndex"), 40) << "the stored value is left alone";
}

TEST(LevelSetup, BadLayoutKeepsTheLevelEndedAndSaysWhy) {
  GameFixture f;
  // The fixture's level source answers the request with this error, and its text must reach
  // layoutError and the log.
  f.levels->error = "Level0.json: opponents: expected at least one opponent";
  GameManager& gm = f.startLevel();
  // The extra frames give the win check its chance to run, so a level without a layout could show
  // up here as a false win.
  f.world->runFrames(10);
  EXPECT_TRUE(gm.isGameEnd);
  EXPECT_FALSE(gm.isGameWin) << "a level that never started is not won";
  EXPECT_NE(gm.layoutError.find("Level0.json"), std::string::npos);
  EXPECT_EQ(textOf(f, "levelText"), "LEVEL UNAVAILABLE");
  auto lines = f.world->log().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Level0.json") != std::string::npos; }));
}

TEST(LevelLoop, WinsOnceWhenTheLastOpponentIsGone) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  // The count is written directly instead of removing opponents. The win is noticed in the update
  // of the next frame, hence the single frame below.
  gm.enemy = 0;
  f.world->runFrame();
  EXPECT_TRUE(gm.isGameEnd);
  EXPECT_TRUE(gm.isGameWin);
  // With none of the three opponents left the bar stands full, where set-up began it at 0%.
  EXPECT_FLOAT_EQ(f.object("countEnemyLeftByImage").getComponent<Image>()->fillAmount(), 1.0f);
}

TEST(LevelLoop, SecondControllerRemovesItself) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  GameObject& extra = f.world->createObject("AnotherController");
  extra.addComponent<GameManager>();
  // After one frame the extra object must be gone from the scene, and the first controller must
  // still be the registered instance.
  f.world->runFrame();
  EXPECT_EQ(GameManager::instanceIn(*f.world), &gm);
  EXPECT_EQ(f.world->find("AnotherController"), nullptr);
}

TEST(DeveloperKeys, WorkOnlyInDeveloperMode) {
  for (bool dev : {false, true}) {
    GameFixture f(dev);
    f.prefs().setInt("coin", 5);
    f.prefs().setInt("speedLevel", 3);
    GameManager& gm = f.startLevel();
    Input::of(*f.world).keyPress(Key::Insert);
    f.world->runFrame();
    Input::of(*f.world).keyRelease(Key::Insert);
    // The second frame, run after the release, shows that one press pays once: 5 + 1000 = 1005, in
    // the field and in the preferences alike.
    f.world->runFrame();
    EXPECT_EQ(gm.coinCount, dev ? 1005 : 5);
    EXPECT_EQ(f.prefs().getInt("coin"), dev ? 1005 : 5);
    Input::of(*f.world).keyPress(Key::Delete);
    f.world->runFrame();
    // hasKey tells an erased value from a stored 0, which getInt with its default could not.
    EXPECT_EQ(f.prefs().hasKey("speedLevel"), !dev);
  }
}

TEST(DeveloperKeys, DeleteMakesTheNextLoadAFirstLaunch) {
  GameFixture f(true);
  f.prefs().setInt("level", 7);
  f.prefs().setInt("levelNext", 8);
  f.startLevel();
  Input::of(*f.world).keyPress(Key::Delete);
  f.world->runFrame();
  // Delete empties the preferences; loading the scene again makes set-up read them and fall back
  // to level 0.
  f.world->loadScene("GameScene");
  f.world->runFrames(2);
  EXPECT_EQ(f.levels->lastRequested, 0);
  EXPECT_EQ(textOf(f, "levelText"), "LEVEL 1");
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

TEST(SpawnPlayer, GivesAFighterRoleAndThreeDistinctOffers) {
  std::set<int> rolesSeen;
  // Roles are drawn at random, so one start proves little. Forty fixed seeds cover the draws and
  // still give the same result on each run of the test.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    test::GameFixture f(false, seed);
    GameManager& gm = f.startLevel();
    rolesSeen.insert(gm.playerRole);
    EXPECT_GE(gm.playerRole, 1);
    EXPECT_LE(gm.playerRole, 5);
    EXPECT_NE(gm.r1, gm.r2);
    EXPECT_NE(gm.r1, gm.r3);
    EXPECT_NE(gm.r2, gm.r3);
    for (int w : {gm.w1, gm.w2, gm.w3}) {
      EXPECT_GE(w, 0);
      EXPECT_LE(w, 13);
    }
    // The weapon range depends on the role: roles 3 and 4 go up to weapon 13, the other three up
    // to 16.
    const int maxWeapon = gm.playerRole == 3 || gm.playerRole == 4 ? 13 : 16;
    EXPECT_LE(gm.weaponIndex, maxWeapon);
    // The screen shows the role: its label, its weapon picture and its colour.
    const auto& roleText = *f.object("RoleText").getComponent<Text>();
    EXPECT_EQ(roleText.text, std::string(roles::info(gm.playerRole).label));
    // The expected label and colour come from the role table itself, so editing a role there does
    // not break this test.
    EXPECT_EQ(roleText.color, *colorFromHex(roles::info(gm.playerRole).colorHtml));
    EXPECT_EQ(f.component<Image>("ChooseRoleBGImageJustForChangeColor").color, roleText.color);
    EXPECT_FALSE(f.component<Image>("WeI").picture.empty());
    EXPECT_EQ(f.component<Text>("SRoleText1").text, std::string(roles::info(gm.r1).label));
  }
  // All five fighter roles must turn up over the forty seeds; a draw that leaves out an end of the
  // range 1 to 5 fails here.
  EXPECT_EQ(rolesSeen.size(), 5u);
}

TEST(SpawnPlayer, DestroyPlayerRemovesTheCharacterForARespawn) {
  test::GameFixture f;
  GameManager& gm = f.startLevel();
  // The reference turns false once its object is destroyed, while a plain pointer would dangle. It
  // is tested before another frame runs, so DestroyPlayer has to take effect at once.
  ObjectRef first = gm.PlayerObject;
  gm.DestroyPlayer();
  EXPECT_FALSE(first);
  gm.SpawnPlayer();
  f.world->runFrame();
  EXPECT_TRUE(gm.PlayerObject);
  // Exactly one tagged object means that the old character did not linger beside the new one.
  EXPECT_EQ(f.world->findAllWithTag("Player").size(), 1u);
}

}  // namespace
}  // namespace bf
