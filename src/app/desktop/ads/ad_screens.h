#pragma once
// What the simulated ad network puts in front of the player in the desktop
// game: a full-screen interstitial or app-open ad with a countdown and then a
// close button, a rewarded video with a countdown and a close button at all
// times (closing early earns nothing), and the banner strip at the bottom.
// Laid out on the 1080 x 1920 reference screen; drawn by the front end.
#include <optional>
#include <string>

#include "platform/ads.h"
#include "platform/ui_rect.h"

namespace bf {

class SimulatedServices;

// How long each kind of ad runs before it may be closed (or pays, for a video).
struct AdScreenSettings {
  double interstitialSeconds = 5;
  double rewardedSeconds = 10;
  double appOpenSeconds = 3;
};

struct AdScreenView {
  enum class Kind { Interstitial, Rewarded, AppOpen };
  struct FullScreen {
    Kind kind = Kind::Interstitial;
    std::string title;        // what the screen says it is
    std::string placement;    // where the game asked for it
    int secondsLeft = 0;      // the countdown, rounded up
    float progress = 0;       // 0..1 of its length
    bool closeShown = false;  // the close button is up
    Rect closeButton;
  };
  std::optional<FullScreen> fullScreen;
  std::optional<Rect> banner;  // the strip, when a banner is showing
  Rgba bannerColor{40, 40, 40, 255};
};

class AdScreens {
 public:
  // With `viewer` lengths, takes the ads over from their scripted durations: a
  // viewer closes them. Without, it only shows what a script runs.
  AdScreens(SimulatedServices& services, std::optional<AdScreenSettings> viewer);

  AdScreenView view(double realTime) const;
  // A press at a point of the reference screen. True when the ad screens took
  // it: every press while a full-screen ad is up (a tap on an ad never
  // reaches the game), and the close button closes it.
  bool press(Vec2 point, double realTime);

  static constexpr float kBannerHeight = 150;

 private:
  SimulatedServices& services_;
  bool viewer_;
};

}  // namespace bf
