#pragma once
// The simulated ad mediation service. Initialising completes 0.1 s of real
// time after the call and a load 0.1 s after it is asked for; events wait in a
// queue for the outside-services step. A full-screen ad sends the app to the
// background when it is displayed and brings it back just before its hidden
// event. The controls (fill, failures, duration, rewarded outcome and reward
// order) are for the script runner and tests.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/services/ad_call_record.h"
#include "platform/ads.h"

namespace bf {

class World;

enum class MediatedFormat { Interstitial, Rewarded };
enum class RewardedOutcome { Watch, Close, Fail };
enum class RewardOrder { BeforeHidden, AfterHidden };

class SimAdMediation final : public AdMediation {
 public:
  static constexpr double kInitSeconds = 0.1;
  static constexpr double kLoadSeconds = 0.1;

  SimAdMediation(World& world, std::shared_ptr<AdCallRecord> record);

  void setSdkKey(std::string_view key) override;
  void initialize() override;
  bool isInitialized() const override { return initialized_; }
  EventSource<AdSdkConfiguration>& sdkInitialized() override { return sdkInitialized_; }

  void loadInterstitial(std::string_view unitId) override;
  bool isInterstitialReady(std::string_view unitId) const override;
  void showInterstitial(std::string_view unitId, std::string_view placement,
                        std::optional<std::string> customData) override;
  FullScreenAdEvents& interstitialEvents() override { return interstitialEvents_; }

  void loadRewarded(std::string_view unitId) override;
  bool isRewardedReady(std::string_view unitId) const override;
  void showRewarded(std::string_view unitId, std::string_view placement,
                    std::optional<std::string> customData) override;
  RewardedAdEvents& rewardedEvents() override { return rewardedEvents_; }

  void createBanner(std::string_view unitId, BannerPosition position) override;
  void setBannerExtraParameter(std::string_view unitId, std::string_view key, std::string_view value) override;
  void setBannerBackgroundColor(std::string_view unitId, Rgba color) override;
  void showBanner(std::string_view unitId) override;
  void hideBanner(std::string_view unitId) override;
  BannerAdEvents& bannerEvents() override { return bannerEvents_; }

  // ---- controls ----
  // Whether loads of a format fill (default yes). A load's outcome is fixed
  // when it is asked for.
  void setFill(MediatedFormat f, bool fills);
  // The next n loads of the format fail.
  void failNextLoads(MediatedFormat f, int n);
  // Real seconds a displayed full-screen ad stays up; 0 ends it at the next
  // delivery point after it was displayed.
  void setAdDuration(double seconds) { duration_[0] = duration_[1] = seconds; }
  void setAdDuration(MediatedFormat f, double seconds) { duration_[f == MediatedFormat::Rewarded ? 1 : 0] = seconds; }
  void setRewardedOutcome(RewardedOutcome o) { outcome_ = o; }
  void setRewardOrder(RewardOrder o) { rewardOrder_ = o; }
  // A viewer in front of a screen (the desktop game): a displayed ad stays up
  // until closeByViewer; the duration is then its length, the countdown the
  // viewer sees.
  void setViewerControlled(bool on) { viewerControlled_ = on; }
  // The viewer closes the ad on screen. An interstitial can be closed once its
  // countdown is over; a rewarded video at any time, earning its reward only
  // when watched to the end. False when nothing could be closed.
  bool closeByViewer();
  bool viewerCanClose() const;

  // ---- what the desktop draws and tests read ----
  struct Banner {
    bool created = false;
    bool visible = false;
    BannerPosition position = BannerPosition::BottomCenter;
    std::map<std::string, std::string> extraParameters;
    Rgba background{};
  };
  const Banner* banner(std::string_view unitId) const;
  // The banner a viewer sees: the first created one that is visible, if any.
  const Banner* visibleBanner() const;
  // The full-screen ad on screen, if any: its format and placement.
  struct OnScreen {
    MediatedFormat format;
    std::string unitId;
    std::string placement;
    double shownAt = 0;  // real time it was displayed
    double length = 0;   // seconds it runs (a viewer-controlled ad's countdown)
  };
  std::optional<OnScreen> onScreen() const;
  const std::string& sdkKey() const { return sdkKey_; }

  // The outside-services step: delivers every queued event that is due.
  void deliver();

 private:
  struct Unit {
    bool loading = false;
    bool loaded = false;
  };
  struct Pending {
    std::uint64_t frame;  // delivered at this frame or later
    double realTime;      // and once real time has reached this
    std::function<void()> fire;
  };
  struct Showing {
    OnScreen ad;
    RewardedOutcome outcome;
    RewardOrder order;
  };

  void load(MediatedFormat f, std::string_view unitId);
  void show(MediatedFormat f, std::string_view unitId, std::string_view placement);
  void queue(double delay, std::function<void()> fire, std::uint64_t minFrames = 0);
  void endShow();
  void record(std::string format, std::string op, std::optional<std::string> placement = std::nullopt);
  FullScreenAdEvents& eventsOf(MediatedFormat f);
  AdInfo info(MediatedFormat f, const std::string& unitId, const std::string& placement = {}) const;

  World& world_;
  std::shared_ptr<AdCallRecord> record_;
  std::string sdkKey_;
  bool initializing_ = false;
  bool initialized_ = false;
  EventSource<AdSdkConfiguration> sdkInitialized_;
  FullScreenAdEvents interstitialEvents_;
  RewardedAdEvents rewardedEvents_;
  BannerAdEvents bannerEvents_;

  // By format, then id; a lookup by a view of the id builds no string (it runs every frame).
  struct UnitOrder {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.first != b.first) return a.first < b.first;
      return std::string_view(a.second) < std::string_view(b.second);
    }
  };
  std::map<std::pair<MediatedFormat, std::string>, Unit, UnitOrder> units_;
  std::map<std::string, Banner, std::less<>> banners_;
  std::map<std::string, bool, std::less<>> bannerShowPending_;
  std::optional<Showing> showing_;
  bool backgroundedByAd_ = false;
  std::vector<Pending> pending_;

  bool fills_[2] = {true, true};
  int failuresLeft_[2] = {0, 0};
  double duration_[2] = {0, 0};  // interstitial, rewarded
  bool viewerControlled_ = false;
  bool closing_ = false;  // closed by the viewer; its events are queued
  RewardedOutcome outcome_ = RewardedOutcome::Watch;
  RewardOrder rewardOrder_ = RewardOrder::BeforeHidden;
};

}  // namespace bf
