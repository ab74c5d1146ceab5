/*
 * Runs tweens in a test world and checks the values they write, the callbacks they fire and when
 * they stop being active. Tests with a world build a Fixture, start tweens through its Tweens,
 * advance with runFrames or runFor, and then read the transform back. The ease tests call
 * applyEase directly and need no world. Expected values rest on 60 frames to the second, so 30
 * frames are half a second.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include "platform/ui_rect.h"
#include "support/test_world.h"

namespace bf {
namespace {

using test::Trace;

constexpr double kFrame = 1.0 / 60.0;

// Members initialise in declaration order, so the world must stay first: the other three are
// references obtained through it.
struct Fixture {
  std::unique_ptr<World> w = test::makeWorld();
  Tweens& tw = Tweens::of(*w);
  GameObject& icon = w->createObject("icon");
  RectTransform& rect = icon.addComponent<RectTransform>();
};

TEST(TweenEase, EveryCurveRunsFromZeroToOne) {
  // The loop takes InOutBounce as the last enumerator, so a curve added after it would go
  // untested.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(easeName(e)));
    EXPECT_NEAR(applyEase(e, 0), 0, 1e-5f);
    EXPECT_NEAR(applyEase(e, 1), 1, 1e-5f);
    EXPECT_EQ(easeFromName(easeName(e)), e);
  }
}

TEST(TweenEase, KnownPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and OutSine at 1/3 is the sine of 30 degrees. The last
  // case goes past the end: time 2 must be held to 1.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutSine, 1.0f / 3, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::Linear, 2.0f, 1.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5f) << easeName(c.ease) << " at " << c.t;
  // Back overshoots past the end before settling.
  EXPECT_GT(applyEase(Ease::OutBack, 0.7f), 1.0f);
}

// Half a second is 30 frames. After 15 the value is 100 + 360 * 0.5 = 280, after 29 the callback
// must still be silent, and frame 30 brings both the exact end value and the call.
TEST(Tween, ReachesTheEndValueInItsDurationAndCompletesOnce) {
  Fixture f;
  f.rect.setAnchoredPosition({100, 7});
  int done = 0;
  f.tw.anchorX(f.rect, 460, 0.5).setEase(Ease::Linear).onComplete([&] { ++done; });
  f.w->runFrames(15);  // half way
  EXPECT_NEAR(f.rect.anchoredPosition().x, 280, 1e-3);
  EXPECT_EQ(f.rect.anchoredPosition().y, 7) << "only x moves";
  f.w->runFrames(14);
  EXPECT_EQ(done, 0);
  f.w->runFrame();
  EXPECT_FLOAT_EQ(f.rect.anchoredPosition().x, 460);
  EXPECT_EQ(done, 1);
  f.w->runFrames(10);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(f.tw.playingCount(), 0);
}

TEST(Tween, SizeAndLocalYWithAnEase) {
  Fixture f;
  f.rect.sizeDelta = {0, 48};
  GameObject& notice = f.w->createObject("notice");
  notice.transform().setLocalPosition({3, 10, 5});
  f.tw.size(f.rect, {920, 48}, 1).setEase(Ease::InQuad);
  auto y = f.tw.localY(notice, -10, 1);  // the default ease
  EXPECT_EQ(f.tw.defaultEase, Ease::OutQuad);
  f.w->runFrames(30);
  // Half way, InQuad has covered a quarter of the width, 230, while OutQuad has covered three
  // quarters of the way from 10 to -10, giving -5.
  EXPECT_NEAR(f.rect.sizeDelta.x, 920 * 0.25f, 1e-2);
  EXPECT_NEAR(notice.transform().localPosition().y, 10 - 20 * 0.75f, 1e-3);
  f.w->runFrames(30);
  EXPECT_EQ(f.rect.sizeDelta, Vec2(920, 48));
  EXPECT_EQ(notice.transform().localPosition(), Vec3(3, -10, 5));
  EXPECT_FALSE(y.active());
}

TEST(Tween, StartsFromTheValueWhenMade) {
  Fixture f;
  f.rect.setAnchoredPosition({100, 0});
  f.tw.anchorX(f.rect, 200, 1).setEase(Ease::Linear);
  f.rect.setAnchoredPosition({0, 0});  // moved before the first tween step
  f.w->runFrames(30);
  // 150 is half way from 100 to 200. Had the start been read at the first step, it would be 100.
  EXPECT_NEAR(f.rect.anchoredPosition().x, 150, 1e-3);
}

TEST(TweenSequence, StepsInOrderEachFromWhereTheLastLeft) {
  Fixture f;
  Trace trace;
  f.rect.setAnchoredPosition({0, 0});
  auto seq = f.tw.sequence();
  // Both anchorX steps are made while x is 0, yet the second must read its start only when the
  // sequence reaches it.
  seq.append(f.tw.anchorX(f.rect, 100, 0.5).setEase(Ease::Linear).onComplete([&] { trace.push_back("first"); }))
      .appendCallback([&] { trace.push_back("between"); })
      .appendInterval(0.5)
      .append(f.tw.anchorX(f.rect, 300, 1).setEase(Ease::Linear))
      .join(f.tw.size(f.rect, {50, 50}, 1).setEase(Ease::Linear));
  seq.onComplete([&] { trace.push_back("sequence"); });
  EXPECT_EQ(f.tw.playingCount(), 1) << "steps play only through their sequence";

  f.w->runFrames(30);  // 0.5 s
  EXPECT_FLOAT_EQ(f.rect.anchoredPosition().x, 100);
  EXPECT_EQ(trace, (Trace{"first", "between"}));
  f.rect.setAnchoredPosition({50, 0});  // the next step starts from here when reached
  f.w->runFrames(30);                   // the interval
  EXPECT_FLOAT_EQ(f.rect.anchoredPosition().x, 50);
  f.w->runFrames(30);
  // Half way from 50 to 300 is 175; a start kept from creation, 0, would give 150.
  EXPECT_NEAR(f.rect.anchoredPosition().x, 175, 1e-3);
  EXPECT_NEAR(f.rect.sizeDelta.x, 75, 1e-3) << "the joined step runs alongside";
  f.w->runFrames(30);
  EXPECT_FLOAT_EQ(f.rect.anchoredPosition().x, 300);
  EXPECT_EQ(trace, (Trace{"first", "between", "sequence"}));
  EXPECT_FALSE(seq.active());
}

// The two rectangles run the same tween on different clocks, so each stretch of time shows which
// clock moved.
TEST(TweenClock, GameClockStopsAtTimeScaleZeroRealTimeGoesOn) {
  Fixture f;
  GameObject& other = f.w->createObject("other");
  auto& rect2 = other.addComponent<RectTransform>();
  f.rect.setAnchoredPosition({0, 0});
  rect2.setAnchoredPosition({0, 0});
  int calls = 0;
  f.tw.anchorX(f.rect, 60, 1).setEase(Ease::Linear);
  f.tw.anchorX(rect2, 60, 1).setEase(Ease::Linear).realTime();
  f.tw.delayedCall(1.1, [&] { ++calls; });  // real time by default
  f.w->setTimeScale(0);
  f.w->runFor(0.5);
  EXPECT_EQ(f.rect.anchoredPosition().x, 0);
  EXPECT_NEAR(rect2.anchoredPosition().x, 30, 1e-3);
  // In the background (a full-screen ad) nothing of the game runs, tweens included;
  // they carry on from where they were when the app comes back.
  f.w->setInBackground(true);
  // With the 0.5 s already run, these 0.7 s would pass the 1.1 s delay if background time counted.
  f.w->runFor(0.7);
  EXPECT_NEAR(rect2.anchoredPosition().x, 30, 1e-3);
  EXPECT_EQ(calls, 0);
  f.w->setInBackground(false);
  f.w->setTimeScale(2);
  f.w->runFor(0.25);
  // A quarter second at scale 2 is 0.5 s of game time, so x is 30; the real-time tween stands at
  // 0.75 s, so 45.
  EXPECT_NEAR(f.rect.anchoredPosition().x, 30, 1e-3) << "scaled time";
  EXPECT_NEAR(rect2.anchoredPosition().x, 45, 1e-3);
  f.w->runFor(0.4);
  EXPECT_FLOAT_EQ(rect2.anchoredPosition().x, 60);
  EXPECT_EQ(calls, 1);
}

TEST(TweenClock, ADelayedCallOnTheGameClockWaits) {
  Fixture f;
  int calls = 0;
  // Overrides the real-time default, so the half second only starts to count once the time scale
  // is above zero.
  f.tw.delayedCall(0.5, [&] { ++calls; }).setClock(TweenClock::Game);
  f.w->setTimeScale(0);
  f.w->runFor(1);
  EXPECT_EQ(calls, 0);
  f.w->setTimeScale(1);
  f.w->runFor(0.5);
  EXPECT_EQ(calls, 1);
}

TEST(TweenTargets, ADestroyedTargetEndsTheTweenUntouched) {
  Fixture f;
  int done = 0;
  f.rect.setAnchoredPosition({0, 0});
  auto t = f.tw.anchorX(f.rect, 100, 1).onComplete([&] { ++done; });
  // A sequence dies with any of its targets, its callbacks with it.
  GameObject& notice = f.w->createObject("notice");
  auto seq = f.tw.sequence();
  seq.append(f.tw.localY(notice, 5, 0.5)).append(f.tw.anchorX(f.rect, 0, 0.5)).onComplete([&] { ++done; });
  // Ten frames leave the sequence inside its first step, which moves notice. Destroying icon, the
  // target of the step still to come, must end it all the same.
  f.w->runFrames(10);
  f.w->destroy(f.icon);
  f.w->runFrames(120);
  EXPECT_FALSE(t.active());
  EXPECT_FALSE(seq.active());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(f.tw.playingCount(), 0);
}

TEST(TweenTargets, LinkedAndKilledTweens) {
  Fixture f;
  Trace trace;
  GameObject& owner = f.w->createObject("owner");
  // A delayed call has no target of its own; the link ties it to owner, whose destruction must
  // cancel it before 0.2 s are up.
  f.tw.delayedCall(0.2, [&] { trace.push_back("linked"); }).linkTo(owner);
  f.rect.setAnchoredPosition({0, 0});
  auto a = f.tw.anchorX(f.rect, 100, 1).onComplete([&] { trace.push_back("completed"); });
  f.w->destroy(owner);
  f.w->runFrames(2);
  a.kill(true);  // to the end, with its callback
  EXPECT_FLOAT_EQ(f.rect.anchoredPosition().x, 100);
  auto b = f.tw.anchorX(f.rect, 0, 1).onComplete([&] { trace.push_back("never"); });
  // The count is 1 because the first tween has already ended. Unlike kill(true), this leaves x at
  // 100 and runs no callback.
  EXPECT_EQ(f.tw.killTweensOf(f.icon), 1);
  f.w->runFor(1);
  EXPECT_FALSE(b.active());
  EXPECT_FLOAT_EQ(f.rect.anchoredPosition().x, 100);
  EXPECT_EQ(trace, (Trace{"completed"}));
}

TEST(TweenTargets, CallbacksMayMakeAndKillTweens) {
  Fixture f;
  f.rect.setAnchoredPosition({0, 0});
  // Declared outside the callback, which assigns it by reference, so the handle can still be
  // checked after the callback returns.
  Tween second;
  f.tw.anchorX(f.rect, 10, 0.1).onComplete([&] {
    second = f.tw.anchorX(f.rect, 20, 0.1).setEase(Ease::Linear);
  });
  f.w->runFor(0.1 + kFrame / 2);
  EXPECT_TRUE(second.active());
  f.w->runFor(0.1 + kFrame);
  EXPECT_FLOAT_EQ(f.rect.anchoredPosition().x, 20);
}

}  // namespace
}  // namespace bf
