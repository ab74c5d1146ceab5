#include "content/character_templates.h"

#include "actors/cinemachine_follow_this.h"
#include "actors/player_movement.h"
#include "flow/pref_keys.h"
#include "flow/tags.h"
#include "platform/world.h"

namespace bf {

namespace {
const char* kLists[] = {"SwordCharacter", "AssasinCharacter", "HunterCharacter",
                        "GunCharacter",   "CaptainCharacter", "TrapperCharacter"};

void plainCharacter(GameObject& root) {
  root.setTag(std::string(tags::player));
  root.addComponent<PlayerMovement>();
  root.addComponent<CinemachineFollowThis>();
}
}  // namespace

std::string characterTemplateName(const std::string& list, int n) { return list + std::to_string(n); }

void registerCharacterTemplates(World& world) {
  for (const char* list : kLists)
    for (int n = 0; n < keys::kCharacterCount; ++n) world.registerTemplate(characterTemplateName(list, n), plainCharacter);
  for (const char* monster : {"RainbowChar", "BunzoChar", "HuggyChar", "MommyChar"})
    world.registerTemplate(monster, plainCharacter);
  for (const char* simple : {"VongBaoVe", "VongBaoVe1", "BloodForPlayer", "cointEffectPrefab"})
    world.registerTemplate(simple, [](GameObject&) {});
}

std::vector<const Template*> characterList(World& world, const std::string& list) {
  std::vector<const Template*> out;
  for (int n = 0; n < keys::kCharacterCount; ++n) out.push_back(world.findTemplate(characterTemplateName(list, n)));
  return out;
}

}  // namespace bf
