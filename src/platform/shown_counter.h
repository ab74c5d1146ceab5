#pragma once
// Counts how many times its object became active (in the hierarchy), for the
// state dump's "shown". Being created active counts as the first time.
#include "platform/component.h"

namespace bf {

class ShownCounter final : public Component {
 public:
  static constexpr const char* kClassName = "ShownCounter";

  int shown() const { return shown_; }
  void onEnable() override { ++shown_; }

 private:
  int shown_ = 0;
};

}  // namespace bf
