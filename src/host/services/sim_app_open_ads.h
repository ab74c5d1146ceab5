#pragma once
// The simulated app-open ad service. Its completions and ad events run on its
// own worker thread (see ServiceWorker), as the phone's service does; the app
// goes to the background when an ad is presented and comes back just before
// its dismissed event, both on the main thread. Loads of the units of failing
// tiers fail; the tiers' unit ids are settings.
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/services/ad_call_record.h"
#include "host/services/service_worker.h"
#include "platform/app_open_ads.h"

namespace bf {

class World;

class SimAppOpenAds final : public AppOpenAds {
 public:
  static constexpr double kInitSeconds = 0.1;
  static constexpr double kLoadSeconds = 0.1;

  SimAppOpenAds(World& world, std::shared_ptr<AdCallRecord> record, ServiceThreading threading,
                std::array<std::string, 3> tierUnits);

  void initialize(std::function<void(const AppOpenInitStatus&)> done) override;
  AdRequest buildRequest() const override { return {}; }
  void load(std::string_view unitId, ScreenOrientation orientation, const AdRequest& request, LoadDone done) override;
  void show(const std::shared_ptr<AppOpenAd>& ad) override;

  // ---- controls ----
  // Tiers (1 to 3) whose loads fail from now on.
  void setFailingTiers(std::set<int> tiers);
  void setAdDuration(double seconds);
  // A viewer in front of a screen (the desktop game): a presented ad stays up
  // until closeByViewer, which works once its countdown (the duration) is over.
  void setViewerControlled(bool on);
  bool closeByViewer();

  bool adOnScreen() const;
  // Seconds left of the countdown of the ad on screen; none when no ad is up.
  std::optional<double> secondsLeft() const;
  // The length of the ad on screen's countdown (its duration when presented).
  std::optional<double> lengthOnScreen() const;
  std::thread::id workerThreadId() const { return worker_.threadId(); }

  // The outside-services step, main thread.
  void step();

 private:
  struct OnScreen {
    std::shared_ptr<AppOpenAd> ad;
    JobDue ends;
    double shownAt = 0;
    double length = 0;
  };
  ServiceStamp callerStamp() const;
  void record(const char* op, const ServiceStamp& at);

  World& world_;
  std::shared_ptr<AdCallRecord> record_;
  const std::array<std::string, 3> tierUnits_;
  mutable std::mutex mutex_;  // guards what the worker and the main thread share
  std::set<int> failingTiers_;
  double duration_ = 0;
  bool viewerControlled_ = false;
  std::vector<std::shared_ptr<AppOpenAd>> showRequests_;
  std::set<std::shared_ptr<AppOpenAd>> used_;  // shown once, kept so an address is never reused
  std::optional<OnScreen> onScreen_;
  bool backgroundedByAd_ = false;
  ServiceWorker worker_;  // last: joined before the rest goes
};

}  // namespace bf
