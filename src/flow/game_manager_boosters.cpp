// GameManager: the three boosters a level may offer, each bought with one video.
#include <memory>
#include <string>

#include "actors/enemy_movement.h"
#include "actors/monster_movement.h"
#include "actors/player_movement.h"
#include "actors/shared_effects.h"
#include "base/placements.h"
#include "base/tags.h"
#include "flow/game_manager.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/ui_button.h"
#include "services/ads_controller.h"

namespace bf {

namespace {
// The ghost label counts ten fixed one-second steps in countDownOn, so a change here must be made
// there too or the label and the effect drift apart.
constexpr double kGhostSeconds = 10;
constexpr double kFreezeSeconds = 10;
// With the freeze time before it, the list empties 22 seconds after the freeze began (10 + 12).
constexpr double kFreezeListKept = 12;  // after the release, before the list empties

void show(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

void setUsable(const ObjectRef& button, bool on) {
  if (GameObject* g = button.get())
    if (Button* b = g->getComponent<Button>()) b->interactable = on;
}

void setKinematic(GameObject& g, bool on) {
  if (RigidBody* body = g.getComponent<RigidBody>()) body->setKinematic(on);
}

void setAnimatorSpeed(GameObject& g, float speed) {
  if (Animator* a = g.getComponentInChildren<Animator>(true)) a->setSpeed(speed);
}

// An effect from the pool at the actor, turned as the controller is and sized
// to the actor (a grown fighter needs a bigger prison); skipped when the pool is out.
void showEffect(World& world, std::string_view pool, const GameObject& actor, Quat turn) {
  if (GameObject* fx = shared_effects::take(world, pool)) {
    fx->transform().setPosition(actor.transform().position());
    fx->transform().setRotation(turn);
    fx->transform().setLocalScale(actor.transform().localScale());
    // Activated last, so the effect appears already placed, turned and sized.
    fx->setActive(true);
  }
}
}  // namespace

// The apply functions are not registered here: the booster entries lead to them through the video
// request.
void GameManager::reflectBoosters(ClassBuilder<GameManager>& b) {
  b.op("booster1", &GameManager::booster1)
      .op("booster2", &GameManager::booster2)
      .op("booster3", &GameManager::booster3)
      .op("DovraCount", &GameManager::DovraCount)
      .op("showCountDown", &GameManager::showCountDown)
      .op("DovraCount2", &GameManager::DovraCount2)
      .op("showCountDown2", &GameManager::showCountDown2);
}

// The three boosters differ only in the member function passed as `apply`. The button is disabled
// in that step, not here, so without ads or a reward the booster can be asked for again.
void GameManager::requestBooster(void (GameManager::*apply)()) {
  ClickHaptic();
  AdsController* ads = AdsController::Instance(world());
  if (!ads) return;
  // The request's own mark: only a watched video gives the booster.
  auto earned = std::make_shared<bool>(false);
  // The first callback only sets the mark; the second reads it and applies the booster. They share
  // it through the pointer because both may run after this function has returned.
  ads->ShowVideoAds(
      Ref<Component>(this), [earned] { *earned = true; },
      [this, earned, apply] {
        if (*earned) (this->*apply)();
      },
      placements::booster);
}

void GameManager::booster1() { requestBooster(&GameManager::applyGhost); }
void GameManager::booster2() { requestBooster(&GameManager::applyFreeze); }
void GameManager::booster3() { requestBooster(&GameManager::applyLightning); }

// ---- ghost ----

void GameManager::applyGhost() {
  if (PlayerMovement* pm = playerMovement()) {
    pm->EnableGh();
    pm->Blur();
  }
  setUsable(Booster1, false);
  // Actors read this through rivalsSparePlayer(); DovraCount clears it when the ghost time is
  // over.
  isInBoost1 = true;
  startRoutine(DovraCount());
  startRoutine(showCountDown());
}

Routine GameManager::DovraCount() {
  co_await waitSeconds(kGhostSeconds);
  // The player is looked up again after the wait, since the character may have gone or been
  // replaced meanwhile.
  if (PlayerMovement* pm = playerMovement()) {
    pm->DisableGh();
    pm->NotBlur();
  }
  isInBoost1 = false;
  show(Booster1, false);
}

namespace {
// The label counts 9 down to 0, one a second, from the moment of the reward.
Routine countDownOn(Ref<Text> label) {
  // Ten waits in all, the last one after 0 is shown, make the run 10 seconds long. The label is
  // resolved at each step, so losing it midway does no harm.
  int c = 10;
  while (c > 0) {
    c -= 1;
    if (Text* t = label.get()) t->text = std::to_string(c);
    co_await waitSeconds(1);
  }
}
}  // namespace

Routine GameManager::showCountDown() { return countDownOn(countDownTimeBoost1); }
Routine GameManager::showCountDown2() { return countDownOn(countDownTimeBoost2); }

// ---- freeze ----

void GameManager::applyFreeze() {
  setUsable(Booster2, false);
  const Quat turn = transform().rotation();
  // `movement` is generic because enemies and monsters have separate classes with the same member
  // names. Each change to the actor's lock, body and animator is undone by DovraCount2, which
  // finds the actor through `targets`.
  auto freeze = [&](GameObject& actor, bool& locked, auto& movement) {
    locked = true;
    movement.stopallC();
    setKinematic(actor, true);
    setAnimatorSpeed(actor, 0);
    showEffect(world(), "ObjectPoolIcePrison", actor, turn);
    targets.emplace_back(actor);
  };
  for (GameObject* g : world().findAllWithTag(tags::enemy))
    if (EnemyMovement* em = g->getComponent<EnemyMovement>(); em && !em->isThisObjectDie)
      freeze(*g, em->lockedmove, *em);
  for (GameObject* g : world().findAllWithTag(tags::monster))
    if (MonsterMovement* mm = g->getComponent<MonsterMovement>(); mm && !mm->isThisObjectDie)
      freeze(*g, mm->lockedmove, *mm);
  startRoutine(DovraCount2());
}

Routine GameManager::DovraCount2() {
  co_await waitSeconds(kFreezeSeconds);
  for (const ObjectRef& r : targets) {
    GameObject* g = r.get();
    // An actor may have been destroyed while frozen; its entry is passed over.
    if (!g) continue;
    bool died = false;
    // The tag is checked again at release: an entry that no longer matches either kind is skipped
    // whole.
    if (EnemyMovement* em = g->compareTag(tags::enemy) ? g->getComponent<EnemyMovement>() : nullptr) {
      em->lockedmove = false;
      died = em->isThisObjectDie;
    } else if (MonsterMovement* mm = g->compareTag(tags::monster) ? g->getComponent<MonsterMovement>() : nullptr) {
      mm->lockedmove = false;
      died = mm->isThisObjectDie;
    } else {
      continue;
    }
    // A body that died frozen has its colliders off: falling again it would drop through the floor.
    if (!died) setKinematic(*g, false);
    // Runs for the dead too, unlike the kinematic switch, so their animators move again.
    setAnimatorSpeed(*g, 1);
  }
  co_await waitSeconds(kFreezeListKept);
  targets.clear();
}

// ---- lightning ----

void GameManager::applyLightning() {
  startRoutine(Ghost3s());
  startRoutine(StartingIn3());
  setUsable(Booster3, false);
  const Quat turn = transform().rotation();
  GameObject* player = PlayerObject.get();
  // Growth is added to the scale, not multiplied: two enemies and one monster add 2 + 2 + 1 = 5 on
  // each axis. Without a player it does nothing.
  auto grow = [player](float by) {
    if (player) player->transform().setLocalScale(player->transform().localScale() + Vec3{by, by, by});
  };
  for (GameObject* g : world().findAllWithTag(tags::enemy)) {
    EnemyMovement* em = g->getComponent<EnemyMovement>();
    if (!em || em->isThisObjectDie) continue;
    // Each living enemy is struck with a chance of one in three, drawn separately, so a run may
    // strike none.
    if (world().random().intInclusive(1, 3) != 2) continue;
    showEffect(world(), "ObjecPoolLightning", *g, turn);
    em->HunterDie();
    em->DieByPlayer();
    grow(2);
  }
  for (GameObject* g : world().findAllWithTag(tags::monster)) {
    MonsterMovement* mm = g->getComponent<MonsterMovement>();
    if (!mm || mm->isThisObjectDie) continue;
    // For monsters the draw decides only whether the effect shows; the kill and the growth follow
    // for every living one.
    if (world().random().intInclusive(1, 3) == 2)
      showEffect(world(), "ObjecPoolLightning", *g, turn);
    mm->DieByPlayer();
    grow(1);
  }
}

}  // namespace bf
