/*
 * Builds sphere and box objects whose trigger contacts land as strings in a Trace the test owns.
 * Both helpers attach a listener, so one contact between two such objects leaves two entries,
 * "Sight<Target" and "Target<Sight".
 */
#pragma once
// Small scenes for the physics tests: objects with colliders, and a component
// that writes down every trigger contact its object hears.
#include <string>

#include "platform/physics.h"
#include "support/test_world.h"

namespace bf::test {

class ContactTrace final : public Component {
 public:
  static constexpr const char* kClassName = "ContactTrace";
  explicit ContactTrace(Trace& t) : trace_(&t) {}
  void onTriggerEnter(Collider& other) override {
    trace_->push_back(gameObject().name() + "<" + other.gameObject().name());
  }
  void onTriggerEnter2D(Collider2D& other) override {
    // The doubled sign tells a 2D contact from a 3D one in the same trace.
    trace_->push_back(gameObject().name() + "<<" + other.gameObject().name());
  }

 private:
  // Borrowed, so the Trace must outlive any frame that can still report a contact.
  Trace* trace_;
};

inline GameObject& makeSphere(World& w, Trace& t, const std::string& name, Vec3 pos, float radius,
                              bool trigger, GameObject* parent = nullptr) {
  GameObject& g = w.createObject(name, parent);
  g.transform().setPosition(pos);
  g.addComponent<SphereCollider>(radius).setTrigger(trigger);
  g.addComponent<ContactTrace>(t);
  return g;
}

// The size is the full edge length: 10000 along x reaches 5000 either side of pos.
inline GameObject& makeBox(World& w, Trace& t, const std::string& name, Vec3 pos, Vec3 size, bool trigger,
                           GameObject* parent = nullptr) {
  GameObject& g = w.createObject(name, parent);
  g.transform().setPosition(pos);
  g.addComponent<BoxCollider>(size).setTrigger(trigger);
  g.addComponent<ContactTrace>(t);
  return g;
}

}  // namespace bf::test
