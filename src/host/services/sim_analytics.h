#pragma once
// The simulated analytics service: records every event and user property in
// the journal.
#include <memory>

#include "host/services/analytics_journal.h"
#include "platform/analytics.h"

namespace bf {

class SimAnalytics final : public Analytics {
 public:
  explicit SimAnalytics(std::shared_ptr<AnalyticsJournal> journal) : journal_(std::move(journal)) {}
  using Analytics::logEvent;
  void logEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;
  void setUserProperty(std::string_view name, std::string_view value) override;

 private:
  std::shared_ptr<AnalyticsJournal> journal_;
};

}  // namespace bf
