#pragma once
// The identifiers the ad network issues to this app: the mediation account key,
// the ad unit ids of each format and platform, and the app-open units of the
// three tiers. They are settings handed to the controllers, never constants of
// their code; the defaults are the ones the simulated network is happy with.
#include <array>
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
  // App-open units of tiers 1, 2 and 3, in the network's 38-character form: a
  // scheme prefix, the 16-digit publisher number, a slash, the 10-digit unit.
  std::array<std::string, 3> appOpenTiers = {"bf-sim-aoa-4012750093618825/7160244815",
                                             "bf-sim-aoa-4012750093618825/2538017396",
                                             "bf-sim-aoa-4012750093618825/9904361572"};
};

}  // namespace bf
