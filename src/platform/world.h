#pragma once
// One running game: its objects, clocks, random stream, preferences, services,
// class-wide values and reflection tables, and the frame loop that drives them.
// Nothing here is global: worlds run side by side on threads.
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/host_access.h"
#include "platform/random.h"
#include "platform/reflection.h"
#include "platform/time.h"
#include "platform/type_id.h"

namespace bf {

class Log;
class PrefStore;
class Calendar;
class FramePool;

// The steps of one frame, in order.
enum class FrameStep : int {
  Input = 1,     // pointer, keys, joystick; button actions; app pause and resume
  Start,         // start of components that have not started
  Update,
  Animation,     // animators advance; animation events fire
  LateUpdate,
  Physics,       // one step, then trigger-begin contacts
  DelayedCalls,  // invoke() calls that fell due
  Routines,      // routines whose waits ended
  Tweens,
  Services,      // outside services: queued events, main-thread continuations
  Camera,        // camera rig; render or draw list
  EndOfFrame,    // end-of-frame routines
  Cleanup,       // deferred destroys; then a pending scene load or activation
};
constexpr int kFrameStepCount = 13;
std::string_view frameStepName(FrameStep s);

struct WorldConfig {
  std::string name = "world";  // names the world's logger
  std::uint64_t seed = 1;
  double fixedFrameTime = 1.0 / 60.0;  // headless frames
  double maxFrameTime = 0.1;           // cap of a real-time frame (desktop)
  // Where the preferences live; empty keeps them in memory for this run only.
  std::filesystem::path dataDir;
  bool logToConsole = true;
  // Content errors (an unknown name, a bad template) throw ContentError instead
  // of only being logged: tests run this way so that none slips through.
  bool contentErrorsFatal = false;
};

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using ObjectBuilder = std::function<void(GameObject& root)>;

// A registered template: a copy is a fresh object built by its builder.
struct Template {
  std::string name;
  ObjectBuilder build;
};

// A scene loading in the background, held before activation until allowed.
struct SceneLoad {
  std::string scene;
  bool allowSceneActivation = true;
  float progress = 0;  // 0.9 while held, 1 once active
  bool isDone = false;
};

class World {
 public:
  explicit World(WorldConfig config = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  const WorldConfig& config() const;

  // ---- objects ----
  // The name is copied in: a reused object keeps its name's capacity.
  GameObject& createObject(std::string_view name, GameObject* parent = nullptr);
  void registerTemplate(std::string name, ObjectBuilder build);
  const Template* findTemplate(std::string_view name) const;
  // A copy of a template, under `parent` if given. A missing template is a content error.
  GameObject* instantiate(std::string_view templateName, GameObject* parent = nullptr);
  GameObject& instantiate(const Template& t, GameObject* parent = nullptr);
  // Makes room for `copies` of a template alive at once (under `parent`, if
  // given), so that the copies made in play come from storage: builds them
  // without waking any component, and frees them at the end of the frame. Once
  // per template and world; a later call builds only what it asks beyond.
  void prepare(const Template& t, int copies, GameObject* parent = nullptr);
  // Detaches at once (queries skip it from now on); freed at the end of the frame.
  void destroy(GameObject& object);
  void destroy(Component& component);
  // Marks a root object to survive scene loads.
  void keepAcrossLoads(GameObject& object);

  // First live object with this name, active or not, in creation order.
  GameObject* find(std::string_view name) const;
  // Objects with this tag that are active in the hierarchy, in creation order.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // Every live object, in creation order.
  std::vector<GameObject*> objects() const;
  // Live components of a class, in creation order.
  template <class T>
  T* findComponent() const;
  std::vector<Component*> componentsOfClass(std::string_view className) const;

  // ---- scenes ----
  void registerScene(std::string name, std::function<void(World&)> build);
  bool hasScene(std::string_view name) const;
  // Loads at the end of this frame: everything not kept across loads is destroyed,
  // then the scene is built.
  void loadScene(std::string_view name);
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  const std::string& activeScene() const;
  int sceneLoads() const;  // scene loads completed since the world began

  // ---- time and frames ----
  const Time& time() const { return time_; }
  void setTimeScale(double scale);
  void runFrame();                   // one frame of the fixed frame time
  void runFrame(double realSeconds); // one frame of measured real time (capped)
  void runFrames(int n);
  void runFor(double realSeconds);   // frames until this much real time has passed
  // Host systems (input, animation, physics, tweens, services, camera) plug in here.
  // Hooks of a step run in the order added, after the step's own work.
  void addFrameHook(FrameStep step, std::function<void()> hook);
  // Set while a frame runs; what step it is in.
  FrameStep currentStep() const;
  bool inFrame() const;

  // ---- app lifecycle ----
  // The app goes to or comes back from the background (a full-screen ad, the
  // player switching away): every component on an active object hears
  // onApplicationPause at once. In the background no component, physics or
  // routine runs and the game clock stands still; real time passes.
  void setInBackground(bool background);
  bool inBackground() const;

  // ---- services of the world ----
  Random& random() { return random_; }
  Log& log() const;
  PrefStore& prefs() const;
  void setPrefs(std::unique_ptr<PrefStore> prefs);
  Calendar& calendar() const;
  void setCalendar(std::unique_ptr<Calendar> calendar);
  FramePool& framePool() const;

  // Class-wide values of a game class: T::Shared, one per world.
  template <class T>
  typename T::Shared& shared();
  // Outside services by interface, owned by the world.
  template <class T>
  T* service() const;
  template <class T>
  void setService(std::unique_ptr<T> s);

  // ---- reflection ----
  template <class T>
  const ClassInfo& classInfo();
  const ClassInfo* findClass(std::string_view name) const;
  // Reports a fault of content or input: logged, recorded, and thrown when fatal.
  void contentError(std::string message);
  const std::vector<std::string>& contentErrors() const;

  // Implementation details: the host reaches the world's insides through this.
  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  friend class GameObject;
  friend class detail::WorldInternals;

  const ClassInfo& classInfoFor(TypeId type, void (*build)(ClassInfo&));
  void processSceneLoad();
  void* sharedSlot(TypeId type) const;
  void setSharedSlot(TypeId type, std::shared_ptr<void> value);
  void* serviceSlot(TypeId type) const;
  void setServiceSlot(TypeId type, std::shared_ptr<void> value);
  Component* firstComponentOfType(TypeId type) const;
  // Memory for a component of this class: a destroyed one's, or fresh from the
  // global operator new (so a plain delete of the component stays valid).
  void* componentStorage(TypeId type, std::size_t size);
  void unusedComponentStorage(TypeId type, void* storage);

  std::unique_ptr<Impl> impl_;
  Time time_;
  Random random_;
};

// ---- templates ----

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  // Storage of this class's destroyed components is reused: a template
  // instantiated in play costs no heap allocation once warm.
  std::unique_ptr<T> owned;
  if constexpr (alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    void* storage = world_->componentStorage(typeIdOf<T>(), sizeof(T));
    try {
      owned.reset(new (storage) T(std::forward<Args>(args)...));
    } catch (...) {
      world_->unusedComponentStorage(typeIdOf<T>(), storage);
      throw;
    }
  } else {
    owned = std::make_unique<T>(std::forward<Args>(args)...);
  }
  T& ref = *owned;
  const ClassInfo& info = world_->classInfo<T>();
  // Only classes that override update / lateUpdate join those lists: an object
  // full of passive components costs the frame nothing.
  GameObject::ComponentTraits traits;
  traits.updates = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
  traits.lateUpdates = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
  traits.triggers = !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>;
  traits.triggers2D = !std::is_same_v<decltype(&T::onTriggerEnter2D), void (Component::*)(Collider2D&)>;
  attachComponent(std::move(owned), info, traits);
  return ref;
}

template <class T>
T* World::findComponent() const {
  return static_cast<T*>(firstComponentOfType(typeIdOf<T>()));
}

template <class T>
typename T::Shared& World::shared() {
  if (void* p = sharedSlot(typeIdOf<T>())) return *static_cast<typename T::Shared*>(p);
  auto value = std::make_shared<typename T::Shared>();
  auto* raw = value.get();
  setSharedSlot(typeIdOf<T>(), std::move(value));
  return *raw;
}

template <class T>
T* World::service() const {
  return static_cast<T*>(serviceSlot(typeIdOf<T>()));
}

template <class T>
void World::setService(std::unique_ptr<T> s) {
  setServiceSlot(typeIdOf<T>(), std::shared_ptr<void>(std::move(s)));
}

template <class T>
const ClassInfo& World::classInfo() {
  return classInfoFor(typeIdOf<T>(), [](ClassInfo& info) {
    info.name = T::kClassName;
    info.type = typeIdOf<T>();
    ClassBuilder<T> b(info);
    if constexpr (requires { T::reflect(b); }) T::reflect(b);
  });
}

}  // namespace bf
