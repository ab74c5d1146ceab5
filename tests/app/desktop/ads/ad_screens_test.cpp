/*
 * Runs simulated ads against the screens a viewer sees, first with the services alone and then in
 * the launched game. An ad is loaded and shown through the mediation service, and the world is run
 * so that each step takes effect. The tests then read the screen's state from view and send
 * touches through press, both given the world's real time. What press returns tells whether the ad
 * took the touch, and a close is checked only after another frame. The fixture's counters record
 * the rewards and closings the service reports.
 */
#include "app/desktop/ads/ad_screens.h"

#include <gtest/gtest.h>

#include "app/desktop/desktop_input.h"
#include "app/game_world.h"
#include "content/game.h"
#include "host/services/services_fixture.h"

namespace bf {
namespace {

constexpr const char* kRewarded = "rewarded-unit";
constexpr const char* kInter = "inter-unit";

struct AdScreensTest : ::testing::Test {
  test::ServicesWorld sw;
  AdMediation& sdk = *sw.w().service<AdMediation>();
  // In order, the countdowns in seconds of an interstitial, a rewarded video and an app-open ad,
  // as the tests below show.
  AdScreens screens{*sw.services, AdScreenSettings{3, 4, 2}};  // a viewer in front
  // hidden counts closings of rewarded videos and interstitials together, and neither counter is
  // reset within a test.
  int rewards = 0, hidden = 0;

  void SetUp() override {
    sdk.initialize();
    // Gives the service time to finish starting before a test loads an ad.
    sw.w().runFor(0.2);
    sdk.rewardedEvents().receivedReward.subscribe([this](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
    sdk.rewardedEvents().hidden.subscribe([this](const std::string&, const AdInfo&) { ++hidden; });
    sdk.interstitialEvents().hidden.subscribe([this](const std::string&, const AdInfo&) { ++hidden; });
  }
  double now() { return sw.w().time().realTime; }
  AdScreenView view() { return screens.view(now()); }
  void showRewarded() {
    sdk.loadRewarded(kRewarded);
    // Loading takes world time too, so the ad is requested, given 0.2 s, and only then shown.
    sw.w().runFor(0.2);
    sdk.showRewarded(kRewarded, "Revive", std::nullopt);
    sw.w().runFrame();
  }
  // Needs a full-screen ad to be up, since it reads the optional without checking it.
  Vec2 closePoint() { return view().fullScreen->closeButton.center(); }
};

TEST_F(AdScreensTest, ARewardedVideoCountsDownAndPaysOnlyWhenWatchedToTheEnd) {
  showRewarded();
  ASSERT_TRUE(view().fullScreen);
  EXPECT_EQ(view().fullScreen->kind, AdScreenView::Kind::Rewarded);
  EXPECT_EQ(view().fullScreen->placement, "Revive");
  EXPECT_EQ(view().fullScreen->secondsLeft, 4);
  EXPECT_TRUE(view().fullScreen->closeShown) << "a video can be closed at any time";
  EXPECT_TRUE(sw.w().inBackground());
  sw.w().runFor(1.5);
  // Seconds are rounded up: about 2.5 of the 4 are left, which shows as 3.
  EXPECT_EQ(view().fullScreen->secondsLeft, 3);
  // Closed early: no reward.
  EXPECT_TRUE(screens.press(closePoint(), now()));
  sw.w().runFrame();
  EXPECT_FALSE(view().fullScreen);
  EXPECT_EQ(rewards, 0);
  // The closing is reported even though no reward was paid.
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(sw.w().inBackground());
  // Watched to the end, then closed: the reward.
  showRewarded();
  // Just past the 4 seconds, so the countdown has reached zero and the reward is due on closing.
  sw.w().runFor(4.1);
  EXPECT_EQ(view().fullScreen->secondsLeft, 0);
  EXPECT_TRUE(view().fullScreen) << "the video waits for its viewer";
  screens.press(closePoint(), now());
  sw.w().runFrame();
  EXPECT_EQ(rewards, 1);
  // One closing from each half of the test, against a single reward.
  EXPECT_EQ(hidden, 2);
}

TEST_F(AdScreensTest, AnInterstitialTakesEveryPressAndClosesOnlyAfterItsCountdown) {
  sdk.loadInterstitial(kInter);
  sw.w().runFor(0.2);
  sdk.showInterstitial(kInter, "WinLevel", std::nullopt);
  sw.w().runFrame();
  ASSERT_TRUE(view().fullScreen);
  EXPECT_FALSE(view().fullScreen->closeShown);
  // Kept for later, so the same point is pressed before and after the countdown and only the time
  // differs.
  const Vec2 close = closePoint();
  // Taken by the ad but without effect, as the close button is not shown yet.
  EXPECT_TRUE(screens.press(close, now())) << "a press on an ad never reaches the game";
  EXPECT_TRUE(screens.press({540, 960}, now()));
  sw.w().runFrame();
  EXPECT_TRUE(view().fullScreen);
  // With the frames already run since the ad came up, this passes the 3 second countdown.
  sw.w().runFor(3.0);
  EXPECT_TRUE(view().fullScreen->closeShown);
  EXPECT_TRUE(screens.press({540, 960}, now()));
  sw.w().runFrame();
  EXPECT_TRUE(view().fullScreen) << "only the close button closes it";
  screens.press(close, now());
  sw.w().runFrame();
  EXPECT_FALSE(view().fullScreen);
  EXPECT_EQ(hidden, 1);
  // Nothing up: presses go to the game.
  EXPECT_FALSE(screens.press({540, 960}, now()));
}

TEST_F(AdScreensTest, TheBannerIsAStripAtTheBottomWhileShown) {
  EXPECT_FALSE(view().banner);
  // A banner needs no frame to run: the view follows showBanner and hideBanner at once.
  sdk.createBanner("banner-unit", BannerPosition::BottomCenter);
  sdk.showBanner("banner-unit");
  ASSERT_TRUE(view().banner);
  EXPECT_EQ(view().banner->min, (Vec2{0, 0}));
  EXPECT_EQ(view().banner->max, (Vec2{kReferenceWidth, AdScreens::kBannerHeight}));
  sdk.hideBanner("banner-unit");
  EXPECT_FALSE(view().banner);
}

// The launched game in front of a viewer: the app-open ad screen comes up at
// first open, waits for its close button, and comes again when the window
// gets the focus back.
TEST(AdScreensInTheGame, TheAppOpenAdAtFirstOpenAndWhenTheWindowComesBack) {
  app::GameWorldOptions o;
  o.world = test::testConfig("app-open");
  auto world = app::makeGameWorld(o);
  // Created before the launch, so the screens are already in front when the first ad comes up.
  AdScreens screens(*world->service<SimulatedServices>(), AdScreenSettings{3, 4, 2});
  desktop::DesktopInput desk(*world);
  launchGame(*world, "GameScene");
  auto view = [&] { return screens.view(world->time().realTime); };

  world->runFor(1.0);
  EXPECT_FALSE(view().fullScreen) << "1 s of game clock, then the service starts and loads";
  // Brings the clock to about 1.4 s, enough for the service to start and the ad to load.
  world->runFor(0.4);
  ASSERT_TRUE(view().fullScreen);
  EXPECT_EQ(view().fullScreen->kind, AdScreenView::Kind::AppOpen);
  EXPECT_EQ(view().fullScreen->secondsLeft, 2);
  EXPECT_FALSE(view().fullScreen->closeShown);
  EXPECT_TRUE(world->inBackground());
  const Vec2 close = view().fullScreen->closeButton.center();
  EXPECT_TRUE(screens.press(close, world->time().realTime));
  // The early press must not be remembered either: the ad is still up two frames later.
  world->runFrames(2);
  EXPECT_TRUE(view().fullScreen) << "closed only once its countdown is over";
  // The ad's countdown runs on although the world counts as in the background.
  world->runFor(2.0);
  ASSERT_TRUE(view().fullScreen->closeShown);
  screens.press(close, world->time().realTime);
  world->runFrames(2);
  EXPECT_FALSE(view().fullScreen);
  EXPECT_FALSE(world->inBackground());

  // The next ad loads; switching away and back brings it up.
  world->runFor(0.5);
  // The 0.5 s before this lets the next ad load; the return to the foreground needs one ready to
  // show.
  desk.setForeground(false);
  world->runFrame();
  EXPECT_FALSE(view().fullScreen) << "nothing is shown on the way out";
  desk.setForeground(true);
  world->runFrames(2);
  ASSERT_TRUE(view().fullScreen);
  EXPECT_EQ(view().fullScreen->kind, AdScreenView::Kind::AppOpen);
}

}  // namespace
}  // namespace bf
