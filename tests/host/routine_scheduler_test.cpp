/*
 * Drives the coroutines and delayed calls of one component through a test world, frame by frame,
 * and checks when and in which order they run. A test starts work on the fixture's component,
 * advances the world by frames of 1/60 s and compares the trace with the expected lines. A line is
 * mostly a label plus the frame count at which it was written, so "a end@6" pins both order and
 * frame. The count starts at 0 and carries on through a test, which is why later stages expect
 * numbers such as 13 or 36.
 */
#include <gtest/gtest.h>

#include "host/world_impl.h"
#include "support/test_world.h"

namespace bf {
namespace {

using test::Trace;

// Holds the trace by reference, so the trace has to outlive the component. The operations named in
// reflect are the ones that call and invoke can find by name.
class Timed final : public Component {
 public:
  static constexpr const char* kClassName = "Timed";
  static void reflect(ClassBuilder<Timed>& b) {
    b.op("Wait", &Timed::Wait).op("Mark", &Timed::Mark);
  }
  explicit Timed(Trace& t) : trace(t) {}
  Trace& trace;

  std::string stamp(const std::string& what) const {
    return what + "@" + std::to_string(time().frameCount);
  }
  // The label is taken by value because the coroutine goes on using it after the wait, when the
  // caller's temporary string is gone.
  Routine waitGame(std::string label, double s) {
    trace.push_back(stamp(label + " begin"));
    co_await waitSeconds(s);
    trace.push_back(stamp(label + " end"));
  }
  Routine waitReal(std::string label, double s) {
    co_await waitRealSeconds(s);
    trace.push_back(stamp(label));
  }
  Routine inner() {
    co_await waitSeconds(0.05);
    trace.push_back(stamp("inner"));
  }
  Routine outer() {
    trace.push_back(stamp("outer begin"));
    co_await inner();
    co_await inner();
    trace.push_back(stamp("outer end"));
  }
  // Stopping from inside does not cut the running code short: it goes on to the co_await and is
  // not resumed after it.
  Routine selfStopper() {
    trace.push_back("before stop");
    stopAllRoutines();
    trace.push_back("runs to its next wait");
    co_await nextFrame();
    trace.push_back("never");
  }
  Routine Wait() { return waitGame("byName", 0.1); }
  void Mark() { trace.push_back(stamp("mark")); }
};

struct Fixture : ::testing::Test {
  Trace trace;  // outlives the world, which still reports while it tears down
  // g and t are initialised from w, so this order of members must stay.
  std::unique_ptr<World> w = test::makeWorld();
  GameObject& g = w->createObject("g");
  Timed& t = g.addComponent<Timed>(trace);
};

TEST_F(Fixture, RunsAtOnceToTheFirstWait) {
  t.startRoutine(t.waitGame("a", 0.1));
  EXPECT_EQ(trace, (Trace{"a begin@0"}));
}

TEST_F(Fixture, GameWaitsEndOnTheFrameTheClockReachesAndZeroMeansNextFrame) {
  t.startRoutine(t.waitGame("tenth", 0.1));  // 6 frames of 1/60 s
  t.startRoutine(t.waitGame("zero", 0));
  // One frame more than needed, so an end that came a frame late would show as "@7".
  w->runFrames(7);
  EXPECT_EQ(trace, (Trace{"tenth begin@0", "zero begin@0", "zero end@1", "tenth end@6"}));
}

TEST_F(Fixture, TimeScaleZeroHoldsGameWaitsButNotRealOnes) {
  w->setTimeScale(0);
  t.startRoutine(t.waitGame("game", 0.1));
  t.startRoutine(t.waitReal("real", 0.1));
  w->runFrames(30);
  EXPECT_EQ(trace, (Trace{"game begin@0", "real@6"}));
  w->setTimeScale(1);
  // Thirty frames at scale 0 added nothing to the game clock, so the whole 0.1 s is still to run:
  // 30 + 6 = 36.
  w->runFrames(6);
  EXPECT_EQ(trace.back(), "game end@36");
}

TEST_F(Fixture, DueRoutinesResumeByWakeTimeThenStartOrder) {
  t.startRoutine(t.waitGame("late", 0.2));
  w->runFrames(3);  // t = 0.05
  t.startRoutine(t.waitGame("early", 0.05));  // due at 0.1, before "late"
  t.startRoutine(t.waitGame("sameA", 0.15));  // due at 0.2 with "late", started after it
  trace.clear();
  w->runFrames(12);
  EXPECT_EQ(trace, (Trace{"early end@6", "late end@12", "sameA end@12"}));
}

TEST_F(Fixture, SeveralCopiesRunAtOnceAndRoutinesNest) {
  t.startRoutine(t.outer());
  t.startRoutine(t.outer());
  w->runFrames(7);
  // At frame 6 the first copy goes straight from its inner routine to its own end before the
  // second copy is resumed, so the lines come in pairs.
  EXPECT_EQ(trace, (Trace{"outer begin@0", "outer begin@0", "inner@3", "inner@3", "inner@6", "outer end@6",
                          "inner@6", "outer end@6"}));
}

TEST_F(Fixture, StopAllEndsEveryRoutineOfTheComponent) {
  t.startRoutine(t.waitGame("a", 0.1));
  t.startRoutine(t.outer());
  w->runFrame();
  // The second routine is waiting inside inner here, so the nested one has to end with it or
  // "inner" would appear at frame 3.
  t.stopAllRoutines();
  w->runFrames(20);
  EXPECT_EQ(trace, (Trace{"a begin@0", "outer begin@0"}));
}

TEST_F(Fixture, StopOneRoutineById) {
  RoutineId a = t.startRoutine(t.waitGame("a", 0.1));
  t.startRoutine(t.waitGame("b", 0.1));
  t.stopRoutine(a);
  w->runFrames(7);
  EXPECT_EQ(trace, (Trace{"a begin@0", "b begin@0", "b end@6"}));
}

TEST_F(Fixture, RoutineThatStopsItselfRunsOnlyToItsNextWait) {
  t.startRoutine(t.selfStopper());
  w->runFrames(3);
  EXPECT_EQ(trace, (Trace{"before stop", "runs to its next wait"}));
  EXPECT_EQ(w->impl().routines.liveCount(), 0u);
}

TEST_F(Fixture, DeactivationAndDestructionEndRoutinesButDisablingDoesNot) {
  t.startRoutine(t.waitGame("disabled", 0.1));
  t.setEnabled(false);
  w->runFrames(7);
  EXPECT_EQ(trace.back(), "disabled end@6");

  t.setEnabled(true);
  t.startRoutine(t.waitGame("deactivated", 0.1));
  g.setActive(false);
  g.setActive(true);
  // Reactivating does not revive the routine: it would have ended at frame 13, within these seven
  // frames.
  w->runFrames(7);
  EXPECT_EQ(trace.back(), "deactivated begin@7");

  t.startRoutine(t.waitGame("destroyed", 0.1));
  w->destroy(g);
  w->runFrames(7);
  EXPECT_EQ(trace.back(), "destroyed begin@14");
  EXPECT_EQ(w->impl().routines.liveCount(), 0u);
}

TEST_F(Fixture, DeactivatingAParentEndsTheChildrensRoutines) {
  auto& child = w->createObject("child", &g);
  auto& ct = child.addComponent<Timed>(trace);
  ct.startRoutine(ct.waitGame("child", 0.1));
  g.setActive(false);
  w->runFrames(10);
  EXPECT_EQ(trace, (Trace{"child begin@0"}));
}

TEST_F(Fixture, RoutineOnAnInactiveObjectDoesNotStart) {
  g.setActive(false);
  t.startRoutine(t.waitGame("x", 0));
  // Even the part before the first wait is skipped, so there is no begin line.
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(w->impl().routines.liveCount(), 0u);
}

TEST_F(Fixture, RoutineOperationCalledByNameIsStarted) {
  EXPECT_TRUE(t.call("Wait"));
  w->runFrames(6);
  EXPECT_EQ(trace, (Trace{"byName begin@0", "byName end@6"}));
}

TEST_F(Fixture, EndOfFrameWaitsRunAfterTheRoutineStep) {
  struct Eof {
    static Routine run(Timed& self) {
      co_await waitEndOfFrame();
      self.trace.push_back(self.stamp("eof"));
      co_await waitEndOfFrame();
      self.trace.push_back(self.stamp("eof"));
    }
  };
  w->runFrame();
  t.startRoutine(Eof::run(t));
  // Started after frame 1, so the first wait ends with frame 2. The second is asked for at the end
  // of frame 2 and lasts until the end of frame 3 instead of finishing at once.
  w->runFrames(2);
  EXPECT_EQ(trace, (Trace{"eof@2", "eof@3"}));
}

// ---- delayed calls ----

TEST_F(Fixture, DelayedCallsRunByDueTimeThenScheduleOrder) {
  t.invoke("Mark", 0.1);
  t.invoke("Mark", 0);
  w->runFrames(7);
  EXPECT_EQ(trace, (Trace{"mark@1", "mark@6"}));
}

TEST_F(Fixture, DelayedCallsSurviveStopAllAndDeactivationNotDestruction) {
  t.invoke("Mark", 0.05);
  t.stopAllRoutines();
  g.setActive(false);
  w->runFrames(3);
  EXPECT_EQ(trace, (Trace{"mark@3"}));
  g.setActive(true);
  t.invoke("Mark", 0.05);
  w->destroy(t);
  // The second call was due at frame 6 and these frames run to 8, so it is the destruction that
  // kept it from running.
  w->runFrames(5);
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(Fixture, CancelInvokeByName) {
  t.invoke("Mark", 0.05);
  EXPECT_TRUE(t.isInvoking("Mark"));
  t.cancelInvoke("Mark");
  EXPECT_FALSE(t.isInvoking("Mark"));
  w->runFrames(5);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Fixture, DelayedCallsStopAtTimeScaleZero) {
  w->setTimeScale(0);
  t.invoke("Mark", 0.05);
  w->runFrames(10);
  EXPECT_TRUE(trace.empty());
  w->setTimeScale(1);
  w->runFrames(3);
  EXPECT_EQ(trace, (Trace{"mark@13"}));
}

TEST_F(Fixture, UnknownNamesAreContentErrors) {
  EXPECT_THROW(t.invoke("Nope", 1), ContentError);
  EXPECT_THROW(t.call("Nope"), ContentError);
  // A fatal content error is recorded as well as thrown.
  ASSERT_EQ(w->contentErrors().size(), 2u);
  EXPECT_NE(w->contentErrors()[0].find("'Nope'"), std::string::npos);
  EXPECT_NE(w->contentErrors()[0].find("Timed"), std::string::npos);
  EXPECT_NE(w->contentErrors()[0].find("'g'"), std::string::npos);
}

TEST(ContentErrors, AreLoggedAndSurvivableWhenNotFatal) {
  auto c = test::testConfig();
  c.contentErrorsFatal = false;
  Trace trace;
  World w(c);
  auto& t = w.createObject("obj").addComponent<Timed>(trace);
  EXPECT_FALSE(t.call("Missing"));
  auto lines = w.log().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Missing"), std::string::npos);
}

}  // namespace
}  // namespace bf
