#pragma once
// The host's access to the private parts of objects, transforms, components
// and the world: platform/host_access.h declares it for their friend lines,
// and only the host sees this definition.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/reflection.h"
#include "platform/world.h"

namespace bf {
namespace detail {

class WorldInternals {
 public:
  static void awaken(Component& c);
  static void propagateActive(GameObject& g, bool active);
  static void markDestroyed(GameObject& g);
  static void markDestroyed(Component& c);
  static void tearDown(GameObject& g);
  static void tearDown(Component& c);
  static void tagChanged(GameObject& g, const std::string& oldTag);
  static bool keptAcrossLoads(const GameObject& g) { return g.keepAcrossLoads_; }
  static void keepAcrossLoads(GameObject& g) { g.keepAcrossLoads_ = true; }
  static bool readyToStart(const Component& c) {
    return !c.destroyed_ && !c.started_ && c.awoken_ && c.enabled_ && c.object_->activeInHierarchy_;
  }
  static bool updatable(const Component& c) {
    return c.started_ && c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy_;
  }
  static void markStarted(Component& c) { c.started_ = true; }
  // The routine scheduler's count of a component's running routines.
  static std::uint32_t& liveRoutines(Component& c) { return c.liveRoutines_; }
  static void setTriggerReceiver(Component& c, bool triggers, bool triggers2D) {
    c.receivesTriggers_ = triggers;
    c.receivesTriggers2D_ = triggers2D;
  }
  static bool started(const Component& c) { return c.started_; }
  static bool awoken(const Component& c) { return c.awoken_; }
  static void setup(Component& c, World& w, GameObject& g, const ClassInfo& info, SlotTable::Id h,
                    std::uint64_t order) {
    c.world_ = &w;
    c.object_ = &g;
    c.class_ = &info;
    c.handle_ = h;
    c.creationOrder_ = order;
  }
  static void initObject(GameObject& g, SlotTable::Id h, std::uint64_t order) {
    g.handle_ = h;
    g.creationOrder_ = order;
  }
  static bool isObjectMarked(const GameObject& g) { return g.destroyed_; }
  static const Template* madeBy(const GameObject& g) { return g.madeBy_; }
  static void setMadeBy(GameObject& g, const Template* t) { g.madeBy_ = t; }
  static std::vector<std::unique_ptr<Component>>& componentList(GameObject& g) { return g.components_; }
  static void setParentRaw(GameObject& child, GameObject* parent);
  // A freed object kept for reuse: its components are gone already; it lets go
  // of the objects it pointed at.
  static void retire(GameObject& g);
  // A kept object made fresh, as if just constructed under this name.
  static void renew(GameObject& g, std::string_view name);
};

}  // namespace detail

using detail::WorldInternals;

}  // namespace bf
