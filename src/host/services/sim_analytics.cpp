/*
 * Turns each analytics call into a tagged entry, with params for an event and a value for a user
 * property, and appends it to the journal.
 */
#include "host/services/sim_analytics.h"

namespace bf {

void SimAnalytics::logEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
  AnalyticsEntry e;
  e.kind = AnalyticsEntry::Kind::Event;
  e.name = name;
  e.params = params;
  journal_->append(std::move(e));
}

void SimAnalytics::setUserProperty(std::string_view name, std::string_view value) {
  AnalyticsEntry e;
  e.kind = AnalyticsEntry::Kind::UserProperty;
  e.name = name;
  e.value = value;
  journal_->append(std::move(e));
}

}  // namespace bf
