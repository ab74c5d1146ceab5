// Object lifecycle: activation, awake, destruction and teardown.
#include <algorithm>
#include <cassert>

#include "host/world_impl.h"

namespace bf {

// Runs awake once in a component's life, then onEnable if it may run now. The state is tested
// again after awake, which may have destroyed, disabled or deactivated the component. Each flag is
// set before its callback, so a nested call does not repeat it.
void WorldInternals::awaken(Component& c) {
  if (c.destroyed_) return;
  c.world_->impl().startScanNeeded = true;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  if (!c.destroyed_ && c.enabled_ && c.object_->activeInHierarchy_ && !c.enableNotified_) {
    c.enableNotified_ = true;
    c.onEnable();
  }
}

void WorldInternals::propagateActive(GameObject& g, bool active) {
  if (g.destroyed_ || g.activeInHierarchy_ == active) return;
  g.activeInHierarchy_ = active;
  World::Impl& w = g.world_->impl();
  // Index loops: a callback may add components or children as we go.
  for (std::size_t i = 0; i < g.components_.size(); ++i) {
    Component& c = *g.components_[i];
    if (c.destroyed_) continue;
    if (active) {
      // While a template or scene is being built nothing wakes here; buildHeld does it once the
      // whole build exists.
      if (w.buildDepth == 0) awaken(c);
    } else {
      if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
      }
      w.routines.stopAll(c);
    }
  }
  for (std::size_t i = 0; i < g.children_.size(); ++i) {
    GameObject& ch = *g.children_[i];
    // A callback above may have switched g off again, so the children get its present state and
    // not just the one asked for. A child switched off itself is skipped, since it was inactive
    // already.
    if (ch.activeSelf_) propagateActive(ch, active && g.activeInHierarchy_);
  }
}

// Routines and delayed calls stop at once, but onDisable and onDestroy wait for tearDown.
void WorldInternals::markDestroyed(Component& c) {
  if (c.destroyed_) return;
  World::Impl& w = c.world_->impl();
  c.destroyed_ = true;
  w.componentSlots.release(c.handle_);
  w.routines.stopAll(c);
  w.delayed.cancelAll(c);
  w.anythingDestroyed = true;
}

// Marks everything below as well, yet leaves the component and children lists linked, because
// tearDown walks them later.
void WorldInternals::markDestroyed(GameObject& g) {
  if (g.destroyed_) return;
  World::Impl& w = g.world_->impl();
  g.destroyed_ = true;
  w.objectSlots.release(g.handle_);
  if (g.tag_ != "Untagged") {
    auto it = w.tagIndex.find(g.tag_);
    if (it != w.tagIndex.end()) std::erase(it->second, &g);
  }
  for (auto& c : g.components_) markDestroyed(*c);
  for (GameObject* ch : g.children_) markDestroyed(*ch);
  w.anythingDestroyed = true;
}

// Each callback runs only if its counterpart did, so a component that never woke gets neither.
// Clearing the flags makes a second teardown of the same component do nothing.
void WorldInternals::tearDown(Component& c) {
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    c.onDisable();
  }
  if (c.awoken_) {
    c.awoken_ = false;
    c.onDestroy();
  }
}

void WorldInternals::tearDown(GameObject& g) {
  for (std::size_t i = 0; i < g.components_.size(); ++i) tearDown(*g.components_[i]);
  for (std::size_t i = 0; i < g.children_.size(); ++i) tearDown(*g.children_[i]);
}

// g.tag_ already holds the new tag here. The insert keeps the list in creation order: order 7
// entering 2, 5, 9 lands before 9.
void WorldInternals::tagChanged(GameObject& g, const std::string& oldTag) {
  World::Impl& w = g.world_->impl();
  if (oldTag != "Untagged") {
    auto it = w.tagIndex.find(oldTag);
    if (it != w.tagIndex.end()) std::erase(it->second, &g);
  }
  if (g.tag_ == "Untagged") return;
  auto& list = w.tagIndex[g.tag_];
  auto pos = std::lower_bound(list.begin(), list.end(), g.creationOrder_,
                              [](const GameObject* a, std::uint64_t order) { return a->creationOrder_ < order; });
  list.insert(pos, &g);
}

// Changes only the links and the pose state; active flags are left to the caller. A null parent
// detaches the child.
void WorldInternals::setParentRaw(GameObject& child, GameObject* parent) {
  if (child.parent_) std::erase(child.parent_->children_, &child);
  child.parent_ = parent;
  if (parent) parent->children_.push_back(&child);
  ++child.transform_.changes_;
  child.transform_.markStale();  // its world pose now hangs off another parent
}

void WorldInternals::retire(GameObject& g) {
  assert(g.destroyed_ && g.components_.empty() && "only a freed object is kept");
  g.parent_ = nullptr;
  g.children_.clear();
}

void WorldInternals::renew(GameObject& g, std::string_view name) {
  g.name_.assign(name);
  g.tag_.assign("Untagged");
  // The change count goes on from the last life: a record of where a pose was
  // taken from never mistakes the new object for the old one.
  const std::uint32_t changes = g.transform_.changes_;
  g.transform_ = Transform(g);
  g.transform_.changes_ = changes + 1;
  g.parent_ = nullptr;
  g.children_.clear();
  g.handle_ = {};
  g.creationOrder_ = 0;
  g.activeSelf_ = true;
  g.activeInHierarchy_ = true;
  g.destroyed_ = false;
  g.keepAcrossLoads_ = false;
  g.madeBy_ = nullptr;
}

}  // namespace bf
