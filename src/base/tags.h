/*
 * Holds the tag texts in one place, so the code that sets a tag and the code that tests it agree.
 * The hit-box tags with a weapon, and the two slime tags, are paired with kinds in hit_kinds.cpp;
 * a new one needs a row there too.
 */
#pragma once
// Object tags that collision and search code test.
#include <string_view>

namespace bf::tags {
inline constexpr std::string_view player = "Player";
inline constexpr std::string_view enemy = "Enemy";
inline constexpr std::string_view monster = "Monster";
inline constexpr std::string_view playerHitBoxSword = "PlayerHitBoxSword";
inline constexpr std::string_view playerHitBoxAssasin = "PlayerHitBoxAssasin";
inline constexpr std::string_view playerHitBoxHunter = "PlayerHitBoxHunter";
inline constexpr std::string_view playerHitBoxGun = "PlayerHitBoxGun";
inline constexpr std::string_view playerHitBoxCaptain = "PlayerHitBoxCaptain";
inline constexpr std::string_view playerHitBoxTrapper = "PlayerHitBoxTrapper";
// The slime pair breaks the naming pattern: this is the player's, and plain `monsterSlim` is the
// enemy's.
inline constexpr std::string_view monsterSlimPlayer = "MonsterSlimPlayer";
// Also the opening text of the player's weapon tags above, so a prefix test would match those too;
// compare whole tags.
inline constexpr std::string_view playerHitBox = "PlayerHitBox";
inline constexpr std::string_view enemyHitBoxSword = "EnemyHitBoxSword";
inline constexpr std::string_view enemyHitBoxAssasin = "EnemyHitBoxAssasin";
inline constexpr std::string_view enemyHitBoxHunter = "EnemyHitBoxHunter";
inline constexpr std::string_view enemyHitBoxGun = "EnemyHitBoxGun";
inline constexpr std::string_view enemyHitBoxCaptain = "EnemyHitBoxCaptain";
inline constexpr std::string_view enemyHitBox = "EnemyHitBox";
inline constexpr std::string_view monsterSlim = "MonsterSlim";
inline constexpr std::string_view turn180 = "Turn180";
inline constexpr std::string_view x2 = "x2";
inline constexpr std::string_view x4 = "x4";
inline constexpr std::string_view x6 = "x6";
inline constexpr std::string_view joyst = "Joyst";
inline constexpr std::string_view vcam = "VCam";
}  // namespace bf::tags
