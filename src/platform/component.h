#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle: `awake` and `onEnable` run when the component is created on an
// active object (after the template or scene that creates it is fully built), or
// when its object first becomes active; `start` runs in the start step of the
// first frame in which it is enabled on an active object; then `update` and
// `lateUpdate` every frame while enabled and active. Disabling a component
// stops its updates, not its routines or delayed calls. Deactivating the object
// ends its routines; destroying it ends routines and delayed calls, and
// `onDestroy` runs at the end of the frame.
#include <cstdint>
#include <string_view>

#include "platform/handle.h"
#include "platform/host_access.h"
#include "platform/reflection.h"
#include "platform/routine.h"
#include "platform/time.h"

namespace bf {

class GameObject;
class Transform;
class World;
class Collider;
class Collider2D;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const { return *world_; }
  const Time& time() const;
  const ClassInfo& classInfo() const { return *class_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  // Whether the class overrides onTriggerEnter / onTriggerEnter2D: contact
  // delivery skips the components that would do nothing with a contact.
  bool receivesTriggers() const { return receivesTriggers_; }
  bool receivesTriggers2D() const { return receivesTriggers2D_; }
  std::uint64_t creationOrder() const { return creationOrder_; }

  template <class T>
  T* getComponent() const;

  // Lifecycle, overridden as needed.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // Routines: runs `r` at once up to its first wait.
  RoutineId startRoutine(Routine r);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Delayed calls by operation name, on the game clock. A delay of 0 runs next frame.
  void invoke(std::string_view operation, double delaySeconds);
  void cancelInvoke(std::string_view operation);
  void cancelInvoke();
  bool isInvoking(std::string_view operation) const;

  // Calls an operation of this component's class by name; a routine is started.
  // An unknown name is a content error. Returns false when the name is unknown.
  bool call(std::string_view operation, const OpArg& arg = {});

 private:
  friend class detail::WorldInternals;
  friend class GameObject;
  template <class T>
  friend class Ref;

  const SlotTable& handleTable() const;
  SlotTable::Id handleId() const { return handle_; }

  World* world_ = nullptr;
  GameObject* object_ = nullptr;
  const ClassInfo* class_ = nullptr;
  SlotTable::Id handle_{};
  std::uint64_t creationOrder_ = 0;
  std::uint32_t liveRoutines_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool enableNotified_ = false;  // onEnable ran without a matching onDisable
  bool receivesTriggers_ = false;
  bool receivesTriggers2D_ = false;
};

}  // namespace bf

namespace bf {
template <class T>
void ClassBuilder<T>::startOn(Component& c, Routine r) {
  c.startRoutine(std::move(r));
}
}  // namespace bf
