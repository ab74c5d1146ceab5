// What the bot's eyes make of a scene: the screen from the panels shown, the
// buttons by the operation they call, fighters by tag with their size, facing
// and whether they still stand.
#include <gtest/gtest.h>

#include "app/bot/scene_eyes.h"
#include "host/engine_systems.h"
#include "platform/math.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "platform/ui_button.h"
#include "support/game_fixture.h"
#include "support/test_world.h"

namespace bf::bot {
namespace {

struct BotEyes : ::testing::Test {
  std::unique_ptr<World> world = test::makeWorld();
  GameObject* target = nullptr;

  void SetUp() override {
    installEngineSystems(*world);
    target = &world->createObject("GameManager");
  }
  GameObject& panel(const char* name, bool shown) {
    GameObject& g = world->createObject(name);
    g.setActive(shown);
    return g;
  }
  Button& button(const char* name, GameObject& parent, const char* operation) {
    GameObject& g = world->createObject(name, &parent);
    Button& b = g.addComponent<Button>();
    b.add(ButtonAction::call(*target, "GameManager", operation));
    return b;
  }
  GameObject& fighter(const char* tag, Vec3 at, float scale) {
    GameObject& g = world->createObject(tag);
    g.setTag(tag);
    g.transform().setPosition(at);
    g.transform().setLocalScale({scale, scale, scale});
    return g;
  }
};

TEST_F(BotEyes, SeesTheLoseScreenItsButtonsAndTheFighters) {
  GameObject& over = panel("GameOverUI", true);
  panel("GameWinUI", false);
  GameObject& play = panel("GamePlayUI", false);
  // Named after its field, known by what it calls.
  button("Nothanksbutton", over, "Nothanks");
  button("RevivePlayer", over, "RevivePlayer").interactable = false;

  GameObject& player = fighter("Player", {1, 0, 2}, 3);
  player.addComponent<CapsuleCollider>(0.35f, 1.8f);
  player.transform().setRotation(math::euler(0, 90, 0));  // facing +x
  GameObject& rival = fighter("Enemy", {4, 0, -6}, 2);
  rival.addComponent<CapsuleCollider>(0.5f, 2.0f);
  rival.addComponent<SphereCollider>(1.5f).setTrigger(true);  // a sight, not the body
  auto& arrow = rival.addComponent<OffScreenIndicator>();
  GameObject& monster = fighter("Monster", {-3, 0, 0}, 1);
  monster.addComponent<SphereCollider>(0.8f);
  fighter("Untagged", {0, 0, 0}, 1);

  SceneEyes eyes(*world);
  BotView v;
  eyes.look(v);
  EXPECT_EQ(v.screen, Screen::Lost);
  EXPECT_TRUE(v.canTap(ButtonId::Nothanks));
  EXPECT_FALSE(v.canTap(ButtonId::RevivePlayer));
  EXPECT_FALSE(v.canTap(ButtonId::TapPLay));
  ASSERT_NE(eyes.button(ButtonId::Nothanks), nullptr);
  EXPECT_EQ(eyes.button(ButtonId::Nothanks)->name(), "Nothanksbutton");
  EXPECT_EQ(eyes.button(ButtonId::RevivePlayer), nullptr);

  ASSERT_TRUE(v.hasPlayer);
  EXPECT_FLOAT_EQ(v.player.position.x, 1);
  EXPECT_FLOAT_EQ(v.player.position.y, 2);
  EXPECT_FLOAT_EQ(v.playerScale, 3);
  EXPECT_NEAR(v.playerForward.x, 1, 1e-4);
  EXPECT_NEAR(v.playerForward.y, 0, 1e-4);

  ASSERT_EQ(v.opponents.size(), 2u);
  EXPECT_FLOAT_EQ(v.opponents[0].position.x, 4);
  EXPECT_FLOAT_EQ(v.opponents[0].position.y, -6);
  EXPECT_FLOAT_EQ(v.opponents[0].radius, 1.0f);  // the body's 0.5, at twice the size
  EXPECT_FLOAT_EQ(v.opponents[1].radius, 0.8f);
  EXPECT_EQ(v.livingOpponents(), 2u);

  // A dead rival loses its screen arrow; a destroyed monster is gone.
  arrow.setEnabled(false);
  world->destroy(monster);
  eyes.look(v);
  ASSERT_EQ(v.opponents.size(), 2u);
  EXPECT_FALSE(v.opponents[0].alive);
  EXPECT_FALSE(v.opponents[1].alive);
  EXPECT_EQ(v.livingOpponents(), 0u);

  // Back in play the fighters are looked for again: the corpse stays, the gone one does not.
  over.setActive(false);
  play.setActive(true);
  eyes.look(v);
  EXPECT_EQ(v.screen, Screen::Play);
  ASSERT_EQ(v.opponents.size(), 1u);
  EXPECT_FALSE(v.opponents[0].alive);
}

TEST_F(BotEyes, ABodyColliderSwitchedOffReadsAsDeadToo) {
  panel("GamePlayUI", true);
  GameObject& rival = fighter("Enemy", {0, 0, 5}, 1);
  auto& body = rival.addComponent<CapsuleCollider>(0.5f, 2.0f);
  SceneEyes eyes(*world);
  BotView v;
  eyes.look(v);
  ASSERT_EQ(v.opponents.size(), 1u);
  EXPECT_TRUE(v.opponents[0].alive);
  EXPECT_FALSE(v.hasPlayer);
  body.setEnabled(false);
  eyes.look(v);
  EXPECT_FALSE(v.opponents[0].alive);
}

// On the real win screen a finger reaches only what lies on top: the blocker
// while the bar completes, then the skin offer, then (declined) the win
// screen's own buttons; the "+N" beside the multiplier bar is read as a player reads it.
TEST(BotEyesOnTheWinScreen, SeeOnlyWhatAFingerCouldPress) {
  test::GameFixture f;
  f.prefs().setInt("latestFillBarPercent", 50);
  GameManager& gm = f.startLevel();
  SceneEyes eyes(*f.world);
  BotView v;
  gm.enemy = 0;
  f.world->runFor(1.1);
  eyes.look(v);
  ASSERT_EQ(v.screen, Screen::Won);
  EXPECT_TRUE(f.object("BlockRewardX3Button").activeInHierarchy());
  EXPECT_FALSE(v.canTap(ButtonId::RetryLevel)) << "under the blocker";
  EXPECT_FALSE(v.canTap(ButtonId::ClickAdsX)) << "under the blocker";
  EXPECT_EQ(v.multiplierCoins, gm.RewardPerLevel * 4) << "the arrow starts at the bar's centre";
  f.world->runFor(2);
  eyes.look(v);
  EXPECT_TRUE(v.canTap(ButtonId::GetSkin));
  EXPECT_TRUE(v.canTap(ButtonId::DeclineSkin));
  EXPECT_FALSE(v.canTap(ButtonId::RetryLevel)) << "under the skin offer";
  f.object("RewardPanel").setActive(false);
  eyes.look(v);
  EXPECT_TRUE(v.canTap(ButtonId::RetryLevel));
  EXPECT_TRUE(v.canTap(ButtonId::ClickAdsX));
  EXPECT_FALSE(v.canTap(ButtonId::ClickClaim)) << "the coin panel is not up";
}

}  // namespace
}  // namespace bf::bot
