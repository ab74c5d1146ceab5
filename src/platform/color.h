#pragma once
// An RGBA colour with channels in 0..1, as labels, images and materials carry it.
#include <optional>
#include <string>
#include <string_view>

namespace bf {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
};

// "#RRGGBBAA", each channel rounded to 0..255 (the form the state dump shows).
std::string toHex(Color c);
// Reads "#RRGGBB" or "#RRGGBBAA"; none for anything else.
std::optional<Color> colorFromHex(std::string_view text);

}  // namespace bf
