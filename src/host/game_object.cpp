/*
 * Implements the object tree: transforms with cached world values, objects with active state, and
 * components that reach the world's routine and delayed-call services. A transform keeps its local
 * values as the truth and its world values behind a stale flag; reads refresh up the parent chain,
 * while staleness spreads down to children. Parent and child links live on the objects, so
 * transforms reach each other through their owners. Attaching a component registers it with the
 * world before it can be awoken.
 */
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "host/world_impl.h"
#include "platform/math.h"

namespace bf {

void handleFault() {
  std::fprintf(stderr, "fatal: a destroyed object or component was used through a handle\n");
  std::abort();
}

// ---- Transform ----

void Transform::markStale() {
  // A clean transform has clean ancestors, because refresh cleans the parent first. A stale child
  // therefore already has a stale subtree, and the walk can stop there.
  stale_ = true;
  for (GameObject* c : owner_->children_)
    if (!c->transform_.stale_) c->transform_.markStale();
}

void Transform::refresh() const {
  if (!stale_) return;
  // Scale applies first, then rotation, then translation: unrotated, with scale 2 and position (5,
  // 0, 0), local point (1, 0, 0) lands at (7, 0, 0).
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1), localScale_);
  Quat r = localRotation_;
  if (Transform* p = parent()) {
    p->refresh();
    m = p->worldMatrix_ * m;
    r = p->worldRotation_ * r;
  }
  worldMatrix_ = m;
  worldRotation_ = r;
  stale_ = false;
}

glm::mat4 Transform::localToWorldMatrix() const {
  refresh();
  return worldMatrix_;
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * glm::vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1));
}

Vec3 Transform::position() const {
  if (!parent()) return localPosition_;
  refresh();
  return Vec3(worldMatrix_[3]);
}

void Transform::setPosition(Vec3 world) {
  Transform* p = parent();
  // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local (2,
  // 0, 0).
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
  moved();
}

Quat Transform::rotation() const {
  if (!parent()) return localRotation_;
  refresh();
  return worldRotation_;
}

void Transform::setRotation(Quat q) {
  Transform* p = parent();
  // Multiplying by the parent's inverse on the left cancels the parent's rotation, which refresh
  // puts back on the same side.
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
  moved();
}

// Multiplies scales axis by axis up the chain and ignores rotations, so it is only approximate for
// a rotated child of an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
  setRotation(math::lookRotation(worldPoint - position(), worldUp, rotation()));
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent_;
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::child(int index) const {
  const auto& ch = owner_->children_;
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return &ch[static_cast<std::size_t>(index)]->transform();
}

Transform* Transform::find(std::string_view childName) const {
  for (GameObject* c : owner_->children_)
    if (c->name() == childName) return &c->transform();
  return nullptr;
}

// A transform counts as its own child here, which makes setParent also refuse to put an object
// under itself.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
  GameObject& self = *owner_;
  if (self.destroyed_) return;
  if (newParent && newParent->isChildOf(*this)) {
    self.world().contentError("cannot put '" + self.name() + "' under its own descendant '" +
                              newParent->gameObject().name() + "'");
    return;
  }
  // World values must be read before the link changes; afterwards they would be computed through
  // the new parent.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  WorldInternals::setParentRaw(self, newParent ? &newParent->gameObject() : nullptr);
  if (keepWorld) {
    setPosition(pos);
    setRotation(rot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
    // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. A zero parent
    // axis cannot be divided out, so the old world scale is stored as it is.
    localScale_ = Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z);
    moved();
  }
  // The old and new parents may differ in activity, so the state is worked out again whether or
  // not keepWorld is set.
  bool hier = self.activeSelf_ && (!self.parent_ || self.parent_->activeInHierarchy_);
  WorldInternals::propagateActive(self, hier);
}

// ---- GameObject ----

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

const SlotTable& GameObject::handleTable() const { return world_->impl().objectSlots; }

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  if (!destroyed_) WorldInternals::tagChanged(*this, old);
}

void GameObject::setActive(bool on) {
  if (destroyed_ || activeSelf_ == on) return;
  activeSelf_ = on;
  // Switching on under an inactive parent records activeSelf_ but leaves the object inactive in
  // the hierarchy.
  bool hier = on && (!parent_ || parent_->activeInHierarchy_);
  WorldInternals::propagateActive(*this, hier);
}

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> out;
  for (const auto& c : components_)
    if (!c->isDestroyed()) out.push_back(c.get());
  return out;
}

void GameObject::attachComponent(std::unique_ptr<Component> owned, const ClassInfo& info,
                                 const ComponentTraits& traits) {
  assert(!destroyed_ && "a component was added to a destroyed object");
  World::Impl& w = world_->impl();
  Component* c = owned.get();
  WorldInternals::setup(*c, *world_, *this, info, w.componentSlots.insert(c), w.nextComponentOrder++);
  WorldInternals::setTriggerReceiver(*c, traits.triggers, traits.triggers2D);
  components_.push_back(std::move(owned));
  w.components.push_back(c);
  if (traits.updates) w.updaters.push_back(c);
  if (traits.lateUpdates) w.lateUpdaters.push_back(c);
  w.notStarted.push_back(c);
  w.startScanNeeded = true;
  // During a build, awakening is put off through a list. Otherwise it comes last, so code it runs
  // finds the component fully registered. On an inactive object nothing is awoken here.
  if (w.buildDepth > 0) {
    w.awaitingAwake.push_back(c);
  } else if (activeInHierarchy_) {
    WorldInternals::awaken(*c);
  }
}

// ---- Component ----

const SlotTable& Component::handleTable() const { return world_->impl().componentSlots; }

const Time& Component::time() const { return world_->time(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  if (on) world_->impl().startScanNeeded = true;
  // Before awakening, or in an inactive hierarchy, only the flag changes and no callback runs.
  if (!awoken_ || !object_->activeInHierarchy()) return;
  if (on && !enableNotified_) {
    // Set before the callback, so an onEnable that disables its own component still gets one
    // matching onDisable.
    enableNotified_ = true;
    onEnable();
  } else if (!on && enableNotified_) {
    enableNotified_ = false;
    onDisable();
  }
}

RoutineId Component::startRoutine(Routine r) {
  if (!r.valid()) return {};
  // Only the object's activity counts: a disabled component can still start a routine.
  if (destroyed_ || !object_->activeInHierarchy()) {
    // As on the phone framework: a routine cannot start on an inactive object.
    world_->log().warn("routine not started: object '" + object_->name() + "' is inactive");
    return {};
  }
  return world_->impl().routines.start(*this, std::move(r));
}

void Component::stopRoutine(RoutineId id) { world_->impl().routines.stop(id); }

void Component::stopAllRoutines() { world_->impl().routines.stopAll(*this); }

namespace {
std::string describe(const Component& c) {
  return "component " + c.classInfo().name + " of object '" + c.gameObject().name() + "'";
}
}  // namespace

void Component::invoke(std::string_view operation, double delaySeconds) {
  if (destroyed_) return;
  // The name is looked up now, so an unknown one is reported at this call, not when the delay
  // ends.
  const OperationInfo* op = class_->findOperation(operation);
  if (!op) {
    world_->contentError("unknown operation '" + std::string(operation) + "' for a delayed call on " + describe(*this));
    return;
  }
  world_->impl().delayed.schedule(*this, *op, delaySeconds);
}

void Component::cancelInvoke(std::string_view operation) { world_->impl().delayed.cancel(*this, operation); }

void Component::cancelInvoke() { world_->impl().delayed.cancelAll(*this); }

bool Component::isInvoking(std::string_view operation) const {
  return world_->impl().delayed.pending(*this, operation);
}

bool Component::call(std::string_view operation, const OpArg& arg) {
  const OperationInfo* op = class_->findOperation(operation);
  if (!op) {
    world_->contentError("unknown operation '" + std::string(operation) + "' on " + describe(*this));
    return false;
  }
  // An operation without a parameter accepts whatever is passed; an Int one refuses text.
  bool argOk = (op->arg == ArgKind::None) || (op->arg == ArgKind::Int && std::holds_alternative<int>(arg)) ||
               (op->arg == ArgKind::Text && std::holds_alternative<std::string>(arg));
  if (!argOk) {
    world_->contentError("operation '" + std::string(operation) + "' on " + describe(*this) +
                         " called with the wrong kind of argument");
    return false;
  }
  op->call(*this, arg);
  return true;
}

}  // namespace bf
