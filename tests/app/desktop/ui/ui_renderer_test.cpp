// The interface renderer drawn into a real (software) GL context and read back.
#include "app/desktop/ui/ui_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/game_world.h"
#include "content/ui_builder.h"
#include "platform/camera_pose.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/log.h"
#include "platform/offscreen_indicator.h"
#include "platform/ui.h"
#include "platform/math.h"
#include "platform/world.h"
#include "support/test_world.h"
#include "app/desktop/ui/gl_test_window.h"

namespace bf {
namespace {

using test::GlTestWindow;
using test::Rgba;

// Differs from the pure colours the tests draw, so drawn and untouched pixels can be told apart by
// colour alone.
constexpr Rgba kBackground{20, 30, 40, 255};

struct PixelBox {
  int x0, y0, x1, y1;  // half-open, window pixels from the bottom left
  // An inside-out box counts as 0 instead of a misleading positive product: an empty box shrunk by
  // 2 becomes {2, 2, -2, -2}, whose sides would otherwise multiply to 16.
  int area() const { return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0; }
};

// A window, a world with a full-screen canvas, and the renderer drawing it.
class UiScene {
 public:
  explicit UiScene(int width = 540, int height = 960, GlTestWindow::Profile profile = GlTestWindow::Profile::Core33)
      : window(width, height, profile) {
    // The largest 9:16 area, centred.
    const float scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
    const int w = static_cast<int>(std::lround(kReferenceWidth * scale));
    const int h = static_cast<int>(std::lround(kReferenceHeight * scale));
    // Whatever the layout leaves free is split evenly between the two sides. An 800 x 960 window
    // gets a layout 540 wide, so x is (800 - 540) / 2 = 130.
    box = {(width - w) / 2, (height - h) / 2, w, h, scale};
    std::string error;
    // The result is kept instead of asserted, because a fatal gtest assertion cannot be used in a
    // constructor. Each test therefore begins with ASSERT_TRUE(initialised).
    initialised = renderer->init(error);
    initError = error;
  }

  // Draws one frame and keeps its outcome for the checks. The GL error is fetched before read(),
  // so it speaks of clearing and drawing, not of reading back. count() and extent() look at the
  // pixels saved here, so a change to the world shows in them after the next render().
  void render() {
    window.clear(kBackground);
    renderer->draw(*world, box);
    glError = window.error();
    window.read();
  }

  // The window pixels a reference rectangle covers.
  PixelBox pixels(const Rect& r) const {
    // Rounds each edge by itself, so rectangles that share an edge in reference units share it in
    // pixels too. In the 800 x 960 window an x of 100 becomes 130 + 100 * 0.5 = 180.
    const float sx = static_cast<float>(box.width) / kReferenceWidth;
    const float sy = static_cast<float>(box.height) / kReferenceHeight;
    return {box.x + static_cast<int>(std::lround(r.min.x * sx)), box.y + static_cast<int>(std::lround(r.min.y * sy)),
            box.x + static_cast<int>(std::lround(r.max.x * sx)), box.y + static_cast<int>(std::lround(r.max.y * sy))};
  }
  // The box is clipped to the window first, because at() does no bounds check; boxes hanging over
  // the edge, as grown ones may, are therefore fine. An inside-out box gives 0.
  int count(const PixelBox& b, const std::function<bool(Rgba)>& match) const {
    int n = 0;
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, window.height()); ++y)
      for (int x = std::max(b.x0, 0); x < std::min(b.x1, window.width()); ++x) n += match(window.at(x, y));
    return n;
  }
  // Pixels outside `b` (grown by `margin`) that match.
  int countOutside(const PixelBox& b, int margin, const std::function<bool(Rgba)>& match) const {
    // Counts the whole window and takes away the matches inside the grown box. The margin lets a
    // blended or rounded edge pixel pass without being called a spill.
    const PixelBox grown{b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
    return count({0, 0, window.width(), window.height()}, match) - count(grown, match);
  }

  // The rectangle is measured from the parent's lower left corner, not the window's: {200, 200}
  // under a parent at {300, 300} lands at {500, 500}.
  Image& image(const std::string& name, Rect r, Color c, Picture p = {}, GameObject* parent = nullptr) {
    Image& img = ui.image(name, parent ? *parent : canvas, std::move(p), {0, 0}, r.min, r.size());
    img.color = c;
    return img;
  }

  // Members are built in this order and destroyed in reverse. The window comes first so that its
  // context exists before the renderer is initialised and is still there when the renderer goes.
  GlTestWindow window;
  // Has to precede ui and canvas, which are made from it.
  std::unique_ptr<World> world = test::makeWorld();
  UiBuilder ui{*world};
  GameObject& canvas = ui.root("Canvas");
  // Goes before the window's context does.
  std::unique_ptr<UiRenderer> renderer = std::make_unique<UiRenderer>();
  Letterbox box{};
  bool initialised = false;
  std::string initError;
  GLenum glError = GL_NO_ERROR;
};

bool isBackground(Rgba p) { return p.r == kBackground.r && p.g == kBackground.g && p.b == kBackground.b; }
bool notBackground(Rgba p) { return !isBackground(p); }
// Compares red, green and blue each within the tolerance and ignores alpha. A tolerance of 0 asks
// for the exact colour.
std::function<bool(Rgba)> near(Rgba want, int tolerance = 8) {
  return [=](Rgba p) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
  };
}
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Color kRedColor{1, 0, 0, 1};

// Leaves out the outermost pixels, where rounding or blending may give a mixed colour. Shrinking a
// small box too far turns it inside out, and area() and count() then both give 0.
PixelBox shrink(PixelBox b, int by) { return {b.x0 + by, b.y0 + by, b.x1 - by, b.y1 - by}; }

TEST(DesktopUi, AnImagesColourFillsItsLetterboxedRectangleAndNothingElse) {
  // A wide window: the layout sits in the middle with bars left and right.
  for (auto profile : {GlTestWindow::Profile::Core33, GlTestWindow::Profile::Es30}) {
    // A fresh scene per profile, since the context is fixed when the window is made. The name of
    // the running GL version goes into the trace, so a failure tells which of the two broke.
    UiScene s(800, 960, profile);
    ASSERT_TRUE(s.initialised) << s.initError;
    SCOPED_TRACE(s.window.version());
    EXPECT_EQ(s.box.x, 130);
    const Rect r{{100, 200}, {500, 500}};
    s.image("Red", r, kRedColor);
    // Runs past the layout's left edge: nothing of it may land in the bar.
    const Rect past{{-300, 1200}, {200, 1400}};
    s.image("Past", past, {0, 0, 1, 1});
    s.render();
    EXPECT_EQ(s.glError, static_cast<GLenum>(GL_NO_ERROR));

    const PixelBox inside = s.pixels(r);
    EXPECT_EQ(inside.x0, 180);
    EXPECT_EQ(inside.y0, 100);
    // The inside must be exactly red, while outside even a reddish pixel, up to 40 off, counts as
    // a spill. The pixel on either side of the edge is left out of both checks.
    EXPECT_EQ(s.count(shrink(inside, 1), near(kRed, 0)), shrink(inside, 1).area());
    EXPECT_EQ(s.countOutside(inside, 1, near(kRed, 40)), 0);

    const PixelBox leftBar{0, 0, s.box.x, s.window.height()};
    EXPECT_EQ(s.count(leftBar, notBackground), 0);
    // The part of the overhanging image that remains: its x range of -300..200 is cut to 0..200,
    // where the layout begins.
    const PixelBox visiblePart = s.pixels({{0, 1200}, {200, 1400}});
    EXPECT_EQ(s.count(shrink(visiblePart, 1), near({0, 0, 255, 255}, 0)), shrink(visiblePart, 1).area());
  }
}

TEST(DesktopUi, FillsCoverTheirShareOnTheRightSide) {
  struct Case {
    const char* name;
    FillMethod method;
    bool reversed;
    float amount;
    Rect kept;     // reference pixels that must be covered
    Rect dropped;  // reference pixels that must stay clear
  };
  // The image spans 200..600 x 400..800; centre (400, 600).
  const Case cases[] = {
      {"horizontal half", FillMethod::Horizontal, false, 0.5f, {{200, 400}, {400, 800}}, {{400, 400}, {600, 800}}},
      {"horizontal half reversed", FillMethod::Horizontal, true, 0.5f, {{400, 400}, {600, 800}}, {{200, 400}, {400, 800}}},
      {"vertical half", FillMethod::Vertical, false, 0.5f, {{200, 400}, {600, 600}}, {{200, 600}, {600, 800}}},
      // Radial fills start at the top and run clockwise: half is the right half.
      {"radial half", FillMethod::Radial360, false, 0.5f, {{400, 400}, {600, 800}}, {{200, 400}, {400, 800}}},
      {"radial half reversed", FillMethod::Radial360, true, 0.5f, {{200, 400}, {400, 800}}, {{400, 400}, {600, 800}}},
      {"radial quarter", FillMethod::Radial360, false, 0.25f, {{400, 600}, {600, 800}}, {{200, 400}, {400, 800}}},
      {"empty", FillMethod::Horizontal, false, 0.0f, {{0, 0}, {0, 0}}, {{200, 400}, {600, 800}}},
  };
  for (auto profile : {GlTestWindow::Profile::Core33, GlTestWindow::Profile::Es30}) {
    UiScene s(540, 960, profile);
    ASSERT_TRUE(s.initialised) << s.initError;
    const Rect r{{200, 400}, {600, 800}};
    Image& img = s.image("Fill", r, kRedColor);
    // One image is reused for all cases, so each case sets method, direction and amount anew and
    // nothing carries over from the one before.
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + s.window.version());
      img.fillMethod = c.method;
      img.fillReversed = c.reversed;
      img.setFillAmount(c.amount);
      s.render();
      const PixelBox all = s.pixels(r);
      const int covered = s.count(all, near(kRed, 0));
      // Checks the size of the share, while the kept and dropped boxes below check its place. The
      // image is 200 x 200 pixels, so half is 20000 of 40000 and the tolerance allows 800 pixels
      // either way.
      EXPECT_NEAR(static_cast<double>(covered) / all.area(), c.amount, 0.02);
      // Both boxes draw in by 2 pixels to stay off the cut line. For the quarter fill, dropped
      // names just the left half; that the lower right is clear too follows from the share above.
      const PixelBox kept = shrink(s.pixels(c.kept), 2), dropped = shrink(s.pixels(c.dropped), 2);
      if (kept.area() > 0) {
        EXPECT_EQ(s.count(kept, near(kRed, 0)), kept.area());
      }
      EXPECT_EQ(s.count(dropped, notBackground), 0);
    }
  }
}

// A rectangle turns with its object's z rotation about its pivot, its children
// with it, and a fill keeps its share along the rectangle's own axes.
TEST(DesktopUi, ATurnedRectangleDrawsTurnedWithItsChildrenAndItsFill) {
  for (auto profile : {GlTestWindow::Profile::Core33, GlTestWindow::Profile::Es30}) {
    UiScene s(540, 960, profile);
    ASSERT_TRUE(s.initialised) << s.initError;
    SCOPED_TRACE(s.window.version());
    const Vec2 c{540, 960};
    Image& square = s.image("Square", {c - Vec2{200, 200}, c + Vec2{200, 200}}, kRedColor);
    auto* rt = square.gameObject().getComponent<RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    // With the pivot moved to the middle, the position names the middle and no longer the lower
    // left corner, so the square has to be placed again to stay centred on c.
    rt->setAnchoredPosition(c);
    const auto box = [&](Vec2 at, float half) { return shrink(s.pixels({at - Vec2{half, half}, at + Vec2{half, half}}), 0); };
    // The share of red in a small square around a point, 24 reference units or 12 pixels wide: 1.0
    // means all of it is covered, 0.0 none.
    const auto red = [&](Vec2 at) { return static_cast<double>(s.count(box(at, 12), near(kRed, 0))) / box(at, 12).area(); };

    // Turned by 45 degrees, the square with half side 200 has its corners on the axes, about 283
    // from the middle, and covers the points with |x| + |y| below that. (250, 0) is inside
    // although the upright edge was at 200; (-180, -180) adds up to 360 and is outside.
    square.gameObject().transform().setLocalRotation(math::euler(0, 0, 45));
    s.render();
    EXPECT_EQ(s.glError, static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(red(c), 1.0) << "the middle";
    EXPECT_EQ(red(c + Vec2{-180, -180}), 0.0) << "an upright corner, cut off by the turn";
    EXPECT_EQ(red(c + Vec2{250, 0}), 1.0) << "a turned corner, past the upright edge";
    EXPECT_EQ(red(c + Vec2{0, 250}), 1.0) << "another";

    // A quarter turn counter-clockwise with half a horizontal fill: the upright
    // left half is the bottom half on the screen.
    square.gameObject().transform().setLocalRotation(math::euler(0, 0, 90));
    square.fillMethod = FillMethod::Horizontal;
    square.setFillAmount(0.5f);
    // A child at the upright right edge turns to the top.
    Image& child = s.image("Child", {{0, 0}, {40, 40}}, {0, 0, 1, 1}, {}, &square.gameObject());
    auto* crt = child.gameObject().getComponent<RectTransform>();
    // Anchors and pivot all in the middle make the child's position an offset from the middle of
    // its parent, the point the parent turns about.
    crt->anchorMin = crt->anchorMax = crt->pivot = {0.5f, 0.5f};
    crt->setAnchoredPosition({150, 0});
    s.render();
    EXPECT_EQ(red(c + Vec2{0, -120}), 1.0) << "the kept half";
    EXPECT_EQ(s.count(box(c + Vec2{-120, 100}, 12), notBackground), 0) << "the cut half, left of the child";
    EXPECT_EQ(s.count(box(c + Vec2{0, 150}, 10), near({0, 0, 255, 255}, 0)), box(c + Vec2{0, 150}, 10).area())
        << "the child, turned with its parent";
    // Looks for blue alone, because the edge of the parent's half fill runs through this spot and
    // part of it is rightly red.
    EXPECT_EQ(s.count(box(c + Vec2{150, 0}, 10), near({0, 0, 255, 255}, 40)), 0) << "not where it lies upright";
  }
}

TEST(DesktopUi, AnEnabledMaskClipsWhatLiesUnderItAndADisabledOneDoesNot) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  GameObject& maskObject = s.ui.panel("Window", s.canvas, {0, 0}, {300, 300}, {400, 400});
  // The mask covers 300..700 both ways and the child 500..900, so what may show is their overlap,
  // 500..700.
  RectMask& mask = maskObject.addComponent<RectMask>();
  // The child hangs over the mask's right and top edges.
  const Rect child{{500, 500}, {900, 900}};
  Image& img = s.image("Child", {{200, 200}, {600, 600}}, kRedColor, {}, &maskObject);
  // Makes sure the child lies where the boxes below assume, and that its rectangle is reported
  // whole even though the mask will cut the drawing.
  ASSERT_EQ(img.gameObject().getComponent<RectTransform>()->screenRect(), child);

  s.render();
  const PixelBox overlap = s.pixels({{500, 500}, {700, 700}});
  EXPECT_EQ(s.count(shrink(overlap, 1), near(kRed, 0)), shrink(overlap, 1).area());
  EXPECT_EQ(s.countOutside(overlap, 1, near(kRed, 40)), 0);

  mask.setEnabled(false);
  s.render();
  const PixelBox whole = s.pixels(child);
  EXPECT_EQ(s.count(shrink(whole, 1), near(kRed, 0)), shrink(whole, 1).area());
}

TEST(DesktopUi, LabelsDrawInsideTheirRectangleInTheirColourAndAlignment) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  const Rect r{{140, 800}, {940, 1100}};
  Text& label = s.ui.text("Label", s.canvas, "LEVEL 12", {0, 0}, r.min, r.size(), 90);
  label.color = {0, 1, 0, 1};
  const PixelBox box = s.pixels(r);
  const auto green = [](Rgba p) { return p.g > 200 && p.r < 60 && p.b < 60; };

  struct Case {
    TextAlign align;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
  };
  const Case cases[] = {{TextAlign::TopLeft, 0, 0}, {TextAlign::Center, 1, 1}, {TextAlign::BottomRight, 2, 2},
                        {TextAlign::Left, 0, 1}, {TextAlign::Top, 1, 0}, {TextAlign::Bottom, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    label.align = c.align;
    s.render();
    const int lit = s.count(box, green);
    // Shows that text was really drawn, and keeps the divisions by lit below meaningful.
    EXPECT_GT(lit, 1500);
    EXPECT_EQ(s.countOutside(box, 0, notBackground), 0);
    // The lit pixels' centre sits toward the side the alignment names.
    double sx = 0, sy = 0;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x)
        if (green(s.window.at(x, y))) sx += x, sy += y;
    // Turns the centre of the lit pixels into a fraction of the rectangle, 0 at its left or bottom
    // edge and 1 at its right or top. The text has a width and height of its own, so its centre
    // stays short of the edges, which is why 0.3 and 0.7 are expected.
    const double fx = (sx / lit - box.x0) / (box.x1 - box.x0), fy = (sy / lit - box.y0) / (box.y1 - box.y0);
    const double wantX[] = {0.3, 0.5, 0.7};
    const double wantY[] = {0.8, 0.5, 0.2};  // rows run from the bottom up
    EXPECT_NEAR(fx, wantX[c.column], 0.12);
    EXPECT_NEAR(fy, wantY[c.row], 0.12);
  }

  // A label too long for its rectangle wraps onto more lines instead of running out sideways.
  label.align = TextAlign::Center;
  // The distance between the lowest and highest lit row of the last render, used as the height of
  // the text. It needs at least one lit pixel.
  const auto litRows = [&] {
    int top = -1, bottom = 1 << 30;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x)
        if (green(s.window.at(x, y))) top = std::max(top, y), bottom = std::min(bottom, y);
    return top - bottom;
  };
  label.text = "ENJOY";
  s.render();
  const int oneLine = litRows();
  label.text = "ENJOYING THE GAME SO FAR?";
  s.render();
  // More than twice the height of a single line can't come from one line of the same size, so the
  // text must have wrapped.
  EXPECT_GT(litRows(), oneLine * 2);
  // The strips left and right of the rectangle, over its full height, must be untouched.
  EXPECT_EQ(s.count({0, box.y0, box.x0, box.y1}, notBackground) + s.count({box.x1, box.y0, 540, box.y1}, notBackground),
            0);
}

TEST(DesktopUi, ButtonsShowWhetherTheyArePressedOrOutOfUse) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  const Rect left{{100, 800}, {500, 1000}}, right{{580, 800}, {980, 1000}};
  s.ui.button("A", s.canvas, "", {0, 0}, left.min, left.size());
  Button& b = s.ui.button("B", s.canvas, "", {0, 0}, right.min, right.size());
  // Average colour over a button's rectangle in the last render. It sums up the whole face, so no
  // single pixel of the button's artwork has to be known.
  const auto mean = [&](const Rect& r) {
    const PixelBox p = s.pixels(r);
    double sum[3] = {};
    for (int y = p.y0; y < p.y1; ++y)
      for (int x = p.x0; x < p.x1; ++x) {
        const Rgba c = s.window.at(x, y);
        sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
      }
    return std::array<double, 3>{sum[0] / p.area(), sum[1] / p.area(), sum[2] / p.area()};
  };
  const auto distance = [](std::array<double, 3> x, std::array<double, 3> y) {
    return std::abs(x[0] - y[0]) + std::abs(x[1] - y[1]) + std::abs(x[2] - y[2]);
  };

  s.render();
  // Sets the baseline: the two places on the screen add no difference of their own, so a
  // difference below comes from the changed state.
  EXPECT_LT(distance(mean(left), mean(right)), 1.0) << "two buttons in the same state look the same";

  struct Case {
    const char* name;
    std::function<void()> set;
  };
  const Case cases[] = {{"out of use", [&] { b.interactable = false; }}, {"pressed", [&] { b.setPressed(true); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to the normal state first, so that the cases do not pile up. Button A is never touched
    // and serves as the comparison.
    b.interactable = true;
    b.setPressed(false);
    c.set();
    s.render();
    EXPECT_GT(distance(mean(left), mean(right)), 30.0);
  }
  b.interactable = false;
  s.render();
  const auto off = mean(right);
  // Out of use is grey: its channels sit close together, unlike the live button's.
  EXPECT_LT(std::abs(off[0] - off[2]), 25.0);
  EXPECT_GT(std::abs(mean(left)[0] - mean(left)[2]), 60.0);
}

TEST(DesktopUi, AnUnknownPictureShowsAsAPanelAndIsReportedOnce) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  const Rect r{{200, 200}, {600, 600}};
  s.image("Mystery", r, Color::white(), picture("noSuchPicture"));
  const auto reports = [&] {
    int n = 0;
    // A report counts if one line names both the picture and the object that uses it, so that the
    // culprit can be found from the log.
    for (const std::string& line : s.world->log().lines())
      n += line.find("noSuchPicture") != std::string::npos && line.find("Mystery") != std::string::npos;
    return n;
  };
  s.render();
  // The second frame meets the same unknown picture again and must add no line to the log.
  s.render();
  EXPECT_EQ(reports(), 1);
  // Stays 8 pixels inside, so the outline of the panel is not judged.
  const PixelBox p = shrink(s.pixels(r), 8);
  EXPECT_EQ(s.count(p, notBackground), p.area());
}

TEST(DesktopUi, AnOpponentOutOfViewGetsAnArrowAtTheScreensEdge) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  auto camera = std::make_unique<CameraOutput>();
  camera->pose.position = {0, 0, 0};
  // The world takes ownership here, so the pose is set before the pointer is moved away.
  s.world->setService<CameraOutput>(std::move(camera));
  GameObject& rival = s.world->createObject("Rival");
  rival.transform().setPosition({100, -1, 10});  // far off to the right
  auto& indicator = rival.addComponent<OffScreenIndicator>();
  indicator.color = {1, 0, 0, 1};
  const auto red = [](Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; };

  s.render();
  // The window split into its rightmost 60 pixels and the rest. The arrow has to lie wholly in the
  // first part, on the side where the rival is.
  const PixelBox rightEdge{540 - 60, 0, 540, 960}, rest{0, 0, 540 - 60, 960};
  EXPECT_GT(s.count(rightEdge, red), 100);
  EXPECT_EQ(s.count(rest, red), 0);

  indicator.setEnabled(false);  // what an opponent does when it dies
  s.render();
  EXPECT_EQ(s.count({0, 0, 540, 960}, red), 0);
}

TEST(DesktopUi, InitWithoutACurrentContextFailsSayingSo) {
  // Deliberately without a GlTestWindow. Those of other tests delete their context when they end,
  // so none is current here.
  UiRenderer renderer;
  std::string error;
  EXPECT_FALSE(renderer.init(error));
  EXPECT_NE(error.find("OpenGL context"), std::string::npos) << error;
  EXPECT_FALSE(renderer.ready());
}

TEST(DesktopUi, AMissingOrBrokenFontFailsInitNamingTheFile) {
  // Provides a current context, so init gets past that check and fails over the font.
  GlTestWindow window(64, 64);
  const std::string missing = "/nonexistent/fonts/NoSuchFont-Bold.ttf";
  UiRenderer r1(missing);
  std::string error;
  EXPECT_FALSE(r1.init(error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_FALSE(r1.ready());

  const auto notAFont = std::filesystem::temp_directory_path() / "bf_ui_not_a_font.ttf";
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before init opens the file.
  std::ofstream(notAFont) << "this is not a font at all, just some text long enough to be read";
  UiRenderer r2(notAFont);
  // Emptied so that whatever is found below was written by the second renderer.
  error.clear();
  EXPECT_FALSE(r2.init(error));
  EXPECT_NE(error.find(notAFont.string()), std::string::npos) << error;
  std::filesystem::remove(notAFont);
}

TEST(DesktopUi, DrawingLeavesTheCallersGlStateAsItWas) {
  UiScene s(800, 960);
  ASSERT_TRUE(s.initialised) << s.initError;
  s.image("Red", {{100, 100}, {300, 300}}, kRedColor);
  // A function table of the test's own, loaded from the scene's current context, to set and query
  // the same state the renderer works with.
  GlUiFunctions gl;
  std::string error;
  ASSERT_TRUE(gl.load(error)) << error;
  // Values a fresh context does not have: the depth test starts off and the viewport starts at the
  // window's size. A renderer that reset the state to defaults, instead of restoring it, would be
  // caught.
  gl.glEnable(GL_DEPTH_TEST);
  gl.glViewport(1, 2, 30, 40);
  s.renderer->draw(*s.world, s.box);
  EXPECT_TRUE(gl.glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(gl.glIsEnabled(GL_BLEND));
  GLint viewport[4];
  gl.glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 1);
  EXPECT_EQ(viewport[3], 40);
  EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(s.renderer->lastStats().drawCalls, 1);
}

// Bounding box of the pixels that match.
PixelBox extent(const UiScene& s, const std::function<bool(Rgba)>& match) {
  // Starts inside out, so the first match sets all four sides. The upper sides take x + 1 and y +
  // 1 to stay half-open. Without a match the box remains inside out and its area() is 0.
  PixelBox b{s.window.width(), s.window.height(), 0, 0};
  for (int y = 0; y < s.window.height(); ++y)
    for (int x = 0; x < s.window.width(); ++x)
      if (match(s.window.at(x, y))) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
  return b;
}

TEST(DesktopUi, APraiseBannerPopsWhenShownAndTheCountdownWhenItTicks) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  GameObject& good = s.ui.image("Good", s.canvas, picture("Good", {700, 220}), {0.5f, 0.5f}, {0, 0}, {700, 220}).gameObject();
  // Renders by itself, so each call is a new frame. It measures whatever differs from the
  // background, which is why the banner is hidden before the countdown is measured.
  const auto width = [&] {
    s.render();
    const PixelBox b = extent(s, notBackground);
    return b.x1 - b.x0;
  };
  // The first frame that shows the banner, with no world time passed since, catches it still
  // small.
  const int popping = width();
  s.world->runFor(1.0);  // well past the pop, in the world's real time
  const int settled = width();
  EXPECT_NEAR(settled, 700 / 2, 12);  // the banner's own width at half scale
  // The settled width is about 350 pixels, so the first frame must stay below roughly 262.
  EXPECT_LT(popping, settled * 3 / 4);

  // Hidden and shown again: it pops again.
  good.setActive(false);
  // One frame is drawn without the banner before it returns, so the renderer has seen it gone.
  s.render();
  good.setActive(true);
  EXPECT_LT(width(), settled * 3 / 4);
  s.world->runFor(1.0);
  // Exact equality: once the pop is over, the size is the same every time, with no drift from the
  // earlier pop.
  EXPECT_EQ(width(), settled);

  good.setActive(false);
  Text& countdown = s.ui.text("StartIn3s", s.canvas, "STARTING IN 3", {0.5f, 0.5f}, {0, 0}, {900, 120}, 80);
  // Draws the countdown once and lets a second pass, so that nothing left over from its first
  // appearance is in the steady width.
  s.render();
  s.world->runFor(1.0);
  const int steady = width();
  // The object stays shown and the new text is just as long, so a width below three quarters can
  // come from nothing but a new pop.
  countdown.text = "STARTING IN 2";
  EXPECT_LT(width(), steady * 3 / 4);
}

TEST(DesktopUi, EveryPictureTheGameUsesIsOneThePainterKnows) {
  auto world = app::makeGameWorld({test::testConfig("pictures"), {}, ServiceThreading::Lockstep});
  world->loadScene("GameScene");
  world->runFrames(2);
  FontAtlas font;
  PicturePainter painter(font);
  UiBatch batch({0, 0});
  const Rect r{{0, 0}, {200, 200}};
  std::vector<Picture> pictures;
  for (Component* c : world->componentsOfClass(Image::kClassName))
    pictures.push_back(static_cast<Image*>(c)->picture);
  // Guards the loop below against passing on a nearly empty list, for instance if the scene failed
  // to load.
  ASSERT_GT(pictures.size(), 20u);
  for (const char* id : {"weaponSword", "weaponAssasin", "weaponHunter", "weaponGunner", "weaponCaptain",
                         "weaponTrapper", "RewardSkins", "PetSkins"})
    for (int i = 0; i < 14; ++i) pictures.push_back(picture(id + std::to_string(i)));
  for (const char* id : {"RainboowSprite", "BunzoSprite", "HuggySprite", "MommySprite"}) pictures.push_back(picture(id));
  for (const Picture& p : pictures) {
    // Without this, vertices left by an earlier picture would hide one that draws nothing.
    batch.clear();
    EXPECT_TRUE(painter.paint(batch, p, r)) << p.id;
    EXPECT_FALSE(batch.vertices().empty()) << p.id;
  }
  // The counterpart to the loop: the painter does say no to an unknown id, so its yes above means
  // something.
  EXPECT_FALSE(painter.paint(batch, picture("noSuchPicture"), r));
}

// Everything a batch drew, as one comparable signature.
std::vector<float> signature(const PicturePainter& painter, const std::string& id) {
  UiBatch batch({0, 0});
  painter.paint(batch, picture(id), {{0, 0}, {200, 200}});
  std::vector<float> out;
  // Takes position and colour of each vertex in drawing order. Alpha is left out, so two pictures
  // that differ in nothing else would count as the same.
  for (const UiVertex& v : batch.vertices()) out.insert(out.end(), {v.x, v.y, float(v.r), float(v.g), float(v.b)});
  return out;
}

TEST(DesktopUi, PicturesOfDifferentWeaponsCharactersAndMonstersLookDifferent) {
  FontAtlas font;
  PicturePainter painter(font);
  const std::vector<std::string> groups[] = {
      {"weaponSword0", "weaponAssasin0", "weaponHunter0", "weaponGunner0", "weaponCaptain0", "weaponTrapper0"},
      {"weaponSword0", "weaponSword1", "weaponSword2"},
      {"RewardSkins0", "RewardSkins1", "RewardSkins2", "RewardSkins17"},
      {"RainboowSprite", "BunzoSprite", "HuggySprite", "MommySprite"},
      {"Good", "Great", "Perfect", "DoubleKill", "Multikill"},
      {"Spins21", "Spins22"}};
  // Compares each pair within a group once; a group of six gives 15 comparisons. Pictures of
  // different groups are not compared.
  for (const auto& group : groups)
    for (std::size_t i = 0; i < group.size(); ++i)
      for (std::size_t j = i + 1; j < group.size(); ++j)
        EXPECT_NE(signature(painter, group[i]), signature(painter, group[j])) << group[i] << " vs " << group[j];
}

TEST(DesktopUi, TheGameScenesMenuDrawsInOneCallWithoutGlErrors) {
  UiScene s(540, 960);
  ASSERT_TRUE(s.initialised) << s.initError;
  auto world = app::makeGameWorld({test::testConfig("menu"), {}, ServiceThreading::Lockstep});
  world->loadScene("GameScene");
  world->runFrames(3);
  // A second renderer on the scene's context, used because s.render() would draw the small test
  // world. Declared after s, it is destroyed while the context is still alive.
  UiRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.init(error)) << error;
  s.window.clear(kBackground);
  renderer.draw(*world, s.box);
  EXPECT_EQ(s.window.error(), static_cast<GLenum>(GL_NO_ERROR));
  s.window.read();
  const int drawn = s.count({0, 0, 540, 960}, notBackground);
  // Of the 518400 pixels more than 25920 and fewer than 466560 must be drawn, which catches both
  // an empty menu and one that paints over everything.
  EXPECT_GT(drawn, 540 * 960 / 20) << "the menu covers a fair share of the screen";
  EXPECT_LT(drawn, 540 * 960 * 9 / 10) << "and leaves the arena visible";
  EXPECT_EQ(renderer.lastStats().drawCalls, 1);

  // The play button's label is there: white text over the orange button.
  GameObject* play = world->find("TapPLay");
  ASSERT_NE(play, nullptr);
  const Rect pr = play->getComponent<RectTransform>()->screenRect();
  EXPECT_GT(s.count(s.pixels(pr), [](Rgba p) { return p.r > 240 && p.g > 240 && p.b > 240; }), 100);
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

constexpr Rgba kOrange{255, 158, 41, 255};  // the plain button's face

TEST(DesktopUi, AScreensBackdropDimsWhatIsUnderItAndHidesTheButtonsThere) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  const Rect field{{0, 0}, {1080, 600}};
  s.image("Field", field, kRedColor);  // the fight under the screen
  const Rect control{{700, 1000}, {900, 1200}};
  Button& booster = s.ui.button("Booster", s.canvas, "", {0, 0}, control.min, control.size());
  // A child of the button, placed from its corner, so it covers 720..880 by 1020..1180 and should
  // vanish together with the button.
  s.image("BoosterIcon", {{20, 20}, {180, 180}}, {0, 1, 0, 1}, {}, &booster.gameObject());
  // Added to the canvas after the field and the booster, so these two are what lies under the
  // screen.
  GameObject& screen = s.ui.root("Screen", &s.canvas);
  s.ui.backdrop("Backdrop", screen);
  const Rect ok{{300, 1400}, {780, 1600}};
  s.ui.button("Ok", screen, "", {0, 0}, ok.min, ok.size());
  const auto green = [](Rgba p) { return p.g > 200 && p.r < 80 && p.b < 80; };
  const PixelBox fieldPixels = shrink(s.pixels(field), 2), controlPixels = s.pixels(control);

  s.render();
  // One pixel stands for the whole field, taken a little inside its lower left corner. Full red is
  // 255; the bounds ask for clearly darker but not black.
  const Rgba dimmed = s.window.at(fieldPixels.x0 + 10, fieldPixels.y0 + 10);
  EXPECT_LT(dimmed.r, 140) << "the fight is darkened";
  EXPECT_GT(dimmed.r, 50) << "but still seen";
  EXPECT_EQ(s.count(controlPixels, near(kOrange, 12)), 0) << "the button under the screen is hidden";
  EXPECT_EQ(s.count(controlPixels, green), 0) << "and so is its icon";
  EXPECT_GT(s.count(s.pixels(ok), near(kOrange, 12)), s.pixels(ok).area() / 2) << "the screen's own button shows";

  // With the screen off, the field must be back to its exact red and the button and icon visible,
  // so the backdrop changed nothing for good.
  screen.setActive(false);
  s.render();
  EXPECT_EQ(s.count(fieldPixels, near(kRed, 0)), fieldPixels.area());
  EXPECT_GT(s.count(controlPixels, near(kOrange, 12)), 0);
  EXPECT_GT(s.count(controlPixels, green), 0);
}

TEST(DesktopUi, TheStickIsDrawnUnderTheFingerWhileHeldAndNotUnderAScreen) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  Input& in = Input::of(*s.world);
  s.world->createObject("Joyst").addComponent<Joystick>().radius = 150;
  const auto white = [](Rgba p) { return p.r > 235 && p.g > 235 && p.b > 235; };
  const PixelBox all{0, 0, 540, 960};
  // A square of 80 reference units around a point, 40 pixels wide, small enough to lie entirely
  // within the knob.
  const auto knobBox = [&](Vec2 c) { return s.pixels({c - Vec2{40, 40}, c + Vec2{40, 40}}); };

  s.render();
  EXPECT_EQ(s.count(all, white), 0);
  // Pushed up past the stick's reach: the knob stops on the rim above the base.
  in.pointerDown({300, 500});
  // The finger is 400 above its landing point but the radius is 150, so the knob is expected at y
  // = 500 + 150 = 650.
  in.pointerMove({300, 900});
  s.world->runFrame();
  s.render();
  EXPECT_EQ(s.count(knobBox({300, 650}), white), knobBox({300, 650}).area());
  EXPECT_EQ(s.count(knobBox({300, 500}), white), 0) << "the knob left the base's middle";
  // The base's rim, where the finger landed.
  for (Vec2 rim : {Vec2{300 - 146, 500}, Vec2{300 + 146, 500}, Vec2{300, 500 - 146}}) {
    // A rectangle without size, used just to turn the reference point into a window pixel.
    const PixelBox p = s.pixels({rim, rim});
    EXPECT_TRUE(notBackground(s.window.at(p.x0, p.y0))) << rim.x << ", " << rim.y;
  }

  GameObject& screen = s.ui.root("Screen", &s.canvas);
  s.ui.backdrop("Backdrop", screen);
  // The finger is still down here, so the stick is held as before and the screen alone must be
  // what hides it.
  s.render();
  EXPECT_EQ(s.count(all, white), 0) << "a screen over the fight hides the stick";
  screen.setActive(false);
  in.pointerUp({300, 900});
  // The release reaches the joystick with the next world frame, so one has to run before drawing.
  s.world->runFrame();
  s.render();
  EXPECT_EQ(s.count(all, white), 0) << "let go, it is gone";
}

TEST(DesktopUi, AnEmptyBarOrRingStillShowsItsTrack) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  const Rect barRect{{200, 1400}, {900, 1440}}, ringRect{{300, 400}, {740, 840}};
  Image& bar = s.image("Bar", barRect, Color::white(), picture("progressBar", {700, 40}));
  Image& ring = s.image("Ring", ringRect, Color::white(), picture("reviveRing", {440, 440}));
  bar.fillMethod = FillMethod::Horizontal;
  ring.fillMethod = FillMethod::Radial360;
  const auto fillRed = [](Rgba p) { return p.r > 200 && p.b < 150; };  // the fill and its shine
  const auto fillGreen = [](Rgba p) { return p.g > 180 && p.r < 140 && p.b < 150; };
  // At 0 the track must show with no fill in it; at 0.5 the same checks must also find the fill.
  for (float amount : {0.0f, 0.5f}) {
    SCOPED_TRACE(amount);
    bar.setFillAmount(amount);
    ring.setFillAmount(amount);
    s.render();
    const PixelBox b = shrink(s.pixels(barRect), 3);
    EXPECT_EQ(s.count(b, notBackground), b.area()) << "the track spans the whole bar";
    // Measured against the full bar, so the red share should equal the fill amount. The tolerance
    // of 0.08 leaves room for shading and the ends of the bar.
    EXPECT_NEAR(static_cast<double>(s.count(b, fillRed)) / b.area(), amount, 0.08);
    EXPECT_GT(s.count(s.pixels(ringRect), notBackground), 1000);
    // Compares two yes-or-no answers: green must appear if the ring is partly filled and must be
    // absent if it is empty.
    EXPECT_EQ(s.count(s.pixels(ringRect), fillGreen) > 0, amount > 0);
  }
}

TEST(DesktopUi, EverythingOnAButtonOutOfUseGreysWithIt) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  const Rect r{{200, 800}, {600, 1200}};
  Button& b = s.ui.button("B", s.canvas, "GO", {0, 0}, r.min, r.size());
  s.image("BIcon", {{100, 250}, {300, 380}}, kRedColor, {}, &b.gameObject());
  // The icon lies at 100..300 by 250..380 inside a button whose corner is at (200, 800), which
  // gives 300..500 by 1050..1180 on the canvas. The label is searched for over the whole button,
  // by its white.
  const PixelBox icon = shrink(s.pixels({{300, 1050}, {500, 1180}}), 2), label = s.pixels(r);
  const auto brightWhite = [](Rgba p) { return p.r > 240 && p.g > 240 && p.b > 240; };

  s.render();
  EXPECT_EQ(s.count(icon, near(kRed, 0)), icon.area());
  EXPECT_GT(s.count(label, brightWhite), 100);
  b.interactable = false;
  s.render();
  // The icon was pure red, 255, before; now no pixel of it may exceed 180.
  EXPECT_EQ(s.count(icon, [](Rgba p) { return p.r > 180; }), 0) << "the icon greys with its button";
  EXPECT_EQ(s.count(label, brightWhite), 0) << "and the label fades";
}

TEST(DesktopUi, TheReviveButtonSaysWhenItHasRunOut) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  const Rect r{{320, 740}, {760, 1180}};
  Button& revive = s.ui.button("Revive", s.canvas, "", {0, 0}, r.min, r.size());
  // Swaps the picture on the button's face; the stamp checked below belongs to this face when the
  // button is out of use.
  UiBuilder::face(revive, "reviveButton");
  const auto stampRed = [](Rgba p) { return p.r > 200 && p.g < 80 && p.b < 80; };
  // The stamp's band runs across the lower half of the face.
  const PixelBox lower = s.pixels({{320, 740}, {760, 960}});
  const auto brightWhite = [](Rgba p) { return p.r > 240 && p.g > 240 && p.b > 240; };

  s.render();
  // No stamp red anywhere on the usable button, so the red found later must come from the change
  // of state.
  EXPECT_EQ(s.count(s.pixels(r), stampRed), 0);
  revive.interactable = false;
  s.render();
  // The lower half is 220 x 110 pixels, so 2000 is about a twelfth of it: a broad band, not a few
  // stray pixels.
  EXPECT_GT(s.count(lower, stampRed), 2000);
  EXPECT_GT(s.count(lower, brightWhite), 200) << "the stamp's words";
}

TEST(DesktopUi, ThePlayButtonBreathesAndItsLabelWithIt) {
  UiScene s;
  ASSERT_TRUE(s.initialised) << s.initError;
  Button& play = s.ui.button("Play", s.canvas, "PLAY", {0.5f, 0.5f}, {0, 0}, {600, 200});
  UiBuilder::face(play, "playButton");
  // Takes both widths from the same frame, the whole button from all that was drawn and the label
  // from its near-white pixels.
  const auto widths = [&] {
    s.render();
    const PixelBox all = extent(s, notBackground);
    const PixelBox label = extent(s, [](Rgba p) { return p.r > 240 && p.g > 240 && p.b > 240; });
    return std::pair{all.x1 - all.x0, label.x1 - label.x0};
  };
  int smallest = 1 << 30, largest = 0, labelSmallest = 1 << 30, labelLargest = 0;
  // Eight samples 0.18 seconds apart span 1.26 seconds of world time, enough to catch the button
  // at different sizes without knowing its rhythm.
  for (int i = 0; i < 8; ++i) {
    const auto [w, l] = widths();
    smallest = std::min(smallest, w), largest = std::max(largest, w);
    labelSmallest = std::min(labelSmallest, l), labelLargest = std::max(labelLargest, l);
    s.world->runFor(0.18);
  }
  // At rest the button is about 300 pixels wide, so 8 pixels is a change of under 3 percent. The
  // label is narrower and grows by fewer pixels, hence its lower bound.
  EXPECT_GE(largest - smallest, 8);
  EXPECT_GE(labelLargest - labelSmallest, 2);
  // The limit is 390 pixels, 1.3 times the resting width of 300.
  EXPECT_LT(largest, 600 / 2 * 13 / 10) << "a breath, not a jump";
}

}  // namespace
}  // namespace bf
