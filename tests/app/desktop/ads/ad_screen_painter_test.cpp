// The ad screens drawn over the interface in a real (software) GL context.
#include "app/desktop/ads/ad_screen_painter.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/desktop/ui/ui_renderer.h"
#include "app/desktop/ui/gl_test_window.h"
#include "support/test_world.h"

namespace bf {
namespace {

using test::GlTestWindow;

// Counts the pixels of a window region (bottom-left origin) matching a test.
template <class F>
int count(const GlTestWindow& w, int x0, int y0, int x1, int y1, F match) {
  // The upper bounds are excluded, so 0, 0, 540, 960 covers the whole window and no pixel outside
  // it.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += match(w.at(x, y));
  return n;
}

// A window, an empty world and a renderer whose overlay paints the ads. Members are built in this
// order and destroyed in reverse, so the window outlives the renderer that draws in it.
struct AdPaint {
  GlTestWindow window{540, 960};
  std::unique_ptr<World> world = test::makeWorld();
  std::unique_ptr<UiRenderer> renderer = std::make_unique<UiRenderer>();
  // Half scale: a point at 890, 1730 on the reference screen lands on window pixel 445, 865.
  Letterbox box{0, 0, 540, 960, 0.5f};
  AdScreenView view;

  AdPaint() {
    std::string error;
    // Throws because the fatal gtest assertions return from the function and cannot be used in a
    // constructor.
    if (!renderer->init(error)) throw std::runtime_error(error);
    // The overlay reads view at each draw, so a test changes view and renders again. It holds
    // this, so the fixture must stay where it was built.
    renderer->setOverlay([this](UiBatch& b, const FontAtlas& f) { paintAdScreens(view, b, f); });
  }
  void render() {
    // Black is the mark of an untouched pixel in both tests, so each render starts from it.
    window.clear({0, 0, 0, 255});
    renderer->draw(*world, box);
    window.read();
  }
};

bool black(test::Rgba p) { return p.r == 0 && p.g == 0 && p.b == 0; }

TEST(DesktopUi, AFullScreenAdCoversTheWholeScreenAndShowsItsCloseButtonOnlyWhenDue) {
  AdPaint p;
  AdScreenView::FullScreen ad;
  ad.kind = AdScreenView::Kind::Interstitial;
  ad.title = "ADVERTISEMENT";
  ad.secondsLeft = 3;
  ad.progress = 0.4f;
  // At half scale this is window x 445 to 520 and y 865 to 940, the region closeCorner counts.
  ad.closeButton = {{890, 1730}, {1040, 1880}};
  p.view.fullScreen = ad;
  p.render();
  EXPECT_EQ(p.window.error(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(count(p.window, 0, 0, 540, 960, black), 0) << "the game must not show through";
  // The close button's corner of the screen, without and then with the button.
  auto closeCorner = [&] { return count(p.window, 445, 865, 520, 940, [](test::Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }); };
  // Counted first because the ad may have bright pixels of its own here. Only the increase is put
  // down to the button.
  const int without = closeCorner();
  p.view.fullScreen->closeShown = true;
  p.render();
  EXPECT_GT(closeCorner(), without + 50) << "the cross of the close button";
}

TEST(DesktopUi, TheBannerIsAStripAtTheBottomAndLeavesTheRestAlone) {
  AdPaint p;
  p.view.banner = Rect{{0, 0}, {kReferenceWidth, AdScreens::kBannerHeight}};
  p.view.bannerColor = {200, 40, 40, 255};
  p.render();
  // Halved for the letterbox's half scale.
  const int stripHeight = static_cast<int>(AdScreens::kBannerHeight / 2);
  auto reddish = [](test::Rgba c) { return c.r > 150 && c.g < 80; };
  // More than half the strip's pixels must be reddish, which leaves room for lettering in other
  // colours.
  EXPECT_GT(count(p.window, 0, 0, 540, stripHeight, reddish), 540 * stripHeight / 2);
  // Starts two rows above the strip, so a blended edge does not count as paint outside it.
  EXPECT_EQ(count(p.window, 0, stripHeight + 2, 540, 960, [](test::Rgba c) { return !black(c); }), 0);
}

}  // namespace
}  // namespace bf
