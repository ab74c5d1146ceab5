// A slowed scene loader: a background load is not ready before its delay has
// passed in real time, whether or not its activation is allowed; once ready it
// waits for the allowance like any other, and a delay changed later leaves a
// load under way alone.
#include "host/scene_load_delay.h"

#include <gtest/gtest.h>

#include "platform/world.h"
#include "support/test_world.h"

namespace bf {
namespace {

struct Fixture {
  std::unique_ptr<World> w = test::makeWorld();
  Fixture() {
    w->registerScene("Game", [](World& world) { world.createObject("level"); });
  }
  // Runs frames until the scene is active; the real time then, or -1 after `limit`.
  double activeAt(double limit) {
    while (w->time().realTime < limit) {
      w->runFrame();
      if (w->activeScene() == "Game") return w->time().realTime;
    }
    return -1;
  }
};

TEST(SceneLoadDelay, ALoadIsReadyOnlyAfterItsDelayAllowedOrHeld) {
  struct Case {
    const char* name;
    bool allowed;        // activation allowed from the start
    double allowAt;      // else allowed at this real time
    double delay;
    double activeFrom;   // the first frame at or after this
  };
  const Case cases[] = {
      {"no delay, allowed", true, 0, 0, 0},
      {"slow, allowed", true, 0, 2, 2},
      {"slow, allowed before it is ready", false, 1, 2, 2},
      {"slow, allowed after it is ready", false, 3, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    setSceneLoadDelay(*f.w, c.delay);
    EXPECT_DOUBLE_EQ(sceneLoadDelay(*f.w), c.delay);
    auto op = f.w->loadSceneAsync("Game");
    op->allowSceneActivation = c.allowed;
    float lastProgress = 0;
    while (f.w->time().realTime + 1e-9 < std::max(c.activeFrom, c.allowAt) - 1.0 / 60) {
      if (!c.allowed && f.w->time().realTime + 1e-9 >= c.allowAt) op->allowSceneActivation = true;
      f.w->runFrame();
      ASSERT_EQ(f.w->find("level"), nullptr) << "active at " << f.w->time().realTime;
      EXPECT_FALSE(op->isDone);
      EXPECT_GE(op->progress, lastProgress);
      EXPECT_LE(op->progress, 0.9f);
      lastProgress = op->progress;
    }
    op->allowSceneActivation = true;
    const double at = f.activeAt(10);
    EXPECT_GE(at + 1e-9, c.activeFrom);
    EXPECT_LT(at, c.activeFrom + 2.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1);
  }
}

TEST(SceneLoadDelay, ALoadKeepsTheDelayItStartedWithAndPlainLoadsNeverWait) {
  Fixture f;
  setSceneLoadDelay(*f.w, 1);
  auto op = f.w->loadSceneAsync("Game");
  setSceneLoadDelay(*f.w, 0);  // too late for this one
  f.w->runFrame();
  EXPECT_EQ(f.w->find("level"), nullptr);
  EXPECT_GE(f.activeAt(5), 1.0);

  Fixture g;
  setSceneLoadDelay(*g.w, 5);
  g.w->loadScene("Game");  // a reload goes at the end of its frame, slow device or not
  g.w->runFrame();
  EXPECT_EQ(g.w->activeScene(), "Game");
}

}  // namespace
}  // namespace bf
