#pragma once
// The ad facade: the one persistent entry point gameplay uses for ads. It paces
// interstitials (a cooldown and a lowest level, tuned remotely), forwards shows
// to the mediation controller, marks full-screen ads for the app-open launcher
// and reports every show to analytics and attribution.
#include <functional>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/world.h"
#include "services/max_ads_controller.h"

namespace bf {

class AppOpenAdManager;

class AdsController final : public Component {
 public:
  static constexpr const char* kClassName = "AdsController";
  static void reflect(ClassBuilder<AdsController>& b);

  struct Shared {
    Ref<AdsController> instance;
  };
  // The live facade, or nullptr (a world that never launched the game).
  static AdsController* Instance(World& w) { return w.shared<AdsController>().instance.get(); }

  static constexpr float kDefaultLevelNumberShowInt = 2;

  // ---- the record, in declaration order ----
  Ref<MaxAdsController> maxAds;
  bool adFull = false;
  float adsFullTimestamp = 0;
  float adsCooldown = 0;
  float levelNumberShowInt = kDefaultLevelNumberShowInt;
  AppOpenAdManager* appOpenAdsManager = nullptr;  // read by nobody

  void start() override;

  // A rewarded video for `owner`: when the reward is earned, `onUserEarnedReward`
  // and then `onAdClosed` run, back to back; otherwise (closed early, display
  // failure, no video ready) neither does. The pair runs only while `owner`
  // lives: a reward that comes back after the owner's scene was unloaded is
  // dropped with a log line.
  void ShowVideoAds(Ref<Component> owner, std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed,
                    std::string_view type);
  // May be refused silently by the pacing rule.
  void ShowInterstitial(const std::string& type);
  // Only when an interstitial is loaded.
  void ShowInterstitialLevel(const std::string& type);
  void ShowBanner();
  void HideBanner();
  void LoadInterstitial();
  void sendEvenInterstitialShow(const std::string& level);
  void sendEvenRewardVideoShow(const std::string& level);
  // The app-open ads' start routine, as the launcher runs it: 1 s of game
  // clock, then the ad service, then the shared manager's first load. Nothing
  // in the game calls it; the launcher starts the app-open ads.
  void loadAppOpen();
  Routine IEWaitAOA();

 private:
  // `level` of the level controller, 0 when no level scene is up.
  int currentLevel() const;
  void logShow(std::string_view event, int reportedLevel);
};

}  // namespace bf
