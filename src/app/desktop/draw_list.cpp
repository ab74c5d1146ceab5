#include "app/desktop/draw_list.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/mesh_builder.h"
#include "app/desktop/pose.h"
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

  void renderer(const GameObject& g, const MeshRenderer& r, const glm::mat4& world, bool ring) {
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
    add(mesh, model, color);
  }

  void bareBox(const GameObject& g, const BoxCollider& box, const glm::mat4& world) {
    const glm::mat4 m = glm::scale(glm::translate(world, box.center()), box.size());
    add(cube, m, g.name() == "Floor" ? kFloorColor : kWallColor);
  }

  // Returns whether anything under `g` was drawn.
  bool visit(GameObject& g, const glm::mat4& parent, const PoseOffsets* pose, bool inModel, bool ring) {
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
    if (animator && animator->enabled()) {
      own = poseOffsets(animator->pose());
      pose = &own;
      inModel = false;
    }
    bool drew = false;
    if (const MeshRenderer* r = g.getComponent<MeshRenderer>(); r && r->enabled()) {
      renderer(g, *r, world, ring);
      drew = true;
    } else if (const BoxCollider* box = g.getComponent<BoxCollider>();
               box && box->enabled() && !box->isTrigger() && !pose) {
      bareBox(g, *box, world);
      drew = true;
    }
    for (GameObject* child : g.children()) drew = visit(*child, world, pose, inModel, ring) || drew;
    if (animator && drew) shadowUnder(g);
    return drew;
  }

  void shadowUnder(const GameObject& g) {
    const Transform& t = g.transform();
    const glm::vec3 scale = t.lossyScale();
    const float across = 1.1f * std::max(std::abs(scale.x), std::abs(scale.z));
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
  Walk walk{world, list, reportedMeshes_, list.camera.position, forward};
  for (GameObject* g : world.objects())
    if (!g->parent()) walk.visit(*g, glm::mat4(1), nullptr, false, false);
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
