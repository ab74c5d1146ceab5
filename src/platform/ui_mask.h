#pragma once
// A rectangle mask: while enabled, what lies under its object is drawn and can be
// pressed only inside the object's rectangle. A disabled mask clips nothing.
#include "platform/component.h"

namespace bf {

class RectMask final : public Component {
 public:
  static constexpr const char* kClassName = "RectMask";
};

}  // namespace bf
