#pragma once
// The app-open ad service, separate from the mediation service. Like the real
// one on a phone, it calls its completions and raises its ad events on a worker
// thread of its own: a caller whose handlers touch game state hands them to
// the main thread (platform/main_thread.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/event_source.h"

namespace bf {

struct AppOpenInitStatus {
  bool ready = true;
};

// A load request; the default one asks for nothing special.
struct AdRequest {};

enum class ScreenOrientation { Portrait, Landscape };

struct AdError {
  int code = 0;
  std::string message;
};

struct AdValue {
  std::string currencyCode;
  std::int64_t valueMicros = 0;
};

struct AppOpenAdEvents {
  EventSource<> dismissed;
  EventSource<AdError> failedToPresent;
  EventSource<> presented;
  EventSource<> impressionRecorded;
  EventSource<AdValue> paid;
};

// One loaded app-open ad; shown at most once.
class AppOpenAd {
 public:
  explicit AppOpenAd(std::string unitId) : unitId_(std::move(unitId)) {}
  const std::string& adUnitId() const { return unitId_; }
  AppOpenAdEvents& events() { return events_; }

 private:
  std::string unitId_;
  AppOpenAdEvents events_;
};

class AppOpenAds {
 public:
  // Exactly one of ad and error is present.
  using LoadDone = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

  virtual ~AppOpenAds() = default;
  virtual void initialize(std::function<void(const AppOpenInitStatus&)> done) = 0;
  virtual AdRequest buildRequest() const = 0;
  // Exactly one completion per load.
  virtual void load(std::string_view unitId, ScreenOrientation orientation, const AdRequest& request,
                    LoadDone done) = 0;
  // Puts the ad on screen; its events follow.
  virtual void show(const std::shared_ptr<AppOpenAd>& ad) = 0;
};

}  // namespace bf
