#pragma once
// A text label of the user interface.
#include <string>

#include "platform/color.h"
#include "platform/component.h"

namespace bf {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text final : public Component {
 public:
  static constexpr const char* kClassName = "Text";

  Text() = default;
  explicit Text(std::string t, float size = 48) : text(std::move(t)), fontSize(size) {}

  std::string text;
  Color color = Color::white();
  float fontSize = 48;  // reference pixels
  TextAlign align = TextAlign::Center;
};

}  // namespace bf
