// The level's booster flags and the timed bonus level's countdown.
#include "flow/level_info.h"

#include <gtest/gtest.h>

#include <string>

#include "flow/game_manager.h"
#include "platform/log.h"
#include "platform/ui_text.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

constexpr double kFrame = 1.0 / 60.0;

struct LevelInfoFixture : GameFixture {
  explicit LevelInfoFixture(int opponents) {
    levels->opponents = opponents;
    startLevel();
  }
  // Put on the level's root the way the level builder does; it starts next frame.
  LevelInfo& info() {
    if (!info_) info_ = &object("Level" + std::to_string(gm().level)).addComponent<LevelInfo>();
    return *info_;
  }
  void runGame(double seconds) {
    const double until = world->time().gameTime + seconds - kFrame / 2;
    while (world->time().gameTime < until) world->runFrames(1);
  }
  std::string label() { return gm().T->text; }
  int logged(const std::string& line) {
    int n = 0;
    for (const auto& l : world->log().lines()) n += l.find(line) != std::string::npos ? 1 : 0;
    return n;
  }
  LevelInfo* info_ = nullptr;
};

TEST(LevelInfo, ShowsExactlyTheBoostersTheLevelOffers) {
  struct Case {
    bool b1, b2, b3;
  };
  for (Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, true}, Case{true, true, true}}) {
    LevelInfoFixture f(2);
    GameManager& gm = f.gm();
    // Start from the opposite of what the level asks, so each flag has to act.
    gm.Booster1->setActive(!c.b1);
    gm.Booster2->setActive(!c.b2);
    gm.Booster3->setActive(!c.b3);
    f.info().isBooster1 = c.b1;
    f.info().isBooster2 = c.b2;
    f.info().isBooster3 = c.b3;
    f.world->runFrames(1);
    EXPECT_EQ(gm.Booster1->activeSelf(), c.b1);
    EXPECT_EQ(gm.Booster2->activeSelf(), c.b2);
    EXPECT_EQ(gm.Booster3->activeSelf(), c.b3);
    // Not a bonus level: the players-left display stays, the timer stays hidden.
    EXPECT_TRUE(gm.PlayerLeftT->activeSelf());
    EXPECT_FALSE(gm.T->gameObject().activeSelf());
  }
}

TEST(LevelInfo, ABonusOfTwentySecondsIsWonTwentyOneSecondsAfterTheLevelBegins) {
  LevelInfoFixture f(1);
  GameManager& gm = f.gm();
  f.info().isBonus = true;
  f.world->runFrames(1);
  EXPECT_TRUE(gm.T->gameObject().activeSelf());
  EXPECT_FALSE(gm.PlayerLeftT->activeSelf());
  EXPECT_FALSE(gm.PlayerLeftN->activeSelf());
  // Paused (the menu and the role screen): the countdown waits.
  f.runGame(3);
  EXPECT_EQ(f.label(), "");
  EXPECT_TRUE(f.info().isBonus);

  gm.isGamePause = false;
  f.world->runFrames(1);
  EXPECT_FALSE(f.info().isBonus);
  EXPECT_EQ(f.label(), "00:19");
  f.runGame(9);
  EXPECT_EQ(f.label(), "00:10");
  f.runGame(10);
  EXPECT_EQ(f.label(), "00:00");
  f.runGame(1.9);
  EXPECT_FALSE(gm.isGameWin);
  EXPECT_EQ(gm.enemy, 1);
  EXPECT_EQ(f.logged("EndBonus"), 0);
  f.runGame(0.2);
  EXPECT_EQ(f.logged("EndBonus"), 1);
  EXPECT_TRUE(gm.isGameWin);
}

TEST(LevelInfo, TheBonusTakesOneOpponentOffAndNoMore) {
  LevelInfoFixture f(3);
  GameManager& gm = f.gm();
  f.info().isBonus = true;
  f.info().c = 5;
  f.world->runFrames(1);
  gm.isGamePause = false;
  f.world->runFrames(1);
  EXPECT_EQ(f.label(), "00:04");
  f.runGame(10);
  EXPECT_EQ(gm.enemy, 2);
  EXPECT_FALSE(gm.isGameEnd);
  EXPECT_EQ(f.logged("EndBonus"), 1);
}

TEST(LevelInfo, ABonusRunningOutAfterTheLevelWasLostDoesNothingEvenAfterARevive) {
  LevelInfoFixture f(1);
  GameManager& gm = f.gm();
  f.info().isBonus = true;
  f.info().c = 5;
  f.world->runFrames(1);
  gm.isGamePause = false;
  f.world->runFrames(1);
  f.runGame(2);
  gm.GameOver();
  f.runGame(1);
  // As the revive's reward does: the level goes on.
  gm.isGameEnd = false;
  gm.isGamePause = false;
  f.runGame(5);
  EXPECT_EQ(f.logged("EndBonus"), 1);
  EXPECT_EQ(gm.enemy, 1);
  EXPECT_FALSE(gm.isGameWin);
}

}  // namespace
}  // namespace bf
