/*
 * Turns each entry into JSON at two moments: one line in the file as it arrives, and list items
 * when a dump is asked for. One mutex guards the file stream and the entry list, so lines and
 * entries keep the same order. The dump methods work on a copy from entries, which takes the lock
 * itself.
 */
#include "host/services/analytics_journal.h"

#include <system_error>

#include "platform/log.h"

namespace bf {

nlohmann::json AnalyticsEntry::toJson() const {
  switch (kind) {
    case Kind::UserProperty:
      return {{"property", name}, {"value", value}};
    case Kind::Attribution:
      return {{"event", name}, {"values", values}};
    case Kind::Event:
      break;
  }
  auto list = nlohmann::json::array();
  for (const AnalyticsParam& p : params) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // The type is written beside the value: a parameter level of 3 becomes ["level", "int",
          // 3].
          const char* kindName = std::is_same_v<V, std::int64_t> ? "int" : std::is_same_v<V, double> ? "float" : "string";
          list.push_back(nlohmann::json::array({p.name, kindName, v}));
        },
        p.value);
  }
  return {{"event", name}, {"params", std::move(list)}};
}

AnalyticsJournal::AnalyticsJournal(const std::filesystem::path& dataDir, Log& log) : log_(log) {
  if (dataDir.empty()) return;
  // The code is not looked at: a directory that could not be made shows as a failed open below.
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  file_ = dataDir / kFileName;
  out_.open(file_, std::ios::app | std::ios::binary);
  if (!out_) {
    log_.error("analytics: cannot open " + file_.string() + " for writing; events are kept in memory only");
    writeFailed_ = true;
  }
}

void AnalyticsJournal::append(AnalyticsEntry entry) {
  std::lock_guard lock(mutex_);
  if (out_.is_open() && !writeFailed_) {
    nlohmann::json line = entry.toJson();
    line["service"] = entry.kind == AnalyticsEntry::Kind::Attribution ? "attribution" : "analytics";
    out_ << line.dump() << '\n';
    out_.flush();
    if (!out_) {
      // Set for good, so the failure is logged once and later entries go to memory only.
      writeFailed_ = true;
      log_.error("analytics: writing " + file_.string() + " failed; events are kept in memory only");
    }
  }
  // Moved last, as the code above still reads it.
  entries_.push_back(std::move(entry));
}

std::vector<AnalyticsEntry> AnalyticsJournal::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

nlohmann::json AnalyticsJournal::analyticsJson() const {
  auto list = nlohmann::json::array();
  for (const auto& e : entries())
    if (e.kind != AnalyticsEntry::Kind::Attribution) list.push_back(e.toJson());
  return list;
}

nlohmann::json AnalyticsJournal::attributionJson() const {
  auto list = nlohmann::json::array();
  for (const auto& e : entries())
    if (e.kind == AnalyticsEntry::Kind::Attribution) list.push_back(e.toJson());
  return list;
}

}  // namespace bf
