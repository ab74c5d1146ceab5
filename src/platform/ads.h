#pragma once
// The ad mediation service: interstitials, rewarded videos and a banner. Every
// event is delivered on the main thread at the outside-services step of a
// frame, never inside the call that caused it. Unit ids and the account key
// are settings handed in by the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/event_source.h"

namespace bf {

struct AdInfo {
  std::string adUnitId;
  std::string format;     // "interstitial", "rewarded", "banner"
  std::string placement;  // empty when the call gave none
  std::string network;    // the network that filled the ad
  double revenue = 0;
};

struct AdErrorInfo {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// What the service reports once initialised; callers read nothing of it yet.
struct AdSdkConfiguration {
  bool initialized = false;
};

enum class BannerPosition { TopCenter, BottomCenter };

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// The events of one full-screen format.
struct FullScreenAdEvents {
  EventSource<std::string, AdInfo> loaded;
  EventSource<std::string, AdErrorInfo> loadFailed;
  EventSource<std::string, AdInfo> displayed;
  EventSource<std::string, AdErrorInfo, AdInfo> displayFailed;
  EventSource<std::string, AdInfo> clicked;
  EventSource<std::string, AdInfo> revenuePaid;
  EventSource<std::string, AdInfo> hidden;
};

struct RewardedAdEvents : FullScreenAdEvents {
  EventSource<std::string, AdReward, AdInfo> receivedReward;
};

struct BannerAdEvents {
  EventSource<std::string, AdInfo> loaded;
  EventSource<std::string, AdErrorInfo> loadFailed;
  EventSource<std::string, AdInfo> clicked;
  EventSource<std::string, AdInfo> revenuePaid;
  EventSource<std::string, AdInfo> expanded;
  EventSource<std::string, AdInfo> collapsed;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  // The key comes before initialise.
  virtual void setSdkKey(std::string_view key) = 0;
  virtual void initialize() = 0;
  virtual bool isInitialized() const = 0;
  virtual EventSource<AdSdkConfiguration>& sdkInitialized() = 0;

  virtual void loadInterstitial(std::string_view unitId) = 0;
  virtual bool isInterstitialReady(std::string_view unitId) const = 0;
  virtual void showInterstitial(std::string_view unitId, std::string_view placement,
                                std::optional<std::string> customData = std::nullopt) = 0;
  virtual FullScreenAdEvents& interstitialEvents() = 0;

  virtual void loadRewarded(std::string_view unitId) = 0;
  virtual bool isRewardedReady(std::string_view unitId) const = 0;
  virtual void showRewarded(std::string_view unitId, std::string_view placement,
                            std::optional<std::string> customData = std::nullopt) = 0;
  virtual RewardedAdEvents& rewardedEvents() = 0;

  // The service loads a banner's content by itself once it is created.
  virtual void createBanner(std::string_view unitId, BannerPosition position) = 0;
  virtual void setBannerExtraParameter(std::string_view unitId, std::string_view key, std::string_view value) = 0;
  virtual void setBannerBackgroundColor(std::string_view unitId, Rgba color) = 0;
  virtual void showBanner(std::string_view unitId) = 0;
  virtual void hideBanner(std::string_view unitId) = 0;
  virtual BannerAdEvents& bannerEvents() = 0;
};

}  // namespace bf
