/*
 * Writes JSON trees as compact text and builds the trees that get written. Text output is one
 * recursive pass that appends to a single string, with separate writers for strings and floats
 * because their form must not vary. Documents from the sorted JSON type are copied node by node
 * into the ordered type, their objects going through the builder. The builder keeps a vector of
 * pairs and a hash index of positions in step, which holds as long as both are changed together.
 */
#include "app/script/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace bf::script {

namespace {

void writeString(const std::string& s, std::string& out) {
  out += '"';
  // Read as unsigned, because bytes from 0x80 up would be negative in a signed char and be escaped
  // as control characters. This way UTF-8 passes through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void writeDouble(double d, std::string& out) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  if (d == 0) d = 0;  // -0 prints as 0
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  std::string_view text(buf, ec == std::errc() ? static_cast<std::size_t>(end - buf) : 0);
  out += text;
  // Marks the number as a float: 5 becomes "5.0", while "0.5" and "1e+20" already show it and stay
  // as they are.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

template <class J>
void write(const J& v, std::string& out) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: out += "null"; break;
    case nlohmann::json::value_t::boolean: out += v.template get<bool>() ? "true" : "false"; break;
    case nlohmann::json::value_t::number_integer: out += std::to_string(v.template get<std::int64_t>()); break;
    case nlohmann::json::value_t::number_unsigned: out += std::to_string(v.template get<std::uint64_t>()); break;
    case nlohmann::json::value_t::number_float: writeDouble(v.template get<double>(), out); break;
    case nlohmann::json::value_t::string: writeString(v.template get_ref<const std::string&>(), out); break;
    case nlohmann::json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        write(e, out);
      }
      out += ']';
      break;
    }
    case nlohmann::json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        writeString(it.key(), out);
        out += ':';
        write(it.value(), out);
      }
      out += '}';
      break;
    }
    case nlohmann::json::value_t::binary:
    // These two kinds have no JSON text, so they are written as null to keep the output parseable.
    case nlohmann::json::value_t::discarded: out += "null"; break;
  }
}

}  // namespace

std::string jsonText(const Json& value) {
  std::string out;
  write(value, out);
  return out;
}

Json toStateJson(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::array: {
      Json a = Json::array();
      for (const auto& e : v) a.push_back(toStateJson(e));
      return a;
    }
    case nlohmann::json::value_t::object: {
      ObjectBuilder o;
      o.reserve(v.size());
      // The source iterates in sorted key order, and the builder keeps that order in the result.
      for (auto it = v.begin(); it != v.end(); ++it) o.set(it.key(), toStateJson(it.value()));
      return o.take();
    }
    case nlohmann::json::value_t::boolean: return v.get<bool>();
    case nlohmann::json::value_t::number_integer: return v.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: return v.get<std::uint64_t>();
    case nlohmann::json::value_t::number_float: return v.get<double>();
    case nlohmann::json::value_t::string: return v.get<std::string>();
    default: return nullptr;
  }
}

void ObjectBuilder::reserve(std::size_t keys) {
  index_.reserve(keys);
  // The index and the vector grow together, so reserving both avoids rehashing and moving the
  // pairs already stored.
  object_.get_ref<Json::object_t&>().reserve(keys);
}

void ObjectBuilder::set(std::string key, Json value) {
  // The ordered object is a vector of pairs underneath: appending there skips its search.
  auto& items = static_cast<Json::object_t::Container&>(object_.get_ref<Json::object_t&>());
  // The key is copied into the index here, which leaves the original free to be moved into the
  // pair below. The stored number is the position the new pair will get: setting a, b, a gives a=0
  // and b=1, and the third call overwrites slot 0.
  auto [at, fresh] = index_.try_emplace(key, items.size());
  if (fresh) items.emplace_back(std::move(key), std::move(value));
  else items[at->second].second = std::move(value);
}

Json ObjectBuilder::take() {
  Json out = std::move(object_);
  // The moved-from value is no longer an object, and set() needs one to reach the pairs. The index
  // has to be cleared as well, or its old positions would point past the end of the new vector.
  object_ = Json::object();
  index_.clear();
  return out;
}

double floatValue(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  // Parsing the float's shortest text as a double gives the nearest double to that text. A direct
  // cast would keep the float's own rounding error.
  std::from_chars(buf, end, d);
  return ec == std::errc() ? d : static_cast<double>(f);
}

}  // namespace bf::script
