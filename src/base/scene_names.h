#pragma once
// The names of scenes, level layouts and the scene-level sounds.
#include <string>
#include <string_view>

namespace bf::names {
inline constexpr std::string_view gameScene = "GameScene";
inline constexpr std::string_view loadingScene = "Loading";
inline constexpr std::string_view spinWheelsSound = "SpinWheels";
// The layout of layout number n: "Level" + n.
inline std::string layout(int n) { return "Level" + std::to_string(n); }
// Stored levels above this draw a random layout from 0 to kRandomLayoutMax.
inline constexpr int kLastOrderedLayout = 50;
inline constexpr int kRandomLayoutMax = 47;
}  // namespace bf::names
