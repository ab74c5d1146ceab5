#pragma once
// The one component that talks to the ad mediation service: starts it, keeps an
// interstitial and a rewarded video loaded (with a back-off after failed
// loads), shows the banner once, and hands a rewarded result to the latest pair
// of callbacks. It paces nothing: the ad facade is its only caller.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads.h"
#include "platform/component.h"
#include "services/ad_settings.h"

namespace bf {

class MaxAdsController final : public Component {
 public:
  static constexpr const char* kClassName = "MaxAdsController";
  static void reflect(ClassBuilder<MaxAdsController>& b);

  static constexpr double kStartDelaySeconds = 1.4;   // real time
  static constexpr double kBannerDelaySeconds = 0.1;  // real time
  static constexpr float kCheckSeconds = 30;         // game clock
  static constexpr int kMaxBackOffPower = 6;          // 2^6 = 64 s

  MaxAdsController() = default;
  explicit MaxAdsController(const AdSettings& s);

  // ---- the record, in declaration order ----
  std::string SdkKey;
  std::string InterstitalAdIdAndroid;
  std::string InterstitalAdIdIos;
  std::string RewardedAdIdAndroid;
  std::string RewardedAdUnitIdIos;
  std::string BannerAdIdAndroid;
  std::string BannerAdIdIos;
  std::string InterstitalAdUnitId;
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId;
  int interstitalRetryAttempy = 0;
  int rewardRetryAttempt = 0;
  std::function<void()> onUserEarnedReward;
  std::function<void()> onAdClosed;
  float timeStamp = 0;

  void start() override;
  void update() override;
  void onDestroy() override;

  bool IsInterstitialAdsReady() const;
  bool IsVideoRewardAdsReady() const;
  void LoadInterstitial();
  void LoadRewardedVideo();
  void ShowInterstitial(const std::string& type);
  void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed,
                    std::string_view type);
  void ShowBanner();
  void HideBanner();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();

  // Seconds of game clock before the next load after `failures` failed loads in a row.
  static double backOffSeconds(int failures);

 private:
  Routine StartUp();
  void OnSdkInitialized();
  void delayAds();
  void retryLoad(int& counter, const char* loadOperation);
  void receivedReward();
  AdMediation* sdk() const;

  std::vector<SubscriptionToken> interstitialTokens_;
  std::vector<SubscriptionToken> rewardedTokens_;
};

}  // namespace bf
