#pragma once
// A picture as the user interface knows it: an id the front end draws and the
// size it has at one reference pixel per texel. Pictures are generated, not shipped.
#include <string>

#include "platform/math.h"

namespace bf {

struct Picture {
  std::string id;  // empty: no picture
  Vec2 naturalSize{0, 0};

  bool empty() const { return id.empty(); }
  bool operator==(const Picture&) const = default;
};

}  // namespace bf
