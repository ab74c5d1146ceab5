#pragma once
// The character templates: one per fighter role and character number, the four
// monsters, the protective rings and the player's blood pool. Plain figures for
// now; the player controller gives them their behaviour.
#include <string>
#include <vector>

#include "platform/color.h"

namespace bf {

class World;
struct Template;

// "SwordCharacter", "AssasinCharacter", "HunterCharacter", "GunCharacter",
// "CaptainCharacter", "TrapperCharacter": the list names, by role 1 to 5 then trapper.
std::string characterTemplateName(const std::string& list, int characterNumber);
void registerCharacterTemplates(World& world);
// The 32 templates of one list, in character order.
std::vector<const Template*> characterList(World& world, const std::string& list);

// The looks the templates are built in, for pictures that show them: a
// character's body colour by character number, a weapon variant's colour, and a
// monster's body colour by role (6 to 9).
Color characterLook(int characterNumber);
Color weaponLook(int variant);
Color monsterLook(int role);

}  // namespace bf
