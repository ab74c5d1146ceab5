#include "platform/input.h"

#include <gtest/gtest.h>

#include "platform/joystick.h"
#include "platform/ui.h"
#include "support/alloc_counter.h"
#include "support/test_world.h"

namespace bf {
namespace {

using test::Trace;

using test::Counter;

// A screen with the joystick and one button in the bottom-left corner.
struct Fixture {
  std::unique_ptr<World> w = test::makeWorld();
  Input& in = Input::of(*w);
  Joystick& stick;
  Counter& counter;
  Button& button;

  Fixture()
      : stick(w->createObject("Joystick").addComponent<Joystick>()),
        counter(w->createObject("logic").addComponent<Counter>()),
        button(makeButton()) {
    stick.radius = 100;
  }

  Button& makeButton() {
    GameObject& g = w->createObject("Go");
    g.addComponent<RectTransform>().place({0, 0}, {0, 0}, {200, 200});
    auto& b = g.addComponent<Button>();
    b.add(ButtonAction::call(counter.gameObject(), "Counter", "Hit"));
    return b;
  }
};

TEST(InputJoystick, FloatsWhereTheFingerLandsAndClampsToTheUnitCircle) {
  Fixture f;
  f.in.pointerDown({500, 800});
  f.in.pointerMove({550, 800});
  f.w->runFrame();
  EXPECT_TRUE(f.in.stickHeld());
  EXPECT_EQ(f.in.stickOrigin(), Vec2(500, 800));
  EXPECT_FLOAT_EQ(f.stick.horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(f.stick.vertical(), 0.0f);
  // Far beyond the radius on a diagonal: length 1, direction kept.
  f.in.pointerMove({800, 500});
  f.w->runFrame();
  EXPECT_NEAR(glm::length(f.stick.axes()), 1.0f, 1e-6f);
  EXPECT_NEAR(f.stick.horizontal(), std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(f.stick.vertical(), -std::sqrt(0.5f), 1e-6f);
  EXPECT_FALSE(f.in.pointerReleased());

  f.in.pointerUp({800, 500});
  f.w->runFrame();
  EXPECT_TRUE(f.in.pointerReleased());
  EXPECT_EQ(f.stick.axes(), Vec2(0, 0));
  f.w->runFrame();
  EXPECT_FALSE(f.in.pointerReleased()) << "a release lasts one frame";
}

TEST(InputJoystick, AHiddenJoystickRestsAtZero) {
  Fixture f;
  f.in.holdStick(0.3f, 0.4f);
  f.w->runFrame();
  EXPECT_FLOAT_EQ(f.stick.vertical(), 0.4f);
  f.stick.gameObject().setActive(false);
  EXPECT_EQ(f.stick.axes(), Vec2(0, 0));
}

TEST(InputJoystick, ScriptStickAndRelease) {
  Fixture f;
  f.in.holdStick(3, 4);  // clamped into the circle: (0.6, 0.8)
  f.w->runFrame();
  EXPECT_FLOAT_EQ(f.stick.horizontal(), 0.6f);
  EXPECT_FLOAT_EQ(f.stick.vertical(), 0.8f);
  f.w->runFrames(5);
  EXPECT_FLOAT_EQ(f.stick.vertical(), 0.8f) << "held until released";
  f.in.releaseStick();
  f.w->runFrame();
  EXPECT_TRUE(f.in.pointerReleased());
  EXPECT_EQ(f.stick.axes(), Vec2(0, 0));
}

TEST(InputJoystick, AHoldWithoutAFingerStandsAtTheRestingSpotAndOneWithAFingerWhereItLanded) {
  Fixture f;
  f.stick.restingSpot = {600, 400};
  // A script's hold: the stick at its resting spot, the point a radius along the axes.
  f.in.holdStick(0.6f, 0.8f);
  f.w->runFrame();
  EXPECT_EQ(f.in.stickOrigin(), Vec2(600, 400));
  EXPECT_NEAR(f.in.stickPoint().x, 660, 1e-3f);
  EXPECT_NEAR(f.in.stickPoint().y, 480, 1e-3f);
  // Let go, then a finger lands elsewhere; a hold on top keeps its place.
  f.in.releaseStick();
  f.in.pointerDown({300, 900});
  f.w->runFrame();
  EXPECT_EQ(f.in.stickOrigin(), Vec2(300, 900));
  f.in.holdStick(-1, 0);
  f.w->runFrame();
  EXPECT_EQ(f.in.stickOrigin(), Vec2(300, 900));
  EXPECT_NEAR(f.in.stickPoint().x, 200, 1e-3f);
  // After the finger lifts, a new hold is back at the resting spot.
  f.in.pointerUp({200, 900});
  f.in.holdStick(0, 1);
  f.w->runFrame();
  EXPECT_EQ(f.in.stickOrigin(), Vec2(600, 400));
}

TEST(InputJoystick, AStickHeldFrameAfterFrameLeavesTheHeapAlone) {
  // The bot and scripts hold the stick every frame of play, and play frames
  // must not allocate: finding the stick for its resting spot included.
  Fixture f;
  for (int i = 0; i < 60; ++i) {  // warm: the world's own tables have grown
    f.in.holdStick(i % 2 ? 0.6f : -0.6f, 0.8f);
    f.w->runFrame();
  }
  const std::size_t before = test::heapAllocations();
  for (int i = 0; i < 60; ++i) {
    f.in.holdStick(i % 2 ? 0.6f : -0.6f, 0.8f);
    f.w->runFrame();
  }
  EXPECT_EQ(test::heapAllocations() - before, 0u);
  EXPECT_NEAR(f.in.stickPoint().x, f.in.stickOrigin().x + 60, 1e-3f);
}

TEST(InputButtons, APressOnAButtonIsNeverAJoystickRelease) {
  Fixture f;
  f.in.pointerDown({50, 50});
  f.in.pointerMove({180, 50});  // dragging on the button does not steer
  f.w->runFrame();
  EXPECT_TRUE(f.button.pressed());
  EXPECT_FALSE(f.in.stickHeld());
  EXPECT_EQ(f.stick.axes(), Vec2(0, 0));
  f.in.pointerUp({180, 50});
  f.w->runFrame();
  EXPECT_EQ(f.counter.hits, 1);
  EXPECT_FALSE(f.button.pressed());
  EXPECT_FALSE(f.in.pointerReleased());

  // A script tap is not a release either, and leaves a held stick alone.
  f.in.holdStick(0, 1);
  ASSERT_FALSE(f.in.tap(f.button.gameObject()).has_value());
  f.w->runFrame();
  EXPECT_EQ(f.counter.hits, 2);
  EXPECT_FALSE(f.in.pointerReleased());
  EXPECT_FLOAT_EQ(f.stick.vertical(), 1.0f);
}

TEST(InputButtons, DraggingOffTheButtonCancelsTheClick) {
  Fixture f;
  f.in.pointerDown({50, 50});
  f.in.pointerUp({600, 600});
  f.w->runFrame();
  EXPECT_EQ(f.counter.hits, 0);
  EXPECT_FALSE(f.in.pointerReleased());
}

TEST(InputButtons, TapRefusesWhatCannotTakeAPress) {
  Fixture f;
  GameObject& plain = f.w->createObject("plain");
  EXPECT_NE(f.in.tap(plain)->find("not a button"), std::string::npos);
  f.button.interactable = false;
  EXPECT_NE(f.in.tap(f.button.gameObject())->find("not interactable"), std::string::npos);
  f.button.interactable = true;
  f.button.gameObject().setActive(false);
  EXPECT_NE(f.in.tap(f.button.gameObject())->find("not active"), std::string::npos);
  f.w->runFrame();
  EXPECT_EQ(f.counter.hits, 0);
}

TEST(InputButtons, EventsApplyInTheOrderFed) {
  Fixture f;
  // The first tap hides the button through its own action: the second tap,
  // queued in the same batch, then finds it hidden.
  f.button.add(ButtonAction::hide(f.button.gameObject()));
  ASSERT_FALSE(f.in.tap(f.button.gameObject()).has_value());
  ASSERT_FALSE(f.in.tap(f.button.gameObject()).has_value());
  EXPECT_THROW(f.w->runFrame(), ContentError);
  EXPECT_EQ(f.counter.hits, 1);
}

TEST(InputKeys, DownForOneFrameHeldUntilUp) {
  Fixture f;
  f.in.keyPress(Key::Delete);
  f.w->runFrame();
  EXPECT_TRUE(f.in.keyDown(Key::Delete));
  EXPECT_TRUE(f.in.keyHeld(Key::Delete));
  EXPECT_FALSE(f.in.keyDown(Key::Insert));
  f.w->runFrame();
  EXPECT_FALSE(f.in.keyDown(Key::Delete));
  EXPECT_TRUE(f.in.keyHeld(Key::Delete));
  f.in.keyPress(Key::Delete);  // auto-repeat while held is not a new press
  f.in.keyRelease(Key::Delete);
  f.in.keyPress(Key::Insert);
  f.in.keyRelease(Key::Insert);
  f.w->runFrame();
  EXPECT_FALSE(f.in.keyDown(Key::Delete));
  EXPECT_TRUE(f.in.keyDown(Key::Insert)) << "down and up in one frame still went down";
  EXPECT_FALSE(f.in.keyHeld(Key::Insert));
  EXPECT_EQ(keyFromName("Insert"), Key::Insert);
  EXPECT_FALSE(keyFromName("insert"));
}

TEST(InputApp, PauseAndResumeInTheInputStep) {
  Fixture f;
  f.in.setAppPaused(true);
  EXPECT_FALSE(f.w->inBackground());
  f.w->runFrame();
  EXPECT_TRUE(f.w->inBackground());
  f.in.setAppPaused(false);
  f.w->runFrame();
  EXPECT_FALSE(f.w->inBackground());
}

}  // namespace
}  // namespace bf
