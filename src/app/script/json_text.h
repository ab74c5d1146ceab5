#pragma once
// The state as text, the same to the byte on every machine: keys in the order
// built, ints as ints, floats in their shortest round-trip form.
#include <cstddef>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace bf::script {

using Json = nlohmann::ordered_json;

// One line of JSON; a float that is whole keeps a ".0", NaN and infinities are null.
std::string jsonText(const Json& value);
// A document of the services (sorted keys) in the state's own type.
Json toStateJson(const nlohmann::json& value);
// A float field's value as the double its shortest text names, so that 0.1f
// reads back as 0.1 and not as 0.10000000149011612.
double floatValue(float f);

// An object of many keys, built in the order given. Json's own insert looks
// through every key already there, which made a dump of a big state quadratic;
// this keeps a hash index beside the keys. A key set again keeps its place and
// takes the new value, as Json's operator[] does.
class ObjectBuilder {
 public:
  void reserve(std::size_t keys);
  void set(std::string key, Json value);
  std::size_t size() const { return index_.size(); }
  // The object built; the builder is empty afterwards.
  Json take();

 private:
  Json object_ = Json::object();
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace bf::script
