#include "platform/offscreen_indicator.h"

#include <gtest/gtest.h>

#include "platform/ui.h"
#include "support/test_world.h"

namespace bf {
namespace {

// A camera at the origin looking along +Z, 90 degrees of vertical view.
CameraPose straightAhead() {
  CameraPose p;
  p.position = {0, 0, 0};
  p.rotation = Quat(1, 0, 0, 0);
  p.verticalFovDegrees = 90;
  return p;
}

TEST(OffScreenArrow, PointsFromTheEdgeTowardTheTarget) {
  const CameraPose cam = straightAhead();
  const float m = 50;
  struct Case {
    const char* what;
    Vec3 target;
    bool shown;
    Vec2 position;
    float angle;
  };
  const Case cases[] = {
      {"in view", {0, 0, 10}, false, {0, 0}, 0},
      {"right", {100, 0, 10}, true, {1080 - m, 960}, 0},
      {"above", {0, 100, 10}, true, {540, 1920 - m}, 90},
      {"left and a little down", {-100, -10, 10}, true, {m, 0}, 0},  // y checked below
      {"straight behind", {0, 0, -10}, true, {540, m}, -90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IndicatorArrow a = screenEdgeArrow(cam, c.target, m);
    EXPECT_EQ(a.shown, c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(a.position.x, c.position.x, 1e-2);
    if (c.position.y != 0) {
      EXPECT_NEAR(a.position.y, c.position.y, 1e-2);
      EXPECT_NEAR(a.angleDegrees, c.angle, 1e-3);
    } else {
      EXPECT_LT(a.position.y, 960);
      EXPECT_GT(a.position.y, m);
    }
  }
  // Behind and to the right: still on the right edge, the way to turn.
  EXPECT_NEAR(screenEdgeArrow(cam, {10, 0, -10}, m).position.x, 1080 - m, 1e-2);
}

TEST(OffScreenIndicator, FollowsTheCameraAndGoesWhenDisabledOrMasked) {
  auto w = test::makeWorld();
  w->setService(std::make_unique<CameraOutput>());
  w->service<CameraOutput>()->pose = straightAhead();
  GameObject& rival = w->createObject("Enemy");
  rival.transform().setPosition({100, -1, 10});
  auto& marker = rival.addComponent<OffScreenIndicator>();
  EXPECT_TRUE(marker.arrow().shown);
  // The camera turns to face it: no arrow.
  w->service<CameraOutput>()->pose.rotation = math::lookRotation({100, 0, 10});
  EXPECT_FALSE(marker.arrow().shown);
  w->service<CameraOutput>()->pose = straightAhead();

  // A mask that covers nothing of the right edge clips it while enabled.
  GameObject& maskObj = w->createObject("maskIndicator");
  maskObj.addComponent<RectTransform>().place({0, 0}, {0, 0}, {10, 10});
  auto& mask = maskObj.addComponent<RectMask>();
  marker.mask = &maskObj;
  EXPECT_FALSE(marker.arrow().shown);
  mask.setEnabled(false);
  EXPECT_TRUE(marker.arrow().shown);

  marker.setEnabled(false);  // the opponent died
  EXPECT_FALSE(marker.arrow().shown);
}

}  // namespace
}  // namespace bf
