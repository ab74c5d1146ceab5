#pragma once
// The names of animation parameters and states that controllers set and the
// templates' animator controllers declare: both sides read them from here.
// Character arrays, so one name fills a controller's std::string field as well
// as an Animator call's string_view.

namespace bf::anim {
inline constexpr char speedF[] = "Speed_f";
inline constexpr char atkSpeed[] = "AtkSpeed";
inline constexpr char attack[] = "Attack";
inline constexpr char idle[] = "Idle";
inline constexpr char run[] = "Run";
inline constexpr char isRunning[] = "isRunning";
inline constexpr char die[] = "Die";
inline constexpr char victory2[] = "victory_2";
inline constexpr char dieSlim[] = "dieSlim";
}  // namespace bf::anim
