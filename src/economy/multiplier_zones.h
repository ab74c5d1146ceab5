#pragma once
// The multiplier bar's zones: a zone's tag names the factor of the level's base reward.
#include <string_view>

#include "base/tags.h"

namespace bf::multiplier {

// The factor of a zone tag, compared with "x2", "x4" and "x6" in that order; 0 for any other tag.
constexpr int factorOf(std::string_view tag) {
  if (tag == tags::x2) return 2;
  if (tag == tags::x4) return 4;
  if (tag == tags::x6) return 6;
  return 0;
}

}  // namespace bf::multiplier
