// The frame loop: one frame is thirteen steps in a fixed order (see FrameStep).
//
// The lists it walks (components, updaters, not-started) are in creation order
// and are walked by index, so callbacks may create components as it goes; new
// ones wait for their start. Destroyed components are skipped where they lie
// and removed in the cleanup step, the only place anything is freed.
#include <algorithm>
#include <cassert>

#include "host/world_impl.h"

namespace bf {

namespace {

void runHooks(World::Impl& w, FrameStep s) {
  auto& hooks = w.hooks[static_cast<std::size_t>(s)];
  for (std::size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

void startStep(World::Impl& w) {
  if (!w.startScanNeeded) return;
  w.startScanNeeded = false;  // a start below that wakes others sets it again
  // Components created by a start in this step start in this step too.
  for (std::size_t i = 0; i < w.notStarted.size(); ++i) {
    Component* c = w.notStarted[i];
    if (!WorldInternals::readyToStart(*c)) continue;
    WorldInternals::markStarted(*c);
    c->start();
  }
  std::erase_if(w.notStarted, [](Component* c) { return c->isDestroyed() || WorldInternals::started(*c); });
}

void updateStep(World::Impl& w) {
  // Components added during this step have not started, so they wait.
  const std::size_t n = w.updaters.size();
  Component* const* list = w.updaters.data();
  for (std::size_t i = 0; i < n; ++i) {
    list = w.updaters.data();  // may have moved if an update created components
    Component* c = list[i];
    if (WorldInternals::updatable(*c)) c->update();
  }
}

void lateUpdateStep(World::Impl& w) {
  const std::size_t n = w.lateUpdaters.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = w.lateUpdaters[i];
    if (WorldInternals::updatable(*c)) c->lateUpdate();
  }
}

void freeDestroyed(World::Impl& w) {
  // onDisable / onDestroy may destroy more: repeat until quiet. The lists are
  // swapped, not moved, so that they keep their capacity from frame to frame.
  auto& objects = w.tearingObjects;
  auto& comps = w.tearingComponents;
  auto& owners = w.ownersOfLoneComponents;
  while (!w.destroyedObjects.empty() || !w.destroyedComponents.empty()) {
    objects.swap(w.destroyedObjects);
    comps.swap(w.destroyedComponents);
    for (GameObject* g : objects) WorldInternals::tearDown(*g);
    for (Component* c : comps) {
      WorldInternals::tearDown(*c);
      owners.push_back(&c->gameObject());
    }
    objects.clear();
    comps.clear();
  }
  if (!w.anythingDestroyed) return;
  w.anythingDestroyed = false;
  auto dead = [](Component* c) { return c->isDestroyed(); };
  std::erase_if(w.components, dead);
  std::erase_if(w.updaters, dead);
  std::erase_if(w.lateUpdaters, dead);
  std::erase_if(w.notStarted, dead);
  std::erase_if(w.awaitingAwake, dead);
  // A component destroyed on its own leaves its (live) object's list here.
  for (GameObject* o : owners) {
    if (o->isDestroyed()) continue;
    auto& list = WorldInternals::componentList(*o);
    for (auto& c : list)
      if (c->isDestroyed()) w.storage.endComponent(c);
    std::erase(list, nullptr);
  }
  owners.clear();
  // Freed objects are kept for the next ones, in creation order.
  for (auto& o : w.objects)
    if (o->isDestroyed()) w.freedObjects.push_back(std::move(o));
  std::erase(w.objects, nullptr);
  w.storage.keepObjects(w.freedObjects);
}

}  // namespace

void World::addFrameHook(FrameStep step, std::function<void()> hook) {
  impl_->hooks[static_cast<std::size_t>(step)].push_back(std::move(hook));
}

FrameStep World::currentStep() const { return impl_->step; }
bool World::inFrame() const { return impl_->inFrame; }

void World::setTimeScale(double scale) { time_.timeScale = std::max(0.0, scale); }

bool World::inBackground() const { return impl_->background; }

void World::setInBackground(bool background) {
  Impl& w = *impl_;
  if (w.background == background) return;
  w.background = background;
  for (std::size_t i = 0; i < w.components.size(); ++i) {
    Component* c = w.components[i];
    if (!c->isDestroyed() && WorldInternals::awoken(*c) && c->gameObject().activeInHierarchy())
      c->onApplicationPause(background);
  }
}

void World::runFrame() { runFrame(impl_->config.fixedFrameTime); }

void World::runFrames(int n) {
  for (int i = 0; i < n; ++i) runFrame();
}

void World::runFor(double realSeconds) {
  const double end = time_.realTime + realSeconds;
  // Slack: fixed frames of 1/60 s do not sum exactly to a whole second.
  while (time_.realTime + 1e-9 < end) runFrame();
}

void World::runFrame(double realSeconds) {
  Impl& w = *impl_;
  assert(!w.inFrame && "runFrame called from inside a frame");
  realSeconds = std::clamp(realSeconds, 0.0, w.config.maxFrameTime);
  w.inFrame = true;
  struct Done {
    Impl& w;
    ~Done() { w.inFrame = false; }
  } done{w};

  ++time_.frameCount;
  time_.unscaledDeltaTime = realSeconds;
  time_.realTime += realSeconds;

  auto step = [&](FrameStep s) {
    w.step = s;
    return !w.background;  // in the background only input, services and cleanup run
  };

  step(FrameStep::Input);
  runHooks(w, FrameStep::Input);
  // The game clock moves after the input step, so a pause button, a time scale
  // or going to the background decided there already holds for this frame.
  time_.deltaTime = w.background ? 0.0 : realSeconds * time_.timeScale;
  time_.gameTime += time_.deltaTime;
  if (step(FrameStep::Start)) startStep(w);
  if (step(FrameStep::Update)) updateStep(w);
  if (step(FrameStep::Animation)) runHooks(w, FrameStep::Animation);
  if (step(FrameStep::LateUpdate)) lateUpdateStep(w);
  if (step(FrameStep::Physics)) runHooks(w, FrameStep::Physics);
  if (step(FrameStep::DelayedCalls)) {
    w.delayed.runDue();
    runHooks(w, FrameStep::DelayedCalls);
  }
  if (step(FrameStep::Routines)) {
    w.routines.runDue();
    runHooks(w, FrameStep::Routines);
  }
  if (step(FrameStep::Tweens)) runHooks(w, FrameStep::Tweens);
  step(FrameStep::Services);
  runHooks(w, FrameStep::Services);
  if (step(FrameStep::Camera)) runHooks(w, FrameStep::Camera);
  if (step(FrameStep::EndOfFrame)) {
    w.routines.runEndOfFrame();
    runHooks(w, FrameStep::EndOfFrame);
  }
  step(FrameStep::Cleanup);
  freeDestroyed(w);
  runHooks(w, FrameStep::Cleanup);
  processSceneLoad();
}

void World::processSceneLoad() {
  Impl& w = *impl_;
  std::string scene;
  if (w.pendingScene) {
    scene = *w.pendingScene;
    w.pendingScene.reset();
    if (w.pendingAsync) w.pendingAsync->isDone = true;
    w.pendingAsync.reset();
  } else if (w.pendingAsync) {
    if (const double loading = time_.realTime - w.pendingAsyncAskedAt; loading + 1e-9 < w.pendingAsyncDelay) {
      w.pendingAsync->progress = static_cast<float>(0.9 * loading / w.pendingAsyncDelay);
      return;  // still loading, allowed or not
    }
    if (!w.pendingAsync->allowSceneActivation) {
      w.pendingAsync->progress = 0.9f;  // loaded, held before activation
      return;
    }
    scene = w.pendingAsync->scene;
  } else {
    return;
  }
  // Everything not kept across loads goes, as one destroy; then the scene is built.
  for (std::size_t i = 0; i < w.objects.size(); ++i) {
    GameObject& o = *w.objects[i];
    if (!o.isDestroyed() && !o.parent() && !WorldInternals::keptAcrossLoads(o)) destroy(o);
  }
  freeDestroyed(w);
  auto build = w.scenes.find(scene);
  buildHeld(w, [&] { build->second(*this); });
  w.activeScene = scene;
  ++w.sceneLoads;
  if (w.pendingAsync && w.pendingAsync->scene == scene) {
    w.pendingAsync->progress = 1;
    w.pendingAsync->isDone = true;
    w.pendingAsync.reset();
  }
}

}  // namespace bf
