/*
 * Turns the live world into JSON, from the reflected fields of its components and from what
 * services, audio and the log have recorded. build goes through sectionNames and asks section for
 * each, which picks the builder by name; a null section is left out of the result. markStart
 * stores the current list lengths and the scene-load count, and the sections read later show only
 * what lies past those marks. References between objects are written with the same keys that the
 * "objects" section uses, so a reader can follow them.
 */
#include "app/script/state_dump.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/script/state_lookups.h"
#include "host/animation/animation_json.h"
#include "host/animation/animation_system.h"
#include "host/camera/camera_json.h"
#include "host/camera/camera_rig.h"
#include "host/services/recording_haptics.h"
#include "host/services/recording_url_opener.h"
#include "host/services/simulated_services.h"
#include "host/sqlite_pref_store.h"
#include "host/ui/ui_state.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/color.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/render_settings.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace bf::script {

namespace {

const StateLookups& kL = kStateLookups;

// Each named object's key in "objects": NAME, or NAME#N for the N-th of a
// repeated name in creation order.
using ListedNames = std::unordered_map<const GameObject*, std::string>;

ListedNames listedNames(const std::vector<GameObject*>& all) {
  ListedNames keys;
  keys.reserve(all.size());
  std::unordered_map<std::string, int> seen;
  for (const GameObject* g : all) {
    // A nameless object gets no key: objects() leaves it out, and a reference to it shows its
    // empty name.
    if (g->name().empty()) continue;
    // The count includes this object, so three objects named Coin become Coin, Coin#2 and Coin#3.
    const int n = ++seen[g->name()];
    keys.emplace(g, n == 1 ? g->name() : g->name() + "#" + std::to_string(n));
  }
  return keys;
}

// The listed names, worked out on the first object field shown.
class NamesOnDemand {
 public:
  explicit NamesOnDemand(const World& w) : world_(w) {}
  // The map is built once and keyed by address, so an instance must not outlive the state it
  // describes; the builders here make a new one for every call. An object without a listed key
  // falls back to its plain name.
  const std::string& of(const GameObject& g) const {
    if (!names_) names_ = listedNames(world_.objects());
    auto it = names_->find(&g);
    return it == names_->end() ? g.name() : it->second;
  }

 private:
  const World& world_;
  mutable std::optional<ListedNames> names_;
};

Json vec3Json(Vec3 v) { return Json::array({floatValue(v.x), floatValue(v.y), floatValue(v.z)}); }

// Visits whichever type the field holds. A reference that leads to no object becomes null, and any
// other becomes its listed name, so numbered duplicates stay distinct.
Json fieldJson(const FieldValue& v, const NamesOnDemand& names) {
  struct Visit {
    const NamesOnDemand& names;
    Json operator()(int i) const { return i; }
    Json operator()(float f) const { return floatValue(f); }
    Json operator()(bool b) const { return b; }
    Json operator()(const std::string& s) const { return s; }
    Json operator()(const std::vector<int>& l) const { return Json(l); }
    Json operator()(const Vec3& v) const { return vec3Json(v); }
    Json operator()(const ObjectRef& o) const {
      const GameObject* g = o.get();
      return g ? Json(names.of(*g)) : Json(nullptr);
    }
  };
  return std::visit(Visit{names}, v);
}

// Euler angles come back from the quaternion with float noise (45.000004, 4e-07,
// 359.99998); to a ten-thousandth of a degree they read as the angles set.
Json eulerJson(const Quat& q) {
  const Vec3 e = math::eulerAngles(q);
  Json out = Json::array();
  for (int i = 0; i < 3; ++i) {
    // 45.000004 is scaled to 450000.04, rounded to 450000 and divided back to 45.
    double d = std::round(static_cast<double>(e[i]) * 1e4) / 1e4;
    // Has to follow the rounding: 359.99998 only becomes 360 there, and then reads as 0.
    if (d >= 360) d -= 360;
    out.push_back(d);
  }
  return out;
}
Json vec2Json(Vec2 v) { return Json::array({floatValue(v.x), floatValue(v.y)}); }

// Its bools and floats by name, then the state playing ("state" is none before
// the first one is entered). A trigger is an event rather than a value: left out.
Json animatorJson(const Animator& a) {
  Json o = Json::object();
  for (const AnimatorParameter& p : a.controller().parameters) {
    if (p.kind == ParameterKind::Float) o[p.name] = floatValue(a.getFloat(p.name));
    else if (p.kind == ParameterKind::Bool) o[p.name] = a.getBool(p.name);
  }
  const std::string_view state = a.currentState();
  // Written after the parameters, so this key wins over a parameter that is itself named "state".
  o["state"] = state.empty() ? Json(nullptr) : Json(std::string(state));
  return o;
}

// The keys come from the class's reflection table, so a field added there shows up without a
// change here.
Json instanceJson(Component& c, const NamesOnDemand& names) {
  Json o = Json::object();
  for (const FieldInfo& f : c.classInfo().fields) o[f.name] = fieldJson(f.get(c), names);
  return o;
}

// The first live component of this class on the object or below it.
Component* componentOf(const GameObject& g, std::string_view cls) {
  // The object's own components are tried before its children, and then the search goes depth
  // first. A destroyed child is skipped together with everything below it.
  for (Component* c : g.components())
    if (c->classInfo().name == cls) return c;
  for (GameObject* ch : g.children())
    if (!ch->isDestroyed())
      if (Component* c = componentOf(*ch, cls)) return c;
  return nullptr;
}

// A start at or past the end gives an empty array, not an error.
Json sliceFrom(const Json& list, std::size_t from) {
  Json out = Json::array();
  for (std::size_t i = from; i < list.size(); ++i) out.push_back(list[i]);
  return out;
}

bool hasTag(const GameObject& g, std::string_view tag) { return g.tag() == tag; }

}  // namespace

// The order here is the order in which build asks for sections. A new section needs both an entry
// here and a branch in section(): without the branch it comes back null and is dropped, and
// without the entry build never asks for it.
const std::vector<std::string_view>& StateDump::sectionNames() {
  static const std::vector<std::string_view> kNames = {
      "frame", "gameTime", "realTime", "timeScale", "scene", "sceneLoads", "components", "gm", "player",
      "prefs", "objects", "actors", "analytics", "attribution", "ads", "music", "effects", "sky", "haptics", "sounds",
      "urls", "log", "camera", "animation"};
  return kNames;
}

void StateDump::markStart() {
  // Everything goes back to zero first, so a mark whose service or recorder is not present stays
  // 0.
  marks_ = {};
  marks_.sceneLoads = world_.sceneLoads();
  if (auto* s = world_.service<SimulatedServices>()) {
    marks_.analytics = s->analytics.analyticsJson().size();
    marks_.attribution = s->analytics.attributionJson().size();
    // Counted from calls(), while section() slices toJson(), so the two must keep one entry per
    // call for the mark to fit.
    marks_.ads = s->adCalls.calls().size();
  }
  // Only the recording implementation has a list to measure; with another one the cast gives null
  // and the mark stays 0. The URL opener is handled alike.
  if (auto* h = dynamic_cast<RecordingHaptics*>(&Haptics::of(world_))) marks_.haptics = h->impacts().size();
  marks_.sounds = Audio::of(world_).record().size();
  if (auto* u = dynamic_cast<RecordingUrlOpener*>(&UrlOpener::of(world_))) marks_.urls = u->opened().size();
  marks_.log = world_.log().lineCount();
}

Json StateDump::build() const {
  Json state = Json::object();
  for (auto name : sectionNames()) {
    Json s = section(name);
    // Null means absent, such as "player" when no object has the player's tag. An empty list is
    // not null and stays in the dump.
    if (!s.is_null()) state[std::string(name)] = std::move(s);
  }
  return state;
}

Json StateDump::section(std::string_view name) const {
  const Time& t = world_.time();
  if (name == "frame") return t.frameCount;
  if (name == "gameTime") return t.gameTime;
  if (name == "realTime") return t.realTime;
  if (name == "timeScale") return t.timeScale;
  if (name == "scene") return world_.activeScene();
  // With 3 loads at the mark and 5 now, this gives 2.
  if (name == "sceneLoads") return world_.sceneLoads() - marks_.sceneLoads;
  if (name == "components") return components();
  if (name == "gm") return gm();
  if (name == "player") return player();
  if (name == "prefs") return prefs();
  if (name == "objects") return objects();
  if (name == "actors") return actors();
  if (name == "analytics" || name == "attribution" || name == "ads") {
    auto* s = world_.service<SimulatedServices>();
    // An empty list instead of null keeps these three sections in the dump when the services are
    // not simulated.
    if (!s) return Json::array();
    if (name == "analytics") return sliceFrom(toStateJson(s->analytics.analyticsJson()), marks_.analytics);
    if (name == "attribution") return sliceFrom(toStateJson(s->analytics.attributionJson()), marks_.attribution);
    return sliceFrom(toStateJson(s->adCalls.toJson()), marks_.ads);
  }
  if (name == "music") return music();
  if (name == "effects") return effects();
  if (name == "sky") return sky();
  if (name == "haptics") return haptics();
  if (name == "sounds") return sounds();
  if (name == "urls") return urls();
  if (name == "log") {
    Json out = Json::array();
    auto lines = world_.log().lines();
    for (std::size_t i = marks_.log; i < lines.size(); ++i) out.push_back(lines[i]);
    return out;
  }
  if (name == "camera") return toStateJson(cameraJson(CameraRig::of(world_)));
  if (name == "animation") return toStateJson(animationJson(AnimationSystem::of(world_)));
  return nullptr;
}

Json StateDump::components() const {
  // Classes in the order their first live instance was made.
  std::vector<Component*> all;
  for (GameObject* g : world_.objects())
    for (Component* c : g->components()) all.push_back(c);
  // The loops above gather components object by object, so one added late to an early object would
  // come too soon without this sort. The numbering of instances rests on the same order.
  std::sort(all.begin(), all.end(),
            [](const Component* a, const Component* b) { return a->creationOrder() < b->creationOrder(); });
  std::vector<std::string> classes;
  std::map<std::string, std::vector<Component*>, std::less<>> byClass;
  for (Component* c : all) {
    // A class without reflected fields would only show empty objects, so it is left out.
    if (c->classInfo().fields.empty()) continue;
    auto& list = byClass[c->classInfo().name];
    // The map sorts its keys by name, so the order of first appearance is kept in a separate list.
    // A class enters it while its own list is still empty, which happens once.
    if (list.empty()) classes.push_back(c->classInfo().name);
    list.push_back(c);
  }
  const NamesOnDemand names(world_);
  ObjectBuilder out;
  out.reserve(all.size());
  for (const std::string& cls : classes) {
    // The lookup cannot miss, since a name enters classes only along with its entry in byClass.
    const auto& list = byClass.find(cls)->second;
    for (std::size_t i = 0; i < list.size(); ++i)
      out.set(i == 0 ? cls : cls + "#" + std::to_string(i + 1), instanceJson(*list[i], names));
  }
  return out.take();
}

Json StateDump::gm() const {
  auto managers = world_.componentsOfClass(kL.gameManagerClass);
  const NamesOnDemand names(world_);
  // Without a manager the result is an empty object and not null, so the camera values below can
  // still be added and the section stays in the dump.
  Json out = managers.empty() ? Json::object() : instanceJson(*managers.front(), names);
  if (GameObject* cam = world_.find(kL.playCameraObject)) {
    if (auto* vc = cam->getComponent<VirtualCamera>()) out["cameraDistance"] = floatValue(vc->cameraDistance);
    if (auto* noise = cam->getComponentInChildren<CameraNoise>(true)) out["cameraNoise"] = floatValue(noise->amplitudeGain);
  }
  return out;
}

Json StateDump::player() const {
  GameObject* found = nullptr;
  for (GameObject* g : world_.objects()) {
    if (!hasTag(*g, kL.playerTag)) continue;
    // The first tagged object is kept as a fallback until an active one turns up. With A and B
    // inactive and C active, A is held past B and then gives way to C, where the search stops;
    // with none active, A is the player.
    if (!found || (g->activeInHierarchy() && !found->activeInHierarchy())) found = g;
    if (found->activeInHierarchy()) break;
  }
  if (!found) return nullptr;
  const NamesOnDemand names(world_);
  Json out = Json::object();
  if (Component* pm = componentOf(*found, kL.playerClass)) {
    // A listed field that the class does not have is left out rather than shown as null.
    for (auto field : kL.playerFields)
      if (const FieldInfo* f = pm->classInfo().findField(field))
        out[std::string(field)] = fieldJson(f->get(*pm), names);
  }
  // The role is a field of the game manager, not of the player, so it is missing while there is no
  // manager.
  auto managers = world_.componentsOfClass(kL.gameManagerClass);
  if (!managers.empty())
    if (const FieldInfo* f = managers.front()->classInfo().findField(kL.playerRoleField))
      out["role"] = fieldJson(f->get(*managers.front()), names);
  // Position and scale are those of the tagged object, even when the player component was found on
  // a child.
  out["position"] = vec3Json(found->transform().position());
  out["scale"] = vec3Json(found->transform().localScale());
  return out;
}

Json StateDump::prefs() const {
  ObjectBuilder out;
  // The listing needs listKeys, which is reached through the SQLite store; with another store the
  // section is an empty object.
  auto* store = dynamic_cast<SqlitePrefStore*>(&world_.prefs());
  if (!store) return out.take();
  const std::vector<std::string> keys = store->listKeys();
  out.reserve(keys.size());
  for (const std::string& key : keys) {
    auto v = store->value(key);
    // A key that yields no value is passed over.
    if (!v) continue;
    // Whatever is neither int nor float is taken as a string, so a further stored type would need
    // its own branch here or the last std::get would throw.
    if (auto* i = std::get_if<int>(&*v)) out.set(key, *i);
    else if (auto* f = std::get_if<float>(&*v)) out.set(key, floatValue(*f));
    else out.set(key, std::get<std::string>(*v));
  }
  return out.take();
}

Json StateDump::objects() const {
  // Keys first, so that a parent made after its child is still named as listed.
  const std::vector<GameObject*> all = world_.objects();
  const ListedNames keys = listedNames(all);

  ObjectBuilder out;
  out.reserve(keys.size());
  for (GameObject* g : all) {
    auto key = keys.find(g);
    if (key == keys.end()) continue;
    const UiObjectState s = uiStateOf(*g);
    const Transform& t = g->transform();
    Json o = Json::object();
    o["active"] = s.active;
    o["activeSelf"] = s.activeSelf;
    o["shown"] = s.shown;
    if (!g->tag().empty() && g->tag() != kL.untaggedTag) o["tag"] = g->tag();
    // A parent without a name has no key to point to, so its children show no "parent" at all.
    if (GameObject* p = g->parent())
      if (auto pk = keys.find(p); pk != keys.end()) o["parent"] = pk->second;
    o["position"] = vec3Json(t.position());
    o["rotation"] = eulerJson(t.rotation());
    o["scale"] = vec3Json(t.localScale());
    // Values that uiStateOf leaves unset give no key, so a missing "fill" differs from a fill of
    // 0.
    if (s.text) o["text"] = *s.text;
    if (s.fill) o["fill"] = floatValue(*s.fill);
    if (s.interactable) o["interactable"] = *s.interactable;
    if (s.color) o["color"] = toHex(*s.color);
    if (auto* r = g->getComponent<RectTransform>()) {
      o["anchored"] = vec2Json(r->anchoredPosition());
      o["size"] = vec2Json(r->screenRect().size());
    }
    if (auto* a = g->getComponent<Animator>()) o["animator"] = animatorJson(*a);
    out.set(key->second, std::move(o));
  }
  return out.take();
}

Json StateDump::actors() const {
  Json out = Json::array();
  for (GameObject* g : world_.objects()) {
    bool actor = false;
    for (auto tag : kL.actorTags) actor = actor || hasTag(*g, tag);
    if (!actor) continue;
    Component* main = nullptr;
    // The first component with the kill-count field decides, whatever its class is called, and
    // later ones are not looked at.
    for (Component* c : g->components())
      if (c->classInfo().findField(kL.actorClassField)) {
        main = c;
        break;
      }
    // Failing that, the first component whose class is not the engine's stands in. If there is
    // none, the actor is still listed, but without "class" and "alive".
    if (!main)
      for (Component* c : g->components())
        if (!kL.isEngineClass(c->classInfo().name)) {
          main = c;
          break;
        }
    Json a = Json::object();
    a["name"] = g->name();
    if (main) a["class"] = main->classInfo().name;
    a["tag"] = g->tag();
    if (main) {
      // Rivals, monsters and the boss mark death in isThisObjectDie.
      const FieldInfo* dead = main->classInfo().findField(kL.actorDeadField);
      // A field of the first name that is not a bool counts as missing, and the second name is
      // tried.
      if (!dead || dead->kind != FieldKind::Bool) dead = main->classInfo().findField("isThisObjectDie");
      // The kind is checked before std::get<bool>, which would throw on a field of another type.
      // The death fields go before the alive field and are inverted: true gives "alive": false.
      // When no field fits, the key is left out.
      if (dead && dead->kind == FieldKind::Bool)
        a["alive"] = !std::get<bool>(dead->get(*main));
      else if (const FieldInfo* f2 = main->classInfo().findField(kL.actorAliveField); f2 && f2->kind == FieldKind::Bool)
        a["alive"] = std::get<bool>(f2->get(*main));
    }
    a["position"] = vec3Json(g->transform().position());
    a["scale"] = vec3Json(g->transform().localScale());
    if (main)
      if (const FieldInfo* f = main->classInfo().findField(kL.actorClassField))
        a["numberOfKill"] = fieldJson(f->get(*main), NamesOnDemand(world_));
    out.push_back(std::move(a));
  }
  return out;
}

Json StateDump::music() const {
  auto shown = [](const AudioSource& src) {
    return Json{{"clip", src.clip ? Json(src.clip->name) : Json(nullptr)},
                {"playing", src.isPlaying()},
                {"muted", src.mute()}};
  };
  // The named object goes first; if it is missing or has no source, the search below takes over.
  if (GameObject* g = world_.find(kL.musicObject))
    if (auto* src = g->getComponent<AudioSource>()) return shown(*src);
  // Otherwise the background music is the looping source.
  for (Component* c : world_.componentsOfClass(AudioSource::kClassName)) {
    // The cast rests on the lookup by AudioSource's own class name.
    auto* src = static_cast<AudioSource*>(c);
    // A looping source without a clip is passed over. One that is not playing still counts, and
    // "playing" tells the difference.
    if (src->loop && src->clip) return shown(*src);
  }
  return nullptr;
}

Json StateDump::effects() const {
  auto players = world_.componentsOfClass(kL.effectsClass);
  if (players.empty()) return nullptr;
  // The source is looked for only on the object of the first instance. Without it the result is
  // null, and build drops the section.
  auto* src = players.front()->gameObject().getComponent<AudioSource>();
  if (!src) return nullptr;
  return Json{{"muted", src->mute()}};
}

Json StateDump::sky() const {
  const Material& m = RenderSettings::of(world_).sky;
  return Json{{"name", m.name}, {"color", toHex(m.color)}};
}

Json StateDump::haptics() const {
  Json out = Json::array();
  // Without a recorder the section is an empty list, not null, so it stays in the dump.
  if (auto* h = dynamic_cast<RecordingHaptics*>(&Haptics::of(world_)))
    for (std::size_t i = marks_.haptics; i < h->impacts().size(); ++i) out.push_back(std::string(hapticName(h->impacts()[i])));
  return out;
}

Json StateDump::sounds() const {
  Json out = Json::array();
  const auto& record = Audio::of(world_).record();
  // The mark counts records of every kind, so the index runs over the whole record and the kind is
  // tested inside the loop. Filtering first would shift the entries against the mark.
  for (std::size_t i = marks_.sounds; i < record.size(); ++i)
    if (record[i].kind == SoundPlay::Kind::OneShot || record[i].kind == SoundPlay::Kind::Play) out.push_back(record[i].clip);
  return out;
}

Json StateDump::urls() const {
  Json out = Json::array();
  // The bound is read from the recorder, so a mark equal to the present size gives an empty list.
  if (auto* u = dynamic_cast<RecordingUrlOpener*>(&UrlOpener::of(world_)))
    for (std::size_t i = marks_.urls; i < u->opened().size(); ++i) out.push_back(u->opened()[i]);
  return out;
}

}  // namespace bf::script
