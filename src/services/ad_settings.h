#pragma once
// The identifiers the ad network issues to this app: the mediation account key
// and the ad unit ids of each format and platform. They are settings handed to
// the mediation controller, never constants of its code; the defaults are the
// ones the simulated network is happy with.
#include <string>

namespace bf {

struct AdSettings {
  std::string sdkKey = "bf-sim-sdk-key";
  std::string interstitialAndroid = "bf-sim-interstitial-android";
  std::string interstitialIos = "bf-sim-interstitial-ios";
  std::string rewardedAndroid = "bf-sim-rewarded-android";
  std::string rewardedIos = "bf-sim-rewarded-ios";
  std::string bannerAndroid = "bf-sim-banner-android";
  std::string bannerIos = "bf-sim-banner-ios";
};

}  // namespace bf
