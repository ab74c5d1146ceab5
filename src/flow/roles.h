#pragma once
// The roles (numbers in base/roles.h) with the labels shown on the role screen
// and their display colours.
#include <array>
#include <string_view>

#include "base/roles.h"

namespace bf::roles {

struct RoleInfo {
  int number;
  std::string_view label;
  std::string_view colorField;  // the controller's field holding the colour
  std::string_view colorHtml;
};

inline constexpr std::array<RoleInfo, 9> kRoles{{
    {1, "SWORD", "vang", "#C4C657"},
    {2, "ASSASSIN", "AsColor", "#8C5A9F"},
    {3, "Hunter", "HunterColor", "#5CE05B"},
    {4, "GUNNER", "GunColo", "#B57B38"},
    {5, "CAPTAIN", "CaptainColor", "#38B4A4"},
    {6, "RAINBOW", "duong", "#576BC5"},
    {7, "BUNZO", "vang", "#C4C657"},
    {8, "HUGGY", "nau", "#7B6055"},
    {9, "MOMMY", "hong", "#8E4C63"},
}};

// The role's entry; role numbers outside 1..9 are a bug of ours.
const RoleInfo& info(int role);

}  // namespace bf::roles
