#pragma once
// The inside of a World, seen only by the host.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/delayed_calls.h"
#include "host/routine_scheduler.h"
#include "platform/calendar.h"
#include "platform/frame_pool.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace bf {

struct World::Impl {
  explicit Impl(World& w, WorldConfig c)
      : config(std::move(c)), routines(w.time_), delayed(w.time_) {}

  // Declared first so that it outlives every coroutine frame.
  FramePool framePool;
  WorldConfig config;

  std::unique_ptr<Log> log;
  std::unique_ptr<PrefStore> prefs;
  std::unique_ptr<Calendar> calendar;

  SlotTable objectSlots;
  SlotTable componentSlots;
  std::vector<std::unique_ptr<GameObject>> objects;  // creation order
  std::vector<Component*> components;                // creation order
  std::vector<Component*> updaters;                  // classes with an update
  std::vector<Component*> lateUpdaters;              // classes with a lateUpdate
  std::vector<Component*> notStarted;
  // Something may have become ready to start since the last start step (a
  // component woke or was enabled): most of notStarted sleeps on inactive
  // objects, and scanning it every frame would cost more than the frame's updates.
  bool startScanNeeded = true;
  std::vector<Component*> awaitingAwake;  // created while a template or scene is built
  int buildDepth = 0;
  std::uint64_t nextObjectOrder = 1;
  std::uint64_t nextComponentOrder = 1;

  std::vector<GameObject*> destroyedObjects;       // roots of destroyed subtrees
  std::vector<Component*> destroyedComponents;     // destroyed on their own
  bool anythingDestroyed = false;

  // Looked up by string_view without building a string: tag queries run every frame.
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagIndex;

  std::unordered_map<TypeId, std::unique_ptr<ClassInfo>> classes;
  std::map<std::string, const ClassInfo*, std::less<>> classesByName;
  std::unordered_map<TypeId, std::shared_ptr<void>> shared;
  std::unordered_map<TypeId, std::shared_ptr<void>> services;
  std::map<std::string, Template, std::less<>> templates;
  std::map<std::string, std::function<void(World&)>, std::less<>> scenes;

  RoutineScheduler routines;
  DelayedCalls delayed;

  std::array<std::vector<std::function<void()>>, kFrameStepCount + 1> hooks;

  std::optional<std::string> pendingScene;
  std::shared_ptr<SceneLoad> pendingAsync;
  // A slow device (scripts): a background load is ready no sooner than this
  // many seconds of real time after it was asked for.
  double sceneLoadDelay = 0;
  double asyncAskedAt = 0, asyncReadyAt = 0;
  std::string activeScene;
  int sceneLoads = 0;

  bool background = false;
  bool inFrame = false;
  FrameStep step = FrameStep::Input;

  std::vector<std::string> contentErrors;
};

// The host's access to private parts of objects and components.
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
  static std::vector<std::unique_ptr<Component>>& componentList(GameObject& g) { return g.components_; }
  static void setParentRaw(GameObject& child, GameObject* parent);
};

// Runs a build (a template copy, a scene) with awake held back until the whole
// thing exists, so that components see the fields and children the builder gives.
template <class F>
void buildHeld(World::Impl& w, F&& build) {
  ++w.buildDepth;
  try {
    build();
  } catch (...) {
    --w.buildDepth;
    throw;
  }
  if (--w.buildDepth > 0) return;
  for (std::size_t i = 0; i < w.awaitingAwake.size(); ++i) {
    Component* c = w.awaitingAwake[i];
    if (!c->isDestroyed() && c->gameObject().activeInHierarchy()) WorldInternals::awaken(*c);
  }
  w.awaitingAwake.clear();
}

}  // namespace bf
