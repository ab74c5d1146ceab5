/*
 * Pins down the order of work inside a frame and what time scale, pausing and object lifetime do
 * to it. Small components and frame hooks append words to a shared trace, and a test compares the
 * whole trace, so an extra, missing or misplaced callback fails it. Creating a component runs its
 * awake and onEnable at once, while start and update wait for a frame. The trace is held by
 * reference and is declared before the world in each test, so it outlives the components that
 * write to it.
 */
#include <gtest/gtest.h>

#include "support/test_world.h"

namespace bf {
namespace {

using test::Trace;

// Records every callback of one frame, and schedules work into each later step.
class Recorder final : public Component {
 public:
  static constexpr const char* kClassName = "Recorder";
  // Registers the method under the name that invoke looks up in start.
  static void reflect(ClassBuilder<Recorder>& b) { b.op("Ping", &Recorder::Ping); }

  explicit Recorder(Trace& t) : trace(t) {}
  Trace& trace;

  void awake() override { trace.push_back("awake"); }
  void onEnable() override { trace.push_back("onEnable"); }
  void start() override {
    trace.push_back("start");
    invoke("Ping", 0);
    startRoutine(nextFrameRoutine());
    startRoutine(endOfFrameRoutine());
  }
  void update() override {
    trace.push_back("update");
    // Destroys in the second update, the frame being traced. The victim's callbacks still come
    // only near the end of that frame, after the end-of-frame routine.
    if (++updates == 2 && victim) world().destroy(*victim);
  }
  void lateUpdate() override { trace.push_back("lateUpdate"); }
  void onDisable() override { trace.push_back("onDisable"); }
  void onDestroy() override { trace.push_back("onDestroy"); }
  void Ping() { trace.push_back("delayedCall"); }

  Routine nextFrameRoutine() {
    co_await nextFrame();
    trace.push_back("routine");
  }
  Routine endOfFrameRoutine() {
    // Moves the routine into the second frame first; waiting for the end of the frame alone would
    // let it finish before the trace is cleared.
    co_await nextFrame();
    co_await waitEndOfFrame();
    trace.push_back("endOfFrameRoutine");
  }
  int updates = 0;
  GameObject* victim = nullptr;
};

class Victim final : public Component {
 public:
  static constexpr const char* kClassName = "Victim";
  explicit Victim(Trace& t) : trace(t) {}
  Trace& trace;
  void onDisable() override { trace.push_back("onDisable"); }
  void onDestroy() override { trace.push_back("onDestroy"); }
};

TEST(FrameLoop, OneFrameRunsEveryStepInOrder) {
  Trace trace;
  auto w = test::makeWorld();
  for (FrameStep s : {FrameStep::Input, FrameStep::Animation, FrameStep::Physics, FrameStep::Tweens,
                      FrameStep::Services, FrameStep::Camera, FrameStep::Cleanup}) {
    // The step is captured by value because the loop variable is gone when the hook runs.
    w->addFrameHook(s, [&trace, s] { trace.push_back(std::string(frameStepName(s))); });
  }
  w->registerScene("Next", [&trace](World&) { trace.push_back("sceneBuilt"); });
  auto& g = w->createObject("recorder");
  g.addComponent<Recorder>(trace).victim = &w->createObject("victim");
  g.getComponent<Recorder>()->victim->addComponent<Victim>(trace);
  EXPECT_EQ(trace, (Trace{"awake", "onEnable"}));

  w->runFrame();  // frame 1: start schedules the work that runs in frame 2
  trace.clear();
  w->loadScene("Next");
  w->runFrame();
  // The first onDisable and onDestroy pair is the victim's, ahead of the cleanup hook. The second
  // is the recorder's, as the scene change removes the old objects before it builds the new scene.
  EXPECT_EQ(trace, (Trace{"input", "update", "animation", "lateUpdate", "physics", "delayedCall", "routine",
                          "tweens", "services", "camera", "endOfFrameRoutine", "onDisable", "onDestroy",
                          "cleanup", "onDisable", "onDestroy", "sceneBuilt"}));
}

class Spawner final : public Component {
 public:
  static constexpr const char* kClassName = "Spawner";
  Spawner(Trace& t, int d) : trace(t), depth(d) {}
  Trace& trace;
  int depth;
  void start() override {
    trace.push_back("start " + std::to_string(depth) + " frame " + std::to_string(time().frameCount));
    // Stops at depth 3, so the chain of starts within one step comes to an end.
    if (depth < 3) world().createObject("child").addComponent<Spawner>(trace, depth + 1);
  }
  void update() override {
    trace.push_back("update " + std::to_string(depth) + " frame " + std::to_string(time().frameCount));
  }
};

TEST(FrameLoop, ComponentsCreatedDuringStartStartInTheSameStep) {
  Trace trace;
  auto w = test::makeWorld();
  w->createObject("root").addComponent<Spawner>(trace, 1);
  w->runFrame();
  // All three starts come before the first update, so a child made in start misses no update of
  // that frame.
  EXPECT_EQ(trace, (Trace{"start 1 frame 1", "start 2 frame 1", "start 3 frame 1", "update 1 frame 1",
                          "update 2 frame 1", "update 3 frame 1"}));
}

class LateComer final : public Component {
 public:
  static constexpr const char* kClassName = "LateComer";
  explicit LateComer(Trace& t) : trace(t) {}
  Trace& trace;
  bool spawned = false;
  void start() override { trace.push_back("start f" + std::to_string(time().frameCount)); }
  void update() override {
    trace.push_back("update f" + std::to_string(time().frameCount));
    if (!spawned) {
      spawned = true;
      // Marks the new component as having spawned before its first update can run, otherwise each
      // one would create another.
      world().createObject("late").addComponent<LateComer>(trace).spawned = true;
    }
  }
};

TEST(FrameLoop, ComponentCreatedDuringUpdateStartsNextFrame) {
  Trace trace;
  auto w = test::makeWorld();
  w->createObject("first").addComponent<LateComer>(trace);
  w->runFrames(2);
  // In frame 2 the late component starts before either of the two updates.
  EXPECT_EQ(trace, (Trace{"start f1", "update f1", "start f2", "update f2", "update f2"}));
}

TEST(FrameLoop, DisabledOrInactiveComponentsWaitForTheirStart) {
  Trace trace;
  auto w = test::makeWorld();
  auto& g = w->createObject("g");
  auto& c = g.addComponent<LateComer>(trace);
  // Keeps this component from creating another, so the trace holds its own callbacks alone.
  c.spawned = true;
  c.setEnabled(false);
  w->runFrame();
  EXPECT_TRUE(trace.empty());
  c.setEnabled(true);
  g.setActive(false);
  w->runFrame();
  EXPECT_TRUE(trace.empty());
  g.setActive(true);
  w->runFrame();
  // Frames 1 and 2 each had one of the two switches off. Start is held back, not lost, and runs in
  // the first frame with both on, followed by update.
  EXPECT_EQ(trace, (Trace{"start f3", "update f3"}));
}

TEST(FrameLoop, ClocksAndTimeScale) {
  auto w = test::makeWorld();
  w->runFrames(60);
  EXPECT_NEAR(w->time().gameTime, 1.0, 1e-9);
  EXPECT_NEAR(w->time().realTime, 1.0, 1e-9);
  w->setTimeScale(0);
  w->runFrames(30);
  EXPECT_NEAR(w->time().gameTime, 1.0, 1e-9);
  EXPECT_NEAR(w->time().realTime, 1.5, 1e-9);
  EXPECT_EQ(w->time().deltaTime, 0.0);
  EXPECT_NEAR(w->time().unscaledDeltaTime, 1.0 / 60, 1e-12);
  w->setTimeScale(2);
  // runFor counts real seconds: half a second at scale 2 adds 1.0 to the game clock and 0.5 to the
  // real one, in 30 frames. That makes 60 + 30 + 30 = 120.
  w->runFor(0.5);
  EXPECT_NEAR(w->time().gameTime, 2.0, 1e-9);
  EXPECT_EQ(w->time().frameCount, 120u);
  // A scene load resets neither clock nor the time scale.
  w->registerScene("S", [](World&) {});
  w->loadScene("S");
  w->runFrame();
  EXPECT_NEAR(w->time().realTime, 2.0 + 1.0 / 60, 1e-9);
  EXPECT_EQ(w->time().timeScale, 2.0);
}

TEST(FrameLoop, RealFramesAreCappedAtATenth) {
  auto w = test::makeWorld();
  // Asks for five seconds in one frame; both clocks advance by 0.1, as the time scale is 1.
  w->runFrame(5.0);
  EXPECT_NEAR(w->time().realTime, 0.1, 1e-12);
  EXPECT_NEAR(w->time().gameTime, 0.1, 1e-12);
}

class PauseListener final : public Component {
 public:
  static constexpr const char* kClassName = "PauseListener";
  explicit PauseListener(Trace& t) : trace(t) {}
  Trace& trace;
  void update() override { trace.push_back("update"); }
  void onApplicationPause(bool p) override { trace.push_back(p ? "paused" : "resumed"); }
  // Never ends by itself; each pass starts a new wait on the real clock.
  Routine ticker() {
    for (;;) {
      co_await waitRealSeconds(0.05);
      trace.push_back("tick");
    }
  }
};

TEST(FrameLoop, BackgroundStopsComponentsAndGameClockButNotRealTime) {
  Trace trace;
  auto w = test::makeWorld();
  auto& p = w->createObject("p").addComponent<PauseListener>(trace);
  std::vector<std::string> services;
  w->addFrameHook(FrameStep::Services, [&] { services.push_back("s"); });
  w->runFrame();
  p.startRoutine(p.ticker());
  trace.clear();
  w->setInBackground(true);
  double game = w->time().gameTime;
  // Ten frames are about 0.17 s of real time, longer than the 0.05 s wait, yet no tick may appear
  // while in the background.
  w->runFrames(10);
  EXPECT_EQ(trace, (Trace{"paused"}));
  EXPECT_EQ(w->time().gameTime, game);
  // One call from the frame before the pause and ten from the background.
  EXPECT_EQ(services.size(), 11u);  // services still deliver (an ad's events bring the app back)
  w->setInBackground(false);
  // Only one tick comes, though the time away would hold three waits: the next wait begins when
  // the routine resumes.
  w->runFrame();
  // The real-time wait ran out in the background; it resumes on the first frame back.
  EXPECT_EQ(trace, (Trace{"paused", "resumed", "update", "tick"}));
}

}  // namespace
}  // namespace bf
