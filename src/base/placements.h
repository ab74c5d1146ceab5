/*
 * Gives each ad placement one spelling for all callers. The text leaves the program, so a constant
 * can be renamed freely, but changing its string splits the figures gathered under the old name.
 * Spelling is not uniform: "WinLevel" has no underscore, "Choose_Role" has one.
 */
#pragma once
// Ad placements: the names the ad calls carry to the mediation and to analytics.
#include <string_view>

namespace bf::placements {
inline constexpr std::string_view chooseRole = "Choose_Role";
inline constexpr std::string_view revive = "Revive";
inline constexpr std::string_view winLevel = "WinLevel";
inline constexpr std::string_view noThanks = "No_thanks";
inline constexpr std::string_view upgradeReward = "Upgrade_Reward";
inline constexpr std::string_view skinAfter100Percent = "Skin_After_100_Percent";
inline constexpr std::string_view spin = "Spin";
inline constexpr std::string_view booster = "Booster";
inline constexpr std::string_view skin = "Skin";
inline constexpr std::string_view pet = "Pet";
inline constexpr std::string_view threeTimesShop = "3_Times_Shop";
inline constexpr std::string_view threeTimesSkin = "3_Times_Skin";
inline constexpr std::string_view multiplierBar = "";
}  // namespace bf::placements
