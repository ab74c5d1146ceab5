#include "actors/explosive.h"

#include "actors/prop_hits.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

namespace {
// Taken out of the prop first: destroying the prop must not take its pieces and
// coins with it. They stay where they are, under the prop's own parent.
void keepOutside(GameObject* g, Transform* newParent) {
  if (g) g->transform().setParent(newParent, true);
}
}  // namespace

void Explosive::reflect(ClassBuilder<Explosive>& b) {
  b.field("_explosionRadius", &Explosive::_explosionRadius).field("_explosionForce", &Explosive::_explosionForce);
}

void Explosive::onTriggerEnter(Collider& other) {
  if (exploded_ || !prop_hits::isPlayerWeapon(other.gameObject().tag())) return;
  exploded_ = true;
  Transform* outside = transform().parent();
  const Vec3 centre = transform().position();
  for (const ObjectRef& piece : part) {
    keepOutside(piece.get(), outside);
    if (RigidBody* body = piece ? piece->getComponent<RigidBody>() : nullptr) {
      // A piece held in its stack is let go first, or the blast could not move it.
      body->setKinematic(false);
      body->addExplosionForce(_explosionForce, centre, _explosionRadius, 1, ForceMode::Force);
    }
  }
  keepOutside(CoinShow.get(), outside);
  if (CoinShow) CoinShow->setActive(true);
  world().destroy(gameObject());
}

}  // namespace bf
