/*
 * Writes a color as '#RRGGBBAA' text and reads it back, also taking '#RRGGBB'.
 */
#include "platform/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bf {

namespace {

// Rounds to the nearest byte, so 0.5 becomes 128 and a channel read by colorFromHex is written
// back as the same two digits.
int channelByte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string toHex(Color c) {
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", channelByte(c.r), channelByte(c.g), channelByte(c.b),
                channelByte(c.a));
  return buf;
}

std::optional<Color> colorFromHex(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // With seven characters the loop fills only three channels, and alpha stays 1.
  float ch[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = hexDigit(text[1 + i * 2]);
    const int lo = hexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

}  // namespace bf
