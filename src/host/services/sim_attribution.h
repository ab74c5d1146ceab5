#pragma once
// The simulated attribution service: records every event in the journal
// beside the analytics, so the file keeps their true order.
#include <memory>

#include "host/services/analytics_journal.h"
#include "platform/attribution.h"

namespace bf {

class SimAttribution final : public Attribution {
 public:
  explicit SimAttribution(std::shared_ptr<AnalyticsJournal> journal) : journal_(std::move(journal)) {}
  void sendEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
    AnalyticsEntry e;
    e.kind = AnalyticsEntry::Kind::Attribution;
    e.name = name;
    e.values = values;
    journal_->append(std::move(e));
  }

 private:
  std::shared_ptr<AnalyticsJournal> journal_;
};

}  // namespace bf
