/*
 * Describes an event as a name with a list of typed values, and leaves delivery to subclasses of
 * an abstract service.
 */
#pragma once
// The analytics service: named events with ordered typed parameters, and user
// properties. Callers rely on nothing returned.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bf {

struct AnalyticsParam {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;

  // These makers fix which type is held, and equality compares that too: integer("n", 3) and
  // real("n", 3) are not equal.
  static AnalyticsParam integer(std::string name, std::int64_t v) { return {std::move(name), v}; }
  static AnalyticsParam real(std::string name, double v) { return {std::move(name), v}; }
  static AnalyticsParam text(std::string name, std::string v) { return {std::move(name), std::move(v)}; }
  bool operator==(const AnalyticsParam&) const = default;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void logEvent(std::string_view name, const std::vector<AnalyticsParam>& params) = 0;
  // Wraps the parameter in a vector of one and calls the virtual overload.
  void logEvent(std::string_view name, const AnalyticsParam& param) { logEvent(name, std::vector{param}); }
  virtual void setUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace bf
