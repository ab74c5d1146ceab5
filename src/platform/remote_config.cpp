/*
 * Turns a configuration value's text into a typed result on each read, and gives dependency
 * statuses printable names; numeric reads share one strict parser, and text that does not fit
 * yields none.
 */
#include "platform/remote_config.h"

#include <charconv>

namespace bf {

std::string_view dependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached by an integer cast to the enum from outside 0 to 7.
  return "Unknown";
}

namespace {
template <class T>
std::optional<T> parseWhole(const std::string& s) {
  T v{};
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  // The whole text must be consumed: "12" parses, but "12px" stops at 'p' and " 12" fails at the
  // space. Out-of-range numbers also give none.
  if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
  return v;
}
}  // namespace

std::optional<std::int64_t> ConfigValue::asInt64() const {
  if (!exists()) return std::nullopt;
  return parseWhole<std::int64_t>(text);
}

std::optional<double> ConfigValue::asDouble() const {
  if (!exists()) return std::nullopt;
  // "inf" and "nan" parse too, so a result may not be finite.
  return parseWhole<double>(text);
}

std::optional<bool> ConfigValue::asBool() const {
  if (!exists()) return std::nullopt;
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  // Matching is case-sensitive, so "True" gives none, not false.
  return std::nullopt;
}

}  // namespace bf
