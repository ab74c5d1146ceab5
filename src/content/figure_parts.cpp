/*
 * Assembles fighter figures from child objects placed in their parent's space. deathModels hangs
 * five inactive holders under the root, their pieces inside. toFigureUnits rescales direct
 * children only, so deeper pieces shrink through their holder; it must follow the adding of parts
 * and run once, as each call multiplies by kUnit again.
 */
#include "content/figure_parts.h"

#include <cmath>

#include "platform/material.h"
#include "platform/renderer.h"
#include "platform/world.h"

namespace bf::figure {

GameObject& part(GameObject& parent, const std::string& name, std::string_view mesh, Color c, Vec3 at, Vec3 scale,
                 bool active) {
  GameObject& g = parent.world().createObject(name, &parent);
  g.transform().setLocalPosition(at);
  g.transform().setLocalScale(scale);
  g.addComponent<MeshRenderer>(std::string(mesh), Material{name, c});
  g.setActive(active);
  return g;
}

GameObject& empty(GameObject& parent, const std::string& name, Vec3 at, bool active) {
  GameObject& g = parent.world().createObject(name, &parent);
  g.transform().setLocalPosition(at);
  g.setActive(active);
  return g;
}

void toFigureUnits(GameObject& root) {
  // A child at y = 2 with scale 1 ends at y = 0.5 with scale 0.25.
  for (GameObject* child : root.children()) {
    Transform& t = child->transform();
    t.setLocalPosition(t.localPosition() * kUnit);
    t.setLocalScale(t.localScale() * kUnit);
  }
}

// t is not clamped, and the result is opaque whatever alpha a and b have.
Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

// Expects turn in 0..1. A turn of 0.25 gives h = 1.5 and x = 0.5, so case 1 returns {0.5, 1, 0}; a
// turn of 1 reaches default with x = 0, red again.
Color hue(float turn) {
  const float h = turn * 6.0f;
  const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
  switch (static_cast<int>(h)) {
    case 0: return {1, x, 0, 1};
    case 1: return {x, 1, 0, 1};
    case 2: return {0, 1, x, 1};
    case 3: return {0, x, 1, 1};
    case 4: return {x, 0, 1, 1};
    default: return {1, 0, x, 1};
  }
}

DeathModels deathModels(GameObject& root, Color look) {
  const Color inside{0.75f, 0.1f, 0.1f, 1};
  GameObject& ver = empty(root, "VerDie", {0, 0, 0}, false);
  part(ver, "Left", "capsule", look, {-0.3f, 0.5f, 0}, {0.35f, 0.9f, 0.7f});
  part(ver, "Right", "capsule", look, {0.3f, 0.4f, 0}, {0.35f, 0.9f, 0.7f});
  GameObject& hor = empty(root, "HorDie", {0, 0, 0}, false);
  part(hor, "Legs", "capsule", look, {0, 0.4f, 0}, {0.7f, 0.45f, 0.7f});
  part(hor, "Chest", "capsule", look, {0.5f, 0.2f, 0.4f}, {0.7f, 0.45f, 0.7f});
  GameObject& gun = empty(root, "GunDie", {0, 0, 0}, false);
  part(gun, "Body", "capsule", look, {0, 0.35f, 0}, {0.7f, 0.35f, 1.6f});
  part(gun, "Wound", "sphere", inside, {0, 0.55f, 0}, {0.3f, 0.3f, 0.3f});
  GameObject& flat = empty(root, "FlatDie", {0, 0, 0}, false);
  part(flat, "Body", "cylinder", look, {0, 0.05f, 0}, {1.3f, 0.08f, 1.3f});
  GameObject& boom = empty(root, "ExploseDie", {0, 0, 0}, false);
  for (int i = 0; i < 6; ++i) {
    // 1.047 radians is about a sixth of a circle, so the six pieces ring the root at radius 0.8.
    const float a = static_cast<float>(i) * 1.047f;
    part(boom, "Piece" + std::to_string(i), "cube", i % 2 ? look : inside,
         {std::cos(a) * 0.8f, 0.15f, std::sin(a) * 0.8f}, {0.3f, 0.3f, 0.3f});
  }
  // Filled by position: the order must match DeathModels' fields, whose shared type lets a swap
  // compile.
  return {&ver, &hor, &gun, &flat, &boom};
}

}  // namespace bf::figure
