// The loading screen on the real game: the bar and its icon through their two
// stages, the level held back until the bar is full and let in at once, and a
// slow load that keeps the full bar up until it is ready.
#include "shell/load_opening.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_world.h"
#include "content/game.h"
#include "host/scene_load_delay.h"
#include "platform/ui_rect.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace bf {
namespace {

struct Launch {
  std::unique_ptr<World> world;

  explicit Launch(double loadDelay = 0) {
    world = app::makeGameWorld({test::testConfig("loading"), {}, ServiceThreading::Lockstep});
    setSceneLoadDelay(*world, loadDelay);
    launchGame(*world);
  }
  RectTransform& rect(const char* name) {
    return test::componentOf<RectTransform>(test::found(world->find(name), name));
  }
  float barWidth() { return rect("loadingBar").sizeDelta.x; }
  float iconX() { return rect("iconLoading").anchoredPosition().x; }
  // The stages run on the game clock, which stands still while an ad is up (the
  // app-open ad may show over this screen).
  void runUntilGameTime(double t) {
    while (world->time().gameTime + 1e-9 < t) world->runFrame();
  }
  void runUntil(double realTime) {
    while (world->time().realTime + 1e-9 < realTime) world->runFrame();
  }
  // Frames until the level scene is up.
  void runToTheSwitch(double limit) {
    while (world->activeScene() != "GameScene" && world->time().realTime < limit) world->runFrame();
  }
};

// Where the bar stands `t` game seconds after the screen started: each stage
// is linear, from where the last one ended; the first starts from the scene's
// own width.
float expectedWidth(double t, float startWidth) {
  if (t <= LoadOpening::kFirstSeconds)
    return startWidth + (LoadOpening::kFirstWidth - startWidth) * static_cast<float>(t / LoadOpening::kFirstSeconds);
  const double into = std::clamp((t - LoadOpening::kFirstSeconds) / LoadOpening::kSecondSeconds, 0.0, 1.0);
  return LoadOpening::kFirstWidth + (LoadOpening::kFullWidth - LoadOpening::kFirstWidth) * static_cast<float>(into);
}

TEST(LoadOpening, TheBarAndItsIconRunTwoStagesAndTheLevelComesAt7_5s) {
  Launch l;
  l.world->runFrame();  // the launch loads the loading scene at the end of its first frame
  ASSERT_EQ(l.world->activeScene(), "Loading");
  const float start = l.barWidth();
  EXPECT_LT(start, LoadOpening::kFirstWidth);
  l.world->runFrame();  // the screen starts; its first tweens move from the next frame
  const double began = l.world->time().gameTime;
  EXPECT_FALSE(test::found(l.world->findComponent<LoadOpening>()).canLoad);
  struct Check {
    double at;        // game seconds since the screen started
    float tolerance;  // a frame's worth of its stage
  };
  // The stages' middles and ends, and a moment before the bar is full.
  for (const Check& c : {Check{0.25, 15}, Check{0.5, 15}, Check{0.5 + 3.5, 1.5f}, Check{7.0, 1.5f},
                         Check{7.45, 1.5f}}) {
    SCOPED_TRACE(c.at);
    l.runUntilGameTime(began + c.at);
    EXPECT_EQ(l.world->activeScene(), "Loading");
    EXPECT_NEAR(l.barWidth(), expectedWidth(l.world->time().gameTime - began, start), c.tolerance);
    EXPECT_FLOAT_EQ(l.iconX(), l.barWidth()) << "the icon keeps to the bar's end";
    EXPECT_FLOAT_EQ(l.rect("loadingBar").sizeDelta.y, LoadOpening::kBarHeight);
  }
  EXPECT_LT(l.barWidth(), LoadOpening::kFullWidth);
  l.runToTheSwitch(20);
  const double after = l.world->time().gameTime - began;
  EXPECT_GE(after + 1e-9, 7.5);
  EXPECT_LT(after, 7.5 + 3.0 / 60);
  EXPECT_EQ(l.world->sceneLoads(), 2);
  EXPECT_EQ(l.world->findComponent<LoadOpening>(), nullptr) << "the screen went with its scene";
}

TEST(LoadOpening, ASlowLoadKeepsTheFullBarUpUntilItIsReadyThenSwitchesAtOnce) {
  const double delay = 10;  // asked for at the second stage's start, about 0.5 s in
  Launch l(delay);
  l.runUntil(7.7);
  EXPECT_EQ(l.world->activeScene(), "Loading");
  EXPECT_FLOAT_EQ(l.barWidth(), LoadOpening::kFullWidth);
  EXPECT_FLOAT_EQ(l.iconX(), LoadOpening::kFullWidth);
  l.runUntil(delay + 0.45);
  EXPECT_EQ(l.world->activeScene(), "Loading");
  EXPECT_FLOAT_EQ(l.barWidth(), LoadOpening::kFullWidth);
  l.runToTheSwitch(20);
  EXPECT_EQ(l.world->activeScene(), "GameScene");
  // The load was asked for half a second (and a frame or two) in, on real time.
  const double at = l.world->time().realTime;
  EXPECT_GE(at, delay + LoadOpening::kFirstSeconds);
  EXPECT_LT(at, delay + LoadOpening::kFirstSeconds + 0.2);
}

TEST(LoadOpening, AScreenWithoutItsBarIsAContentError) {
  auto w = test::makeWorld();
  w->registerScene("GameScene", [](World& world) { world.createObject("level"); });
  w->createObject("screen").addComponent<LoadOpening>();
  EXPECT_THROW(w->runFrame(), ContentError);
}

}  // namespace
}  // namespace bf
