#pragma once
// Scene objects: a name, a tag, an active flag, a transform and components.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/host_access.h"

namespace bf {

class World;
class GameObject;
struct Template;

using Vec3 = glm::vec3;
using Quat = glm::quat;

// Position, rotation and scale relative to the parent; world values derived.
// Rotations are quaternions; forward is +Z, up is +Y.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    moved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q;
    moved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    moved();
  }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 lossyScale() const;  // product of the scales up the hierarchy

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  // Turns forward toward a point; keeps the rotation when the point is here.
  void lookAt(Vec3 worldPoint, Vec3 worldUp = {0, 1, 0});

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  glm::mat4 localToWorldMatrix() const;

  Transform* parent() const;
  // Re-parents; with keepWorld the world position and rotation stay as they were.
  void setParent(Transform* parent, bool keepWorld = true);
  int childCount() const;
  Transform* child(int index) const;
  Transform* find(std::string_view childName) const;  // a direct child by name
  bool isChildOf(const Transform& ancestor) const;

  // Counts the changes of this transform's local pose and parent: with its
  // parents' counts it says whether the world pose can have moved since.
  std::uint32_t changeCount() const { return changes_; }

 private:
  friend class detail::WorldInternals;
  // The world pose is kept until this transform or one above it changes. A
  // stale transform's descendants are all stale too, so marking stops early.
  void moved() {
    ++changes_;
    if (!stale_) markStale();
  }
  void markStale();
  void refresh() const;

  GameObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable glm::mat4 worldMatrix_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool stale_ = true;
  std::uint32_t changes_ = 0;
};

class GameObject {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  bool isDestroyed() const { return destroyed_; }
  std::uint64_t creationOrder() const { return creationOrder_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args);  // defined in world.h
  // The first live component of kind T (or derived from it) on this object.
  template <class T>
  T* getComponent() const;
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponents() const;

  // Every live component, in the order added.
  std::vector<Component*> components() const;

 private:
  friend class Transform;
  friend class detail::WorldInternals;
  template <class T>
  friend class Ref;

  // What the frame loop and contact delivery need to know of a component's class.
  struct ComponentTraits {
    bool updates = false;
    bool lateUpdates = false;
    bool triggers = false;
    bool triggers2D = false;
  };
  void attachComponent(std::unique_ptr<Component> c, const ClassInfo& info, const ComponentTraits& traits);
  const SlotTable& handleTable() const;
  SlotTable::Id handleId() const { return handle_; }

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  SlotTable::Id handle_{};
  std::uint64_t creationOrder_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool keepAcrossLoads_ = false;
  // The template whose copy made it: its storage goes back to that template's copies.
  const Template* madeBy_ = nullptr;
};

// ---- templates ----

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_) {
    if (c->isDestroyed()) continue;
    if constexpr (std::is_final_v<T>) {
      if (c->classInfo().type == typeIdOf<T>()) return static_cast<T*>(c.get());
    } else if (auto* t = dynamic_cast<T*>(c.get())) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->isDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (GameObject* ch : children_)
    if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto walk = [&](const GameObject& g, auto& self) -> void {
    if (!includeInactive && !g.activeInHierarchy_) return;
    for (const auto& c : g.components_)
      if (!c->isDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (GameObject* ch : g.children_) self(*ch, self);
  };
  walk(*this, walk);
  return out;
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

inline Transform& Component::transform() const { return object_->transform(); }

// ---- handles ----

template <class T>
Ref<T>::Ref(T* p) {
  if (p && !p->isDestroyed()) {
    table_ = &p->handleTable();
    id_ = p->handleId();
  }
}

template <class T>
T* Ref<T>::get() const {
  if (!table_) return nullptr;
  void* raw = table_->get(id_);
  if (!raw) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return static_cast<GameObject*>(raw);
  } else {
    return static_cast<T*>(static_cast<Component*>(raw));
  }
}

template <class T>
T* Ref<T>::operator->() const {
  T* p = get();
  if (!p) handleFault();
  return p;
}

}  // namespace bf
