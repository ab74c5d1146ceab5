#pragma once
// A level in play with the real player character, and effect pools that record
// every take and hand out fresh copies (or none, once `poolEmpty` is set).
#include <string>
#include <vector>

#include "actors/player_movement.h"
#include "actors/shared_effects.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "support/game_fixture.h"
#include "armed_hit_box.h"
#include "pool_recorder.h"

namespace bf::test {

struct PlayerFixture : GameFixture, PoolRecorder {
  explicit PlayerFixture(std::uint64_t seed = 1) : GameFixture(false, seed) {
    install(*world);
    startLevel();
    gm().isGamePause = false;
    world->runFrames(1);
  }
  PlayerMovement& pm() { return *gm().playerMovement(); }
  GameObject& player() { return pm().gameObject(); }
  Input& input() { return Input::of(*world); }
  Animator& anim() { return *player().getComponent<Animator>(); }
  double now() const { return world->time().gameTime; }

  // An enemy at the player's side whose weapon hit box carries `tag`.
  struct Killer {
    GameObject* body;
    Collider* hitBox;
  };
  Killer killer(const std::string& tag, Vec3 at = {1, 0, 0}) {
    GameObject& body = world->createObject("Killer");
    body.transform().setPosition(at);
    GameObject& box = world->createObject("KillerHitBox", &body);
    arm(box, tag);
    auto& c = box.addComponent<BoxCollider>(Vec3{1, 1, 1});
    c.setTrigger(true);
    return {&body, &c};
  }
  int bloodPools() {
    int n = 0;
    for (GameObject* c : player().children())
      if (c->name() == "BloodForPlayer") ++n;
    return n;
  }

};

}  // namespace bf::test
