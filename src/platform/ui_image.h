#pragma once
// An image of the user interface: a picture tinted by a colour, optionally only
// partly filled (progress bars fill horizontally, timers radially).
#include "platform/color.h"
#include "platform/component.h"
#include "platform/picture.h"

namespace bf {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image final : public Component {
 public:
  static constexpr const char* kClassName = "Image";

  Image() = default;
  explicit Image(Picture p) : picture(std::move(p)) {}

  Picture picture;
  Color color = Color::white();
  FillMethod fillMethod = FillMethod::None;
  // Horizontal and vertical fills grow from the left / bottom unless reversed;
  // radial fills start at the top and run clockwise unless reversed.
  bool fillReversed = false;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);  // clamped to 0..1
  // Resizes the object's rectangle to the picture's natural size.
  void setNativeSize();

 private:
  float fillAmount_ = 1;
};

}  // namespace bf
