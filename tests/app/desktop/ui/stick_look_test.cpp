/*
 * Checks what stickLook reports for drawing the on-screen stick: where its base and knob sit, and
 * when there is nothing to draw. Input reaches the joystick through a world frame, so each test
 * changes the input, runs a frame and then asks.
 */
#include "app/desktop/ui/stick_look.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/joystick.h"
#include "support/test_world.h"

namespace bf {
namespace {

struct Fixture {
  // Declared first, since the references below are all taken from this world.
  std::unique_ptr<World> w = test::makeWorld();
  Input& in = Input::of(*w);
  GameObject& hud = w->createObject("Hud");
  Joystick& stick = w->createObject("Joyst").addComponent<Joystick>();
  Fixture() { stick.radius = 100; }
};

TEST(StickLook, BaseWhereTheFingerLandedKnobTowardItNoFurtherThanTheReach) {
  Fixture f;
  EXPECT_FALSE(stickLook(*f.w)) << "nobody holds it";
  f.in.pointerDown({400, 700});
  // The finger is (30, 40) from where it landed, 50 units and within the radius of 100, so the
  // knob sits right under it.
  f.in.pointerMove({430, 740});
  f.w->runFrame();
  auto look = stickLook(*f.w);
  ASSERT_TRUE(look);
  EXPECT_EQ(look->base, Vec2(400, 700));
  EXPECT_NEAR(look->knob.x, 430, 1e-3f);
  EXPECT_NEAR(look->knob.y, 740, 1e-3f);
  EXPECT_EQ(look->radius, 100);
  // Dragged far: the knob stays on the rim, on the finger's side.
  f.in.pointerMove({400, 1400});
  f.w->runFrame();
  look = stickLook(*f.w);
  ASSERT_TRUE(look);
  EXPECT_NEAR(look->knob.x, 400, 1e-3f);
  EXPECT_NEAR(look->knob.y, 800, 1e-3f);
  f.in.pointerUp({400, 1400});
  f.w->runFrame();
  EXPECT_FALSE(stickLook(*f.w));
}

TEST(StickLook, NotDrawnWhileItsInterfaceIsHiddenOrItsJoystickIsOff) {
  Fixture f;
  f.stick.shownWith = f.hud;
  // Holds the stick without a pointer, so there is no landing point and the base falls back to
  // restingSpot.
  f.in.holdStick(1, 0);
  f.w->runFrame();
  ASSERT_TRUE(stickLook(*f.w));
  EXPECT_EQ(stickLook(*f.w)->base, f.stick.restingSpot);
  f.hud.setActive(false);
  EXPECT_FALSE(stickLook(*f.w));
  f.hud.setActive(true);
  f.stick.setEnabled(false);
  EXPECT_FALSE(stickLook(*f.w));
}

}  // namespace
}  // namespace bf
