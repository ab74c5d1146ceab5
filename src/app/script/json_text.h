#pragma once
// The state as text, the same to the byte on every machine: keys in the order
// built, ints as ints, floats in their shortest round-trip form.
#include <string>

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

}  // namespace bf::script
