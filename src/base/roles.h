#pragma once
// Role numbers 1 to 9: fighter roles with weapons (1-5) and monster roles (6-9).
namespace bf::roles {

inline constexpr int kFirst = 1;
inline constexpr int kLastFighter = 5;
inline constexpr int kLast = 9;

inline bool isMonster(int role) { return role > kLastFighter; }

}  // namespace bf::roles
