/*
 * Creates the chosen pet and keeps its holder near the player. The number comes from the stored
 * preference at start and from the rules' petInUse in SpawnPet; both go through createPet.
 * lateUpdate renews the follow point on a timer, then turns and moves the holder, which carries
 * the model along as its child.
 */
#include "actors/pet_follow.h"

#include <string>

#include "base/anim_names.h"
#include "base/level_rules.h"
#include "base/pref_keys.h"
#include "base/tags.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/world.h"

namespace bf {

void PetFollow::reflect(ClassBuilder<PetFollow>& b) {
  b.field("latestDirectionChangeTime", &PetFollow::latestDirectionChangeTime)
      .field("directionChangeTime", &PetFollow::directionChangeTime)
      .field("speed", &PetFollow::speed)
      .field("MasterOfsetPos", &PetFollow::MasterOfsetPos)
      .op("SpawnPet", &PetFollow::SpawnPet)
      .op("DestroyPet", &PetFollow::DestroyPet);
}

void PetFollow::start() {
  const int stored = world().prefs().getInt(keys::petIndex, 0);
  if (stored != 0) createPet(stored, "stored \"petIndex\"");
}

bool PetFollow::createPet(int number, const char* from) {
  if (number <= 0) return false;
  // Checked before the index is formed: with 3 entries, number 3 picks entry 2 and number 4 is
  // refused.
  if (number > petCount()) {
    // A pet number from another build or a damaged store: no pet, the value left alone.
    world().log().warn(std::string(from) + " = " + std::to_string(number) + " is outside 0.." +
                       std::to_string(petCount()) + "; no pet");
    return false;
  }
  const Template* t = PetArray[static_cast<size_t>(number - 1)];
  if (!t) {
    world().log().warn("'" + gameObject().name() + "': PetArray entry " + std::to_string(number - 1) + " is empty");
    return false;
  }
  GameObject& pet = world().instantiate(*t, &gameObject());
  PetObject = pet;
  PetAnim = pet.getComponentInChildren<Animator>();
  return true;
}

void PetFollow::SpawnPet() {
  // The old pet goes first, so a number that createPet refuses leaves the holder empty.
  DestroyPet();
  LevelRules* rules = LevelRules::of(world());
  if (!rules || !createPet(rules->petInUse(), "PetIndex")) return;
  if (Animator* a = PetAnim.get()) a->setBool(anim::isRunning, false);
}

void PetFollow::DestroyPet() {
  if (GameObject* pet = PetObject.get()) world().destroy(*pet);
  // Clearing both references makes a repeated call do nothing.
  PetObject = {};
  PetAnim = {};
}

void PetFollow::chooseFollowPoint() {
  // Without a player in the scene the pet keeps the master it had.
  if (GameObject* player = world().findWithTag(tags::player)) MasterPos = *player;
  // Stamped before the master check, so a scene without a player is searched once per interval and
  // not every frame.
  latestDirectionChangeTime = static_cast<float>(world().time().gameTime);
  GameObject* master = MasterPos.get();
  if (!master) return;
  Random& random = world().random();
  const float a = random.floatInclusive(kMinX, kMaxX);
  const float b = random.floatInclusive(kMinZ, kMaxZ);
  const Vec3 p = master->transform().position();
  // A player at (10, 0, 5) with draws 2.5 and 3 gives (12.5, 0, 8). The point stays put until the
  // next draw, even if the player walks on.
  MasterOfsetPos = {p.x + a, p.y, p.z + b};
}

void PetFollow::lateUpdate() {
  LevelRules* rules = LevelRules::of(world());
  if (!rules || rules->petInUse() <= 0) return;
  const float now = static_cast<float>(world().time().gameTime);
  if (now - latestDirectionChangeTime > directionChangeTime) chooseFollowPoint();
  if (!MasterPos) return;  // no master ever seen: nowhere to go
  Transform& self = transform();
  self.lookAt(MasterOfsetPos);
  // At the default speed of 800 a frame of 0.02 s allows 16 units, so a nearby point is reached in
  // one frame.
  self.setPosition(math::moveTowards(self.position(), MasterOfsetPos,
                                     speed * static_cast<float>(world().time().deltaTime)));
  if (Animator* a = PetAnim.get()) a->setBool(anim::isRunning, true);
}

}  // namespace bf
