#include "host/physics/scripted_contact.h"

#include <vector>

#include "host/physics/physics_system.h"
#include "host/world_impl.h"

namespace bf {

namespace {

// The contacts waiting for the next step of one world.
class ScriptedContacts {
 public:
  static ScriptedContacts& of(World& world) {
    if (auto* s = world.service<ScriptedContacts>()) return *s;
    auto owned = std::make_unique<ScriptedContacts>();
    ScriptedContacts* s = owned.get();
    world.setService<ScriptedContacts>(std::move(owned));
    // Added after the physics system's own hook: its contacts come first.
    PhysicsSystem::of(world);
    world.addFrameHook(FrameStep::Physics, [s, &world] { s->deliver(world); });
    return *s;
  }

  void add(Collider& a, Collider& b) {
    if (b.creationOrder() < a.creationOrder()) pending_.push_back({Ref<Collider>(b), Ref<Collider>(a)});
    else pending_.push_back({Ref<Collider>(a), Ref<Collider>(b)});
  }

 private:
  struct Pair {
    Ref<Collider> a, b;  // a created first
  };

  static bool takesPart(const Ref<Collider>& c) {
    const Collider* p = c.get();
    return p && p->isActiveAndEnabled();
  }

  // As the physics system tells a pair: each side's components that hear
  // contacts, both sides checked again after every callback.
  static void tell(const Ref<Collider>& self, const Ref<Collider>& other, const Ref<Collider>& a,
                   const Ref<Collider>& b) {
    if (!takesPart(a) || !takesPart(b)) return;
    auto& list = WorldInternals::componentList(self->gameObject());
    for (std::size_t i = 0; i < list.size(); ++i) {
      Component& c = *list[i];
      if (!c.receivesTriggers() || c.isDestroyed()) continue;
      if (!takesPart(a) || !takesPart(b)) return;
      c.onTriggerEnter(*other.get());
    }
  }

  void deliver(World& world) {
    // A step of no time moves nothing and starts no overlap: wait for one that runs.
    if (pending_.empty() || world.time().deltaTime <= 0) return;
    std::vector<Pair> now;
    now.swap(pending_);
    for (const Pair& p : now) {
      tell(p.a, p.b, p.a, p.b);
      tell(p.b, p.a, p.a, p.b);
    }
  }

  std::vector<Pair> pending_;
};

}  // namespace

void addScriptedContact(World& world, Collider& target, Collider& other) {
  ScriptedContacts::of(world).add(target, other);
}

}  // namespace bf
