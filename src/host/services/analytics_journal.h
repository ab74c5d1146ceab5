#pragma once
// What the simulated analytics and attribution services received, in order:
// kept in memory for the state dump and appended, one JSON object a line, to
// <dataDir>/analytics.jsonl, flushed after every entry. No data directory:
// memory only.
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics.h"

namespace bf {

class Log;

struct AnalyticsEntry {
  enum class Kind { Event, UserProperty, Attribution };
  Kind kind = Kind::Event;
  std::string name;
  std::vector<AnalyticsParam> params;         // Event
  std::string value;                          // UserProperty
  std::map<std::string, std::string> values;  // Attribution

  // As the state dump shows it.
  nlohmann::json toJson() const;
};

class AnalyticsJournal {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  AnalyticsJournal(const std::filesystem::path& dataDir, Log& log);
  void append(AnalyticsEntry entry);
  std::vector<AnalyticsEntry> entries() const;
  // The dump's "analytics" list (events and user properties) and its "attribution" list.
  nlohmann::json analyticsJson() const;
  nlohmann::json attributionJson() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  Log& log_;
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::ofstream out_;
  bool writeFailed_ = false;
  std::vector<AnalyticsEntry> entries_;
};

}  // namespace bf
