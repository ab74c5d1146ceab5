/*
 * Moves a player or rival entering the pad's trigger to teleportTo, holding its movement
 * meanwhile. The player's hop runs as two delayed calls, DoTeleport and then done, while a rival's
 * is one routine carrying its own handle. Both hide the doors at the start and show them at the
 * end.
 */
#include "actors/teleport.h"

#include "actors/enemy_movement.h"
#include "actors/player_movement.h"
#include "base/level_rules.h"
#include "base/tags.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

namespace {
constexpr double kPlayerStep = 0.1;  // the lock before the move, and after it

void setKinematic(GameObject& g, bool on) {
  if (RigidBody* body = g.getComponent<RigidBody>()) body->setKinematic(on);
}
}  // namespace

void Teleport::reflect(ClassBuilder<Teleport>& b) {
  b.field("timeCD", &Teleport::timeCD)
      .field("timeTeleport", &Teleport::timeTeleport)
      .op("DoTeleport", &Teleport::DoTeleport)
      .op("done", &Teleport::done);
}

// The shared cool-downs are made with the level, not by the first hop in play.
void Teleport::awake() { world().shared<Teleport>(); }

void Teleport::showDoors(bool on) {
  if (Door) Door->setActive(on);
  if (DoorTel) DoorTel->setActive(on);
}

void Teleport::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  Shared& shared = world().shared<Teleport>();
  const double now = world().time().gameTime;
  // The wait must be strictly longer than timeCD: after a hop at 10.0 with timeCD 1.5, pads ignore
  // the player up to and including 11.5.
  if (entering.compareTag(tags::player) && now - shared.latestCdTime > static_cast<double>(timeCD)) {
    shared.latestCdTime = now;
    temp = ObjectRef(&entering);
    playerTraveller_ = temp;
    if (PlayerMovement* pm = entering.getComponent<PlayerMovement>()) pm->lockedmove = true;
    // A kinematic body is not moved by forces or collisions, so physics cannot push the player off
    // during the hop; done() turns it back.
    setKinematic(entering, true);
    showDoors(false);
    invoke("DoTeleport", kPlayerStep);
  }
  if (entering.compareTag(tags::enemy) && now - shared.latestCdTimeE > static_cast<double>(timeCD)) {
    shared.latestCdTimeE = now;
    temp = ObjectRef(&entering);
    startRoutine(DoTeleportE(temp));
    showDoors(false);
  }
}

void Teleport::DoTeleport() {
  GameObject* traveller = playerTraveller_.get();
  if (traveller && teleportTo) {
    traveller->transform().setPosition(teleportTo->transform().position());
    if (LevelRules* rules = LevelRules::of(world())) rules->flashSpawnAt(traveller->transform().position());
  }
  // Scheduled even when the traveller or the destination is gone, because done() is what unlocks
  // the player and brings the doors back.
  invoke("done", kPlayerStep);
}

void Teleport::done() {
  if (GameObject* traveller = playerTraveller_.get()) {
    if (PlayerMovement* pm = traveller->getComponent<PlayerMovement>()) pm->lockedmove = false;
    setKinematic(*traveller, false);
  }
  playerTraveller_ = {};
  showDoors(true);
}

Routine Teleport::DoTeleportE(ObjectRef traveller) {
  // The handle is tested anew after each wait, since the rival may be destroyed in between. With
  // timeTeleport 0.3 it moves after about 0.3 s and acts again after about 0.6 s.
  if (EnemyMovement* em = traveller ? traveller->getComponent<EnemyMovement>() : nullptr) em->setEnabled(false);
  co_await waitSeconds(timeTeleport);
  if (traveller && teleportTo) traveller->transform().setPosition(teleportTo->transform().position());
  co_await waitSeconds(timeTeleport);
  if (EnemyMovement* em = traveller ? traveller->getComponent<EnemyMovement>() : nullptr) em->setEnabled(true);
  showDoors(true);
}

}  // namespace bf
