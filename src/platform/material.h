#pragma once
// A look for renderers and the sky: a name the front end knows, and a colour.
#include <string>

#include "platform/color.h"

namespace bf {

struct Material {
  std::string name;
  Color color = Color::white();
  bool operator==(const Material&) const = default;
};

}  // namespace bf
