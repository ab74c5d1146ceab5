#pragma once
// The pooled effect templates (blood, blasts, attack effects, debris, ice
// prison, lightning) and the game's sound clips.
#include <string_view>

namespace bf {

class World;
class GameObject;

namespace effects {
inline constexpr std::string_view blood = "BloodFx";
inline constexpr std::string_view blast = "BlastFx";
inline constexpr std::string_view gunnerAttack = "GunnerAttackFx";
inline constexpr std::string_view swordAttack = "SwordAttackFx";
inline constexpr std::string_view bazzokaAttack = "BazzokaAttackFx";
inline constexpr std::string_view assassinAttack = "AssassinAttackFx";
inline constexpr std::string_view debris = "ExploseFx";
inline constexpr std::string_view icePrison = "IcePrisonFx";
inline constexpr std::string_view lightning = "LightningFx";
}  // namespace effects

// The coin burst made where a coin is picked up: a few coins flung up that
// play once and remove their object by themselves.
void buildCoinBurst(GameObject& root);

// Registers the templates the world does not have yet; a second call changes nothing.
void registerEffectTemplates(World& world);
// The menu's music, the music source's clip until a level starts.
inline constexpr const char* kMenuTheme = "menuTheme";

// Registers every clip the effects player, the music source and the actors play by name.
void registerSoundClips(World& world);

}  // namespace bf
