/*
 * Creates a World's objects, looks up what it holds, notes requests for scenes, and takes
 * everything apart at the end. Nearly all state sits in Impl, and the methods read or change its
 * tables. New objects go through newObject, and template copies are made inside buildHeld, so
 * awake waits for the outermost build to finish. Destruction has two stages: destroy marks and
 * queues at once, while onDisable and onDestroy come in a later teardown. Unknown names end in
 * contentError, which may throw.
 */
#include "platform/world.h"

#include <algorithm>
#include <cassert>

#include "host/world_impl.h"
#include "host/sqlite_pref_store.h"
#include "host/system_calendar.h"
#include "host/world_log.h"

namespace bf {

// The enum value is the index and slot 0 is an empty name: value 1 gives "input", and anything
// from 14 up gives "?".
std::string_view frameStepName(FrameStep s) {
  static constexpr std::string_view kNames[] = {"",         "input",    "start",   "update",      "animation",
                                                "lateUpdate", "physics", "delayedCalls", "routines", "tweens",
                                                "services", "camera",   "endOfFrame", "cleanup"};
  auto i = static_cast<std::size_t>(s);
  return i < std::size(kNames) ? kNames[i] : "?";
}

// The seed is read in the initialiser because the body moves config away. The log is made before
// the preferences, since the store on disk is handed a pointer to it.
World::World(WorldConfig config) : random_(config.seed) {
  impl_ = std::make_unique<Impl>(*this, std::move(config));
  impl_->log = std::make_unique<WorldLog>(impl_->config.name, impl_->config.logToConsole);
  const auto& dir = impl_->config.dataDir;
  if (dir.empty()) {
    impl_->prefs = SqlitePrefStore::openInMemory();
  } else {
    impl_->prefs = SqlitePrefStore::open(dir / "prefs.sqlite", impl_->log.get());
  }
  impl_->calendar = std::make_unique<SystemCalendar>();
}

World::~World() {
  Impl& w = *impl_;
  // Tear the scene down as a load would, so that components see onDisable and
  // onDestroy while the rest of the world still exists.
  for (auto& o : w.objects)
    if (!o->isDestroyed() && !o->parent()) destroy(*o);
  w.buildDepth = 1;  // nothing created from here on wakes up
  // Walked by index because onDisable and onDestroy may destroy more, which lengthens these lists
  // on the way.
  for (std::size_t i = 0; i < w.destroyedObjects.size(); ++i) WorldInternals::tearDown(*w.destroyedObjects[i]);
  for (std::size_t i = 0; i < w.destroyedComponents.size(); ++i) WorldInternals::tearDown(*w.destroyedComponents[i]);
  w.routines.clear();
  w.objects.clear();
}

const WorldConfig& World::config() const { return impl_->config; }
Log& World::log() const { return *impl_->log; }
FramePool& World::framePool() const { return impl_->framePool; }

PrefStore& World::prefs() const {
  assert(impl_->prefs && "the world has no preference store");
  return *impl_->prefs;
}
void World::setPrefs(std::unique_ptr<PrefStore> prefs) { impl_->prefs = std::move(prefs); }

Calendar& World::calendar() const {
  assert(impl_->calendar && "the world has no calendar");
  return *impl_->calendar;
}
void World::setCalendar(std::unique_ptr<Calendar> calendar) { impl_->calendar = std::move(calendar); }

// ---- objects ----

namespace {
// Appending to w.objects keeps that list in creation order, and g stays valid because only the
// owning pointer moves. The order number starts at 1 and sorts the tag lists. Outside a template
// build w.building is null, so the object records no template.
GameObject& newObject(World& world, std::string_view name, GameObject* parent) {
  World::Impl& w = world.impl();
  auto owned = w.storage.takeObject(world, name, w.building);
  GameObject& g = *owned;
  WorldInternals::initObject(g, w.objectSlots.insert(&g), w.nextObjectOrder++);
  WorldInternals::setMadeBy(g, w.building);
  w.objects.push_back(std::move(owned));
  if (parent) {
    assert(!parent->isDestroyed() && "an object was created under a destroyed parent");
    g.transform().setParent(&parent->transform(), false);
  }
  return g;
}
}  // namespace

GameObject& World::createObject(std::string_view name, GameObject* parent) { return newObject(*this, name, parent); }

// The key is copied before name is moved into the Template. Registering a name again overwrites
// the map entry in place, so a pointer from findTemplate stays valid and shows the new builder.
void World::registerTemplate(std::string name, ObjectBuilder build) {
  std::string key = name;
  impl_->templates[key] = Template{std::move(name), std::move(build)};
}

const Template* World::findTemplate(std::string_view name) const {
  auto it = impl_->templates.find(name);
  return it == impl_->templates.end() ? nullptr : &it->second;
}

// A builder may instantiate other templates, so the enclosing one is saved and put back on both
// the normal and the throwing path. Only the outermost build wakes components; a nested copy goes
// back to its builder still asleep.
GameObject& World::instantiate(const Template& t, GameObject* parent) {
  GameObject* root = nullptr;
  Impl& w = *impl_;
  const Template* outer = w.building;
  w.building = &t;
  try {
    buildHeld(w, [&] {
      root = &newObject(*this, t.name, parent);
      if (t.build) t.build(*root);
    });
  } catch (...) {
    w.building = outer;
    throw;
  }
  w.building = outer;
  return *root;
}

// The argument is a total for the template, not an addition: with 3 prepared, asking for 5 builds
// 2 more, and asking for 3 again does nothing.
void World::prepare(const Template& t, int copies, GameObject* parent) {
  Impl& w = *impl_;
  int& prepared = w.storage.preparedCopies(&t);
  if (copies <= prepared) return;
  const int more = copies - prepared;
  // Raised before building, so a builder that asks for the same number of its own template returns
  // at once instead of recursing.
  prepared = copies;
  const Template* outer = w.building;
  w.building = &t;
  std::vector<GameObject*> roots;
  try {
    // Destroyed before the build ends: awake skips them, so nothing in them
    // runs, and their teardown has nothing to undo.
    buildHeld(w, [&] {
      for (int i = 0; i < more; ++i) {
        roots.push_back(&newObject(*this, t.name, parent));
        if (t.build) t.build(*roots.back());
      }
      for (GameObject* root : roots) destroy(*root);
    });
  } catch (...) {
    w.building = outer;
    throw;
  }
  w.building = outer;
}

GameObject* World::instantiate(std::string_view templateName, GameObject* parent) {
  const Template* t = findTemplate(templateName);
  if (!t) {
    contentError("unknown template '" + std::string(templateName) + "'");
    return nullptr;
  }
  return &instantiate(*t, parent);
}

// Only the root is queued; tearDown reaches the rest through the children lists, which stay intact
// below it. Cutting the root from its parent keeps it from being torn down a second time if the
// parent is destroyed later.
void World::destroy(GameObject& object) {
  if (object.isDestroyed()) return;
  WorldInternals::markDestroyed(object);
  WorldInternals::setParentRaw(object, nullptr);
  impl_->destroyedObjects.push_back(&object);
}

void World::destroy(Component& component) {
  if (component.isDestroyed()) return;
  WorldInternals::markDestroyed(component);
  impl_->destroyedComponents.push_back(&component);
}

void World::keepAcrossLoads(GameObject& object) {
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  WorldInternals::keepAcrossLoads(*root);
}

GameObject* World::find(std::string_view name) const {
  for (const auto& o : impl_->objects)
    if (!o->isDestroyed() && o->name() == name) return o.get();
  return nullptr;
}

// Destroyed objects need no check here, because markDestroyed takes them out of the index. The
// lists are in creation order, so the oldest active object wins. "Untagged" is not indexed and
// finds nothing.
GameObject* World::findWithTag(std::string_view tag) const {
  auto it = impl_->tagIndex.find(tag);
  if (it == impl_->tagIndex.end()) return nullptr;
  for (GameObject* g : it->second)
    if (g->activeInHierarchy()) return g;
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = impl_->tagIndex.find(tag);
  if (it == impl_->tagIndex.end()) return out;
  for (GameObject* g : it->second)
    if (g->activeInHierarchy()) out.push_back(g);
  return out;
}

std::vector<GameObject*> World::objects() const {
  std::vector<GameObject*> out;
  out.reserve(impl_->objects.size());
  for (const auto& o : impl_->objects)
    if (!o->isDestroyed()) out.push_back(o.get());
  return out;
}

void* World::componentStorage(TypeId type, std::size_t size) { return impl_->storage.componentStorage(type, size); }

void World::unusedComponentStorage(TypeId type, void* storage) { impl_->storage.giveBack(type, storage); }

Component* World::firstComponentOfType(TypeId type) const {
  for (Component* c : impl_->components)
    if (!c->isDestroyed() && c->classInfo().type == type) return c;
  return nullptr;
}

std::vector<Component*> World::componentsOfClass(std::string_view className) const {
  std::vector<Component*> out;
  for (Component* c : impl_->components)
    if (!c->isDestroyed() && c->classInfo().name == className) out.push_back(c);
  return out;
}

// ---- scenes ----

void World::registerScene(std::string name, std::function<void(World&)> build) {
  impl_->scenes[std::move(name)] = std::move(build);
}

bool World::hasScene(std::string_view name) const { return impl_->scenes.count(name) > 0; }

void World::loadScene(std::string_view name) {
  if (!hasScene(name)) {
    contentError("unknown scene '" + std::string(name) + "'");
    return;
  }
  impl_->pendingScene = std::string(name);
}

// An unknown scene gives an operation that is already done, so a caller that waits for isDone is
// not left waiting.
std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  op->scene = std::string(name);
  if (!hasScene(name)) {
    contentError("unknown scene '" + std::string(name) + "'");
    op->isDone = true;
    return op;
  }
  impl_->pendingAsync = op;
  // The delay is copied with the request, so changing sceneLoadDelay later does not affect it:
  // asked for at 10 s with a delay of 0.5, it is due at 10.5 s.
  impl_->pendingAsyncAskedAt = time_.realTime;
  impl_->pendingAsyncDelay = impl_->sceneLoadDelay;
  return op;
}

const std::string& World::activeScene() const { return impl_->activeScene; }
int World::sceneLoads() const { return impl_->sceneLoads; }

// ---- class-wide values, services, reflection ----

void* World::sharedSlot(TypeId type) const {
  auto it = impl_->shared.find(type);
  return it == impl_->shared.end() ? nullptr : it->second.get();
}
void World::setSharedSlot(TypeId type, std::shared_ptr<void> value) { impl_->shared[type] = std::move(value); }

void* World::serviceSlot(TypeId type) const {
  auto it = impl_->services.find(type);
  return it == impl_->services.end() ? nullptr : it->second.get();
}
void World::setServiceSlot(TypeId type, std::shared_ptr<void> value) { impl_->services[type] = std::move(value); }

// Runs build on the first request for a type and returns the stored result after that. The
// ClassInfo is on the heap, so ref and the by-name pointer survive the move into the map.
const ClassInfo& World::classInfoFor(TypeId type, void (*build)(ClassInfo&)) {
  auto it = impl_->classes.find(type);
  if (it != impl_->classes.end()) return *it->second;
  auto info = std::make_unique<ClassInfo>();
  build(*info);
  const ClassInfo& ref = *info;
  impl_->classesByName[ref.name] = &ref;
  impl_->classes.emplace(type, std::move(info));
  return ref;
}

const ClassInfo* World::findClass(std::string_view name) const {
  auto it = impl_->classesByName.find(name);
  return it == impl_->classesByName.end() ? nullptr : it->second;
}

// The message is logged and recorded before the throw, so a fatal error leaves the same trace.
// When errors are not fatal this returns, and the caller must supply its own fallback result.
void World::contentError(std::string message) {
  impl_->log->error(message);
  impl_->contentErrors.push_back(message);
  if (impl_->config.contentErrorsFatal) throw ContentError(message);
}

const std::vector<std::string>& World::contentErrors() const { return impl_->contentErrors; }

}  // namespace bf
