#pragma once
// The game's one voice towards the analytics service: it names every event and
// user property and shapes their parameters, and keeps the first-launch date
// from which "days_playing" is counted. On its own it sends only that property,
// when it starts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"
#include "platform/calendar.h"
#include "platform/component.h"
#include "platform/world.h"

namespace bf {

// Where an ad view came from; the numbers are those the analytics reports know.
enum class AdsSource : int { Full_ad = 0, Suggest = 1, Draw_fail = 3 };
// The value's name as declared ("Full_ad").
std::string_view adsSourceName(AdsSource source);

class FirebaseAnalyticsController final : public Component {
 public:
  static constexpr const char* kClassName = "FirebaseAnalyticsController";
  static void reflect(ClassBuilder<FirebaseAnalyticsController>& b);

  struct Shared {
    Ref<FirebaseAnalyticsController> Instance;
    // ---- class-wide fields ----
    DateTime startDate{0, DateKind::Local};
    DateTime today{0, DateKind::Local};
    std::int64_t totalSpent = 0;  // read by nobody
    std::int64_t totalEarn = 0;   // read by nobody
  };
  static FirebaseAnalyticsController* instanceIn(World& w) {
    return w.shared<FirebaseAnalyticsController>().Instance.get();
  }

  void awake() override;
  // SetStartDate, then SetUserPropertyDaysPlaying when the start date could be read.
  void start() override;

  void LogEvent(std::string_view name, const AnalyticsParam& nameParameter);
  void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& nameParameter);
  void SetUserProperty(std::string_view name, std::string_view property);
  // "level_start" with the level as the player counts it.
  void LogEventLevelStart();
  // "level_win" / "level_lose": the level as the player counts it, then the
  // game-clock seconds since `timestart`.
  void LogEventLevelWin(float timestart);
  void LogEventLevelLose(float timestart);
  // The two-parameter shows: the level as the player counts it, then the placement.
  void LogEventRewardVideoShow(const std::string& place);
  void LogEventInterstitialShow(const std::string& place);
  // "ads_show" with the source's name in lower case.
  void AdsShow(AdsSource source);
  // An event named by the source ("Full_ad") whose "level" is "lv" and `level`.
  void AdsViewed(AdsSource source, int level);
  void EarnCoin(int value, const std::string& pos);
  void SpentCoin(int value, const std::string& pos, const std::string& item);
  // "level_reach" is the level counter itself, with nothing added.
  void SetUserPropertyLevelReach();
  void SetUserPropertyTotalSpent();
  void SetUserPropertyTotalEarn();
  void SetUserPropertyDaysPlaying();

  // Restores the first-launch moment from "DateInitialized", storing it first
  // on a first launch. False, with a log line, when the stored text is not a
  // date: the text is left as it is.
  bool SetStartDate();
  // Days since the first launch, rounded to the nearest whole day (halves away
  // from zero). Stamps `today`.
  static std::string GetDaysPassed(World& world);

 private:
  int levelCounter();
  void logLevelEnd(std::string_view event, float timestart);
  void logShowAt(std::string_view event, const std::string& place);
};

// A further component of the analytics object, with nothing in it.
class DataController final : public Component {
 public:
  static constexpr const char* kClassName = "DataController";
};

}  // namespace bf
