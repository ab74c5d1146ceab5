#pragma once
// On the layout's enemy container: when the layout starts, the controller's
// opponent count becomes the number of the container's direct children.
#include "platform/component.h"

namespace bf {

class TotalEnCount final : public Component {
 public:
  static constexpr const char* kClassName = "TotalEnCount";
  void start() override;
};

}  // namespace bf
