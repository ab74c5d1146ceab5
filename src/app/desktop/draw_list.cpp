#include "app/desktop/draw_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/mesh_builder.h"
#include "app/desktop/pose.h"
#include "content/arena_objects.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render_settings.h"
#include "platform/renderer.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace bf::desktop {

namespace {

// The arena's floor and walls are bare colliders; they are drawn in these.
constexpr glm::vec4 kFloorColor{0.80f, 0.74f, 0.60f, 1};
constexpr glm::vec4 kWallColor{0.52f, 0.48f, 0.46f, 1};
constexpr glm::vec4 kShadowColor{0, 0, 0, 0.35f};
// The walls stand tall enough to hold a giant in, but are drawn as a low rim:
// a full-height wall would fill the view whenever the camera looked over it.
constexpr float kWallDrawnHeight = 1.2f;
// What stands between the camera and the player is drawn this see-through.
constexpr float kOccluderAlpha = 0.3f;

// Whether the segment from `a` to `b` passes through the box [lo, hi].
bool segmentHitsBox(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi) {
  float t0 = 0, t1 = 1;
  const glm::vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-9f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float u = (lo[i] - a[i]) / d[i], v = (hi[i] - a[i]) / d[i];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

// The world box of a unit cube placed by `m`.
void unitCubeBounds(const glm::mat4& m, glm::vec3& lo, glm::vec3& hi) {
  const glm::vec3 c{m[3]};
  const glm::vec3 e = 0.5f * (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2])));
  lo = c - e;
  hi = c + e;
}

// The player's line of sight: from the eye to the middle of the player's body.
struct SightLine {
  bool present = false;
  const GameObject* player = nullptr;
  glm::vec3 eye{0}, target{0};

  bool blockedBy(glm::vec3 lo, glm::vec3 hi) const { return present && segmentHitsBox(eye, target, lo, hi); }
};

// A world box: a figure's solid body.
struct Bounds {
  glm::vec3 lo{0}, hi{0};
};

// The collider of kind T on `g` if it is solid and on.
template <class T>
const T* solid(const GameObject& g) {
  const T* c = g.getComponent<T>();
  return c && !c->isTrigger() && c->enabled() ? c : nullptr;
}

// The solid body collider on a figure's root, as a world box.
std::optional<Bounds> bodyBounds(const GameObject& g) {
  glm::vec3 half{0};
  const Collider* col = nullptr;
  if (const auto* box = solid<BoxCollider>(g)) {
    half = box->size() * 0.5f;
    col = box;
  } else if (const auto* cap = solid<CapsuleCollider>(g)) {
    half = {cap->radius(), cap->height() / 2, cap->radius()};
    col = cap;
  } else if (const auto* sph = solid<SphereCollider>(g)) {
    half = glm::vec3(sph->radius());
    col = sph;
  } else {
    return std::nullopt;
  }
  const Transform& t = g.transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const glm::vec3 centre = t.position() + t.rotation() * (col->center() * scale);
  return Bounds{centre - half * scale, centre + half * scale};
}

SightLine sightLine(World& world, glm::vec3 eye) {
  SightLine s;
  GameObject* player = world.findWithTag("Player");
  if (!player || !player->activeInHierarchy()) return s;
  const std::optional<Bounds> body = bodyBounds(*player);
  if (!body) return s;
  s.present = true;
  s.player = player;
  s.eye = eye;
  s.target = (body->lo + body->hi) * 0.5f;
  return s;
}

glm::mat4 localMatrix(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1), t.localPosition());
  m *= glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

glm::vec4 toVec(Color c) { return {c.r, c.g, c.b, c.a}; }

int meshIndex(std::string_view name) {
  const auto& names = primitiveMeshNames();
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

struct Walk {
  World& target;
  DrawList& list;
  std::set<std::string>& reported;
  glm::vec3 eye;
  glm::vec3 forward;
  SightLine sight;
  int cube = meshIndex("cube");

  void add(int mesh, const glm::mat4& model, glm::vec4 color) {
    if (color.a <= 0.001f) return;
    if (color.a < 0.999f) {
      const glm::vec3 at{model[3]};
      list.translucent.push_back({mesh, glm::dot(at - eye, forward), {model, color}});
    } else {
      list.opaque[static_cast<std::size_t>(mesh)].push_back({model, color});
    }
  }

  // A coin turns on the spot and a pad's light shimmers, so both catch the eye
  // as things to run to; neither moves anything the game sees.
  void arenaMotion(const GameObject& g, glm::mat4& model, glm::vec4& color) const {
    const float t = static_cast<float>(target.time().realTime);
    if (g.name() == arena::kCoinLook) {
      const glm::vec3 at{model[3]};
      model = glm::translate(glm::mat4(1), at) * glm::rotate(glm::mat4(1), t * 3.0f, {0, 1, 0}) *
              glm::translate(glm::mat4(1), -at) * model;
    } else if (g.name() == arena::kPadLight) {
      color.a *= 0.7f + 0.3f * std::sin(t * 5.0f);
    }
  }

  void renderer(const GameObject& g, const MeshRenderer& r, const glm::mat4& world, bool ring, bool faded) {
    int mesh = meshIndex(r.mesh);
    if (mesh < 0) {
      if (reported.insert(r.mesh).second)
        target.log().warn("renderer of '" + g.name() + "': unknown mesh '" + r.mesh + "', drawn as a cube");
      mesh = cube;
    }
    glm::vec4 color = toVec(r.material().color);
    glm::mat4 model = world;
    if (ring) {
      // The ghost-time ring breathes, so the protection reads at a glance.
      const float beat = std::sin(static_cast<float>(target.time().realTime) * 9.0f);
      color.a *= 0.75f + 0.25f * beat;
      model = glm::scale(model, glm::vec3(1 + 0.06f * beat, 1, 1 + 0.06f * beat));
    }
    arenaMotion(g, model, color);
    if (faded) color.a *= kOccluderAlpha;
    add(mesh, model, color);
  }

  void bareBox(const GameObject& g, const BoxCollider& box, const glm::mat4& world) {
    const bool floor = g.name() == "Floor";
    glm::mat4 m = glm::scale(glm::translate(world, box.center()), box.size());
    glm::vec3 lo, hi;
    unitCubeBounds(m, lo, hi);
    if (!floor && hi.y - lo.y > kWallDrawnHeight && lo.y < kWallDrawnHeight) {
      // Drawn from its foot up to the rim's height, in world axes (walls stand upright).
      const glm::vec3 centre{(lo.x + hi.x) / 2, (lo.y + kWallDrawnHeight) / 2, (lo.z + hi.z) / 2};
      const glm::vec3 size{glm::length(glm::vec3(m[0])), 1, glm::length(glm::vec3(m[2]))};
      glm::mat4 rim = glm::translate(glm::mat4(1), centre);
      rim *= glm::mat4_cast(g.transform().rotation());
      m = glm::scale(rim, {size.x, kWallDrawnHeight - lo.y, size.z});
      unitCubeBounds(m, lo, hi);
    }
    glm::vec4 color = floor ? kFloorColor : kWallColor;
    if (!floor && sight.blockedBy(lo, hi)) color.a *= kOccluderAlpha;
    add(cube, m, color);
  }

  // Returns whether anything under `g` was drawn.
  bool visit(GameObject& g, const glm::mat4& parent, const PoseOffsets* pose, bool inModel, bool ring,
             bool faded) {
    if (!g.activeInHierarchy()) return false;
    // Copies of the protective ring templates carry their names.
    ring = ring || g.name().rfind("VongBaoVe", 0) == 0;
    if (g.getComponent<RectTransform>()) return false;  // user interface: not the 3D view's
    glm::mat4 world = parent * localMatrix(g.transform());
    if (pose && !inModel && g.name() == "Model") {
      world = world * pose->model;
      inModel = true;
    } else if (pose && inModel && g.name() == "Weapon") {
      world = world * pose->weapon;
    }
    PoseOffsets own;
    const Animator* animator = g.getComponent<Animator>();
    const std::optional<Bounds> body = animator ? bodyBounds(g) : std::nullopt;
    // Another figure between the camera and the player: see-through, whole.
    if (body && !faded && &g != sight.player) faded = sight.blockedBy(body->lo, body->hi);
    if (animator && animator->enabled()) {
      // A slime is no figure: it squashes and stretches, bites and melts.
      own = g.compareTag("Monster") ? slimePoseOffsets(animator->pose()) : poseOffsets(animator->pose());
      pose = &own;
      inModel = false;
    }
    bool drew = false;
    if (const MeshRenderer* r = g.getComponent<MeshRenderer>(); r && r->enabled()) {
      renderer(g, *r, world, ring, faded);
      drew = true;
    } else if (const BoxCollider* box = g.getComponent<BoxCollider>();
               box && box->enabled() && !box->isTrigger() && !pose) {
      bareBox(g, *box, world);
      drew = true;
    }
    for (GameObject* child : g.children()) drew = visit(*child, world, pose, inModel, ring, faded) || drew;
    if (animator && drew) shadowUnder(g, body);
    return drew;
  }

  void shadowUnder(const GameObject& g, const std::optional<Bounds>& body) {
    const Transform& t = g.transform();
    // A little wider than the body; a figure without one gets a disc by its scale.
    const glm::vec3 scale = t.lossyScale();
    const float across = body ? 1.5f * std::max(body->hi.x - body->lo.x, body->hi.z - body->lo.z)
                              : 0.3f * std::max(std::abs(scale.x), std::abs(scale.z));
    const glm::vec3 at = t.position() + glm::vec3(0, 0.03f, 0);
    list.shadows.push_back({glm::scale(glm::translate(glm::mat4(1), at), {across, 1, across}), kShadowColor});
  }
};

}  // namespace

std::size_t DrawList::instanceCount() const {
  std::size_t n = translucent.size() + shadows.size() + arrows.size();
  for (const auto& batch : opaque) n += batch.size();
  return n;
}

DrawList DrawListBuilder::build(World& world) {
  DrawList list;
  if (const auto* out = world.service<CameraOutput>()) list.camera = out->pose;
  list.sky = RenderSettings::of(world).sky.color;
  list.opaque.resize(primitiveMeshNames().size());
  const glm::vec3 forward = list.camera.rotation * glm::vec3(0, 0, 1);
  Walk walk{world, list, reportedMeshes_, list.camera.position, forward, sightLine(world, list.camera.position)};
  for (GameObject* g : world.objects())
    if (!g->parent()) walk.visit(*g, glm::mat4(1), nullptr, false, false, false);
  std::stable_sort(list.translucent.begin(), list.translucent.end(),
                   [](const TranslucentInstance& a, const TranslucentInstance& b) { return a.depth > b.depth; });
  for (Component* c : world.componentsOfClass(OffScreenIndicator::kClassName)) {
    auto* marker = static_cast<OffScreenIndicator*>(c);
    const IndicatorArrow a = marker->arrow();
    if (a.shown) list.arrows.push_back({a, marker->color});
  }
  return list;
}

}  // namespace bf::desktop
