/*
 * Gathers the exact strings that code and content have to agree on, grouped by use into nested
 * namespaces, with the layout naming rule and its number limits beside them. The constants are
 * views of string literals, so they stay valid for the whole run and can be kept without copying.
 * Changing a value here means changing the same text wherever content spells it out.
 */
#pragma once
// Object tags that collision and search code test, and the names of animation
// parameters and states, scenes, layouts and ad placements.
#include <string>
#include <string_view>

namespace bf::tags {
inline constexpr std::string_view player = "Player";
inline constexpr std::string_view enemy = "Enemy";
inline constexpr std::string_view monster = "Monster";
inline constexpr std::string_view playerHitBoxSword = "PlayerHitBoxSword";
// The spelling with one s in the middle is part of the tag, here and in the enemy's counterpart; a
// corrected constant would no longer equal the old text.
inline constexpr std::string_view playerHitBoxAssasin = "PlayerHitBoxAssasin";
inline constexpr std::string_view playerHitBoxHunter = "PlayerHitBoxHunter";
inline constexpr std::string_view playerHitBoxGun = "PlayerHitBoxGun";
inline constexpr std::string_view playerHitBoxCaptain = "PlayerHitBoxCaptain";
inline constexpr std::string_view playerHitBoxTrapper = "PlayerHitBoxTrapper";
inline constexpr std::string_view monsterSlimPlayer = "MonsterSlimPlayer";
// Also the beginning of the role-specific tags above, so a prefix test for it would match those as
// well. The same holds for EnemyHitBox, and for Monster and MonsterSlim.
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

namespace bf::anim {
// Animator compares names exactly, capitals and underscores included. A parameter or state its
// controller lacks is reported as a content error and the call changes nothing.
inline constexpr std::string_view speedF = "Speed_f";
inline constexpr std::string_view atkSpeed = "AtkSpeed";
inline constexpr std::string_view attack = "Attack";
inline constexpr std::string_view idle = "Idle";
inline constexpr std::string_view isRunning = "isRunning";
inline constexpr std::string_view die = "Die";
inline constexpr std::string_view victory2 = "victory_2";
inline constexpr std::string_view dieSlim = "dieSlim";
}  // namespace bf::anim

namespace bf::names {
inline constexpr std::string_view gameScene = "GameScene";
inline constexpr std::string_view loadingScene = "Loading";
inline constexpr std::string_view spinWheelsSound = "SpinWheels";
// The layout of layout number n: "Level" + n.
inline std::string layout(int n) { return "Level" + std::to_string(n); }
// Stored levels above this draw a random layout from 0 to kRandomLayoutMax.
inline constexpr int kLastOrderedLayout = 50;
// Lower than kLastOrderedLayout: layouts 48 to 50 lie outside the random range, so a stored level
// of 51 gets one from Level0 to Level47.
inline constexpr int kRandomLayoutMax = 47;
}  // namespace bf::names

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
// An identifier cannot begin with a digit, so the constant spells out the number that the string
// writes as 3.
inline constexpr std::string_view threeTimesShop = "3_Times_Shop";
inline constexpr std::string_view threeTimesSkin = "3_Times_Skin";
inline constexpr std::string_view multiplierBar = "";
}  // namespace bf::placements
