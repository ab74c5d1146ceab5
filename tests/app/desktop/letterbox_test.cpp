#include "app/desktop/letterbox.h"

#include <gtest/gtest.h>

namespace bf {
namespace {

struct FitCase {
  int w, h;
  Letterbox expected;
};

TEST(Letterbox, FitsTheLargestPortraitAreaCentredWithBars) {
  const FitCase cases[] = {
      {540, 960, {0, 0, 540, 960, 0.5f}},        // exactly 9:16
      {1080, 1920, {0, 0, 1080, 1920, 1.0f}},    // the reference itself
      {1000, 960, {230, 0, 540, 960, 0.5f}},     // too wide: bars left and right
      {540, 1200, {0, 120, 540, 960, 0.5f}},     // too tall: bars top and bottom
      {1920, 1080, {656, 0, 608, 1080, 608.0f / 1080}},  // landscape monitor: 607.5 rounds up
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Letterbox b = fitLetterbox(c.w, c.h);
    EXPECT_EQ(b.x, c.expected.x);
    EXPECT_EQ(b.y, c.expected.y);
    EXPECT_EQ(b.width, c.expected.width);
    EXPECT_EQ(b.height, c.expected.height);
    EXPECT_FLOAT_EQ(b.scale, c.expected.scale);
    EXPECT_LE(b.x + b.width, c.w);
    EXPECT_LE(b.y + b.height, c.h);
  }
}

TEST(Letterbox, ADegenerateWindowStillGivesAnArea) {
  const Letterbox b = fitLetterbox(0, -5);
  EXPECT_GE(b.width, 1);
  EXPECT_GE(b.height, 1);
  EXPECT_GT(b.scale, 0);
}

TEST(Letterbox, WindowPointsMapToReferencePixelsWithYUp) {
  // 1000 x 960: the area is 540 wide from x = 230.
  const Letterbox b = fitLetterbox(1000, 960);
  EXPECT_EQ(toReference(b, 960, 230, 960), Vec2(0, 0));        // bottom-left of the area
  EXPECT_EQ(toReference(b, 960, 770, 0), Vec2(1080, 1920));    // top-right
  EXPECT_EQ(toReference(b, 960, 500, 480), Vec2(540, 960));    // centre
  // On the left bar: left of the reference screen.
  EXPECT_LT(toReference(b, 960, 100, 480).x, 0);
  // HiDPI: window points are half the drawable's pixels.
  const Letterbox hi = fitLetterbox(1080, 1920);
  EXPECT_EQ(toReference(hi, 1920, 270, 480, 2), Vec2(540, 960));
}

TEST(Letterbox, DrawableAndReferenceMappingsAreInverse) {
  const Letterbox b = fitLetterbox(777, 1001);
  for (const Vec2 p : {Vec2(0, 0), Vec2(1080, 1920), Vec2(123, 1500)}) {
    const Vec2 d = toDrawable(b, p);
    const Vec2 back = toReference(b, 1001, d.x, 1001 - d.y);
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
}

}  // namespace
}  // namespace bf
