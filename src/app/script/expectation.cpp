/*
 * Looks up a dot path in a JSON tree and tests the value found against an expected one. Both
 * lookups end in the same walk, one key at a time, and a live state first narrows to the single
 * section the path opens with. A lookup that fails gives null instead of an error, and the
 * comparison then takes null as the value "none". Equality works for every kind of expected value,
 * while ordering exists just for number with number and text with text.
 */
#include "app/script/expectation.h"

#include <charconv>

#include "app/script/state_dump.h"

namespace bf::script {

namespace {

// Accepts digits alone, read to the last character: "12" gives 12, while "-1", "1x" and an empty
// text give nothing.
std::optional<std::size_t> indexOf(std::string_view s) {
  std::size_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

Json step(const Json& at, std::string_view key) {
  if (at.is_object()) {
    auto it = at.find(std::string(key));
    if (it != at.end()) return *it;
    // The exact key was tried first, so a real "Name#1" wins over this fallback to "Name". The
    // length test keeps a bare "#1" from turning into an empty key.
    if (key.size() > 2 && key.substr(key.size() - 2) == "#1") {
      it = at.find(std::string(key.substr(0, key.size() - 2)));
      if (it != at.end()) return *it;
    }
    return nullptr;
  }
  if (at.is_array()) {
    if (key == "count") return at.size();
    if (key == "last") return at.empty() ? Json(nullptr) : at.back();
    if (auto i = indexOf(key); i && *i < at.size()) return at[*i];
  }
  return nullptr;
}

// An empty path returns the value itself, and a null on the way ends the walk early. For "a.0.b"
// the steps are "a", "0" and "b".
Json walk(Json at, std::string_view rest) {
  while (!rest.empty() && !at.is_null()) {
    const auto dot = rest.find('.');
    at = step(at, rest.substr(0, dot));
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  }
  return at;
}

bool sameValue(const Json& a, const ExpectValue& e) {
  switch (e.kind) {
    case ExpectValue::Kind::None: return a.is_null();
    case ExpectValue::Kind::Bool: return a.is_boolean() && a.get<bool>() == e.flag;
    // Both sides compare as double, so an integer 3 equals an expected 3.0.
    case ExpectValue::Kind::Number: return a.is_number() && a.get<double>() == e.number;
    case ExpectValue::Kind::Text: return a.is_string() && a.get_ref<const std::string&>() == e.text;
  }
  return false;
}

// -1, 0, 1; none when the two cannot be ordered.
std::optional<int> order(const Json& a, const ExpectValue& e) {
  if (e.kind == ExpectValue::Kind::Number && a.is_number()) {
    const double x = a.get<double>();
    return x < e.number ? -1 : (x > e.number ? 1 : 0);
  }
  if (e.kind == ExpectValue::Kind::Text && a.is_string()) {
    const int c = a.get_ref<const std::string&>().compare(e.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return std::nullopt;
}

}  // namespace

Json valueAtPath(const Json& root, std::string_view path) { return walk(root, path); }

Json stateValueAtPath(const StateDump& state, std::string_view path) {
  const auto dot = path.find('.');
  Json top = state.section(path.substr(0, dot));
  return dot == std::string_view::npos ? top : walk(std::move(top), path.substr(dot + 1));
}

bool holds(const Json& actual, CompareOp op, const ExpectValue& expected) {
  switch (op) {
    case CompareOp::Eq: return sameValue(actual, expected);
    // Plain negation: a missing value or one of another kind counts as not equal, so `!=` holds
    // there.
    case CompareOp::Ne: return !sameValue(actual, expected);
    case CompareOp::Contains:
      if (actual.is_string() && expected.kind == ExpectValue::Kind::Text)
        return actual.get_ref<const std::string&>().find(expected.text) != std::string::npos;
      if (actual.is_array())
        for (const Json& e : actual)
          if (sameValue(e, expected)) return true;
      return false;
    default: break;
  }
  auto o = order(actual, expected);
  // Values without an order fail `<` and `>=` alike, so one failing does not mean that the other
  // holds.
  if (!o) return false;
  switch (op) {
    case CompareOp::Lt: return *o < 0;
    case CompareOp::Le: return *o <= 0;
    case CompareOp::Gt: return *o > 0;
    case CompareOp::Ge: return *o >= 0;
    default: return false;
  }
}

std::string describeActual(const Json& actual) {
  if (actual.is_null()) return "none";
  std::string text = jsonText(actual);
  constexpr std::size_t kMax = 300;
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

}  // namespace bf::script
