/*
 * Gives each part one push on the first update after a request, and puts the parts back at their
 * local origin on disable.
 */
#include "actors/trap_control.h"

#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

namespace {
void push(const ObjectRef& part, Vec3 force) {
  if (RigidBody* body = part ? part->getComponent<RigidBody>() : nullptr) body->addForce(force, ForceMode::Force);
}
}  // namespace

void TrapControl::reflect(ClassBuilder<TrapControl>& b) {
  b.field("throwPower1", &TrapControl::throwPower1)
      .field("throwPower2", &TrapControl::throwPower2)
      .field("anglee", &TrapControl::anglee)
      .op("TrapOut", &TrapControl::TrapOut);
}

void TrapControl::update() {
  if (!throwPending_) return;
  // Cleared before pushing, so one request gives one push instead of a force on every update.
  throwPending_ = false;
  const Vec3 forward = transform().forward();
  // The side parts fly off along the world's x axis whichever way the trap faces.
  const Vec3 worldX{1, 0, 0};
  push(Child1, forward * throwPower1);
  // With forward (0, 0, 1), anglee 0.5 and throwPower2 100, Child2 gets (-50, 0, 100) and Child3
  // (50, 0, 100).
  push(Child2, (forward - anglee * worldX) * throwPower2);
  push(Child3, (forward + anglee * worldX) * throwPower2);
}

void TrapControl::onDisable() {
  throwPending_ = false;
  for (const ObjectRef* part : {&Child1, &Child2, &Child3})
    if (GameObject* g = part->get()) g->transform().setLocalPosition({0, 0, 0});
}

}  // namespace bf
