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
#include "host/object_storage.h"
#include "host/routine_scheduler.h"
#include "host/world_internals.h"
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
  // What freed objects and components leave for the next ones.
  ObjectStorage storage;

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
  const Template* building = nullptr;  // the template whose copy is being built
  std::uint64_t nextObjectOrder = 1;
  std::uint64_t nextComponentOrder = 1;

  std::vector<GameObject*> destroyedObjects;       // roots of destroyed subtrees
  std::vector<Component*> destroyedComponents;     // destroyed on their own
  // The cleanup step's own lists, kept so that a frame's cleanup allocates nothing.
  std::vector<GameObject*> tearingObjects;
  std::vector<Component*> tearingComponents;
  std::vector<GameObject*> ownersOfLoneComponents;
  std::vector<std::unique_ptr<GameObject>> freedObjects;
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
  // The scene loader's speed: a background load is ready this many seconds of
  // real time after it was asked for (0: at the end of that frame), so a slow
  // device can be played out (host/scene_load_delay.h).
  double sceneLoadDelay = 0;
  double pendingAsyncAskedAt = 0;  // real time
  double pendingAsyncDelay = 0;    // the delay when it was asked for
  std::string activeScene;
  int sceneLoads = 0;

  bool background = false;
  bool inFrame = false;
  FrameStep step = FrameStep::Input;

  std::vector<std::string> contentErrors;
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
