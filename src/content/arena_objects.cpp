#include "content/arena_objects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/coin.h"
#include "actors/destroyable_object_script.h"
#include "actors/explosive.h"
#include "actors/teleport.h"
#include "base/layers.h"
#include "content/figure_parts.h"
#include "content/level_layout.h"
#include "flow/level_info.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

namespace {

constexpr float kPadSize = 1.8f;       // across; a fighter at its starting build is 0.7
constexpr float kCoinRadius = 0.35f;
constexpr float kCoinLift = 0.5f;      // coins float at knee height, where a body meets them
constexpr float kRingOfCoins = 0.9f;   // radius of the ring a prop's coins lie on
constexpr float kPieceMass = 0.5f;
// The cylinder mesh is two units tall: a cylinder part's y scale is half its height.
constexpr float kCylinderHalf = 0.5f;

const Color kPadBase{0.20f, 0.22f, 0.30f, 1};
const Color kPadRing{0.25f, 0.85f, 1.00f, 1};
const Color kPadGlow{0.45f, 0.90f, 1.00f, 0.35f};
const Color kCrateWood{0.80f, 0.56f, 0.30f, 1};
const Color kCrateBand{0.50f, 0.33f, 0.16f, 1};
// Red drums with a yellow one between: the colours of danger.
const Color kBarrelRed{0.90f, 0.15f, 0.10f, 1};
const Color kBarrelHazard{1.00f, 0.80f, 0.10f, 1};
const Color kCoinGold{1.00f, 0.80f, 0.15f, 1};

// A trigger that hears only `heard`: a pad or coin the bodies, a prop the hit
// boxes (a sight sphere reaching a pad must not send its fighter).
Collider& pickupTrigger(GameObject& g, Vec3 size, int heard) {
  auto& box = g.addComponent<BoxCollider>(size);
  box.setTrigger(true);
  box.setLayer(layers::pickup);
  box.setDetectMask(layerBit(heard));
  return box;
}

// The bounds of a prop's pieces about its origin, floor to top.
LayoutBox boundsOf(const LayoutProp& prop) {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const LayoutBox& p : prop.pieces) {
    lo = glm::min(lo, p.center - p.size * 0.5f);
    hi = glm::max(hi, p.center + p.size * 0.5f);
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

// The coins a prop reveals, in a ring around it, hidden until it breaks.
GameObject& hiddenCoins(GameObject& prop, int count) {
  GameObject& coins = prop.world().createObject("CoinShow", &prop);
  for (int i = 0; i < count; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(count, 1));
    addCoin(coins, {{kRingOfCoins * std::cos(a), 0, kRingOfCoins * std::sin(a)}});
  }
  coins.setActive(false);
  return coins;
}

}  // namespace

void addTeleport(GameObject& root, const LayoutTeleport& pad) {
  World& w = root.world();
  GameObject& g = w.createObject(arena::kPad, &root);
  g.transform().setLocalPosition(pad.position);
  pickupTrigger(g, {kPadSize, 1.0f, kPadSize}, layers::fighterBody).setCenter({0, 0.5f, 0});
  figure::part(g, "PadBase", "cylinder", kPadBase, {0, 0.03f, 0}, {kPadSize, 0.06f * kCylinderHalf, kPadSize});
  auto& t = g.addComponent<Teleport>();
  // The ring and the column of light go out while someone is in transit.
  t.Door = ObjectRef(&figure::part(g, "Door", "cylinder", kPadRing, {0, 0.08f, 0}, {kPadSize * 0.8f, 0.05f * kCylinderHalf, kPadSize * 0.8f}));
  t.DoorTel = ObjectRef(&figure::part(g, arena::kPadLight, "cylinder", kPadGlow, {0, 1.0f, 0}, {kPadSize * 0.6f, 2.0f * kCylinderHalf, kPadSize * 0.6f}));
  GameObject& to = w.createObject("teleportTo", &root);
  to.transform().setLocalPosition(pad.teleportTo);
  t.teleportTo = ObjectRef(&to);
}

void addProp(GameObject& root, const LayoutProp& prop) {
  World& w = root.world();
  const bool explosive = prop.kind == PropKind::Explosive;
  GameObject& g = w.createObject(explosive ? arena::kBarrel : arena::kCrate, &root);
  g.transform().setLocalPosition(prop.position);
  g.transform().setLocalRotation(math::euler(0, prop.facing, 0));
  const LayoutBox bounds = boundsOf(prop);
  // A little larger than the pieces: a swing that reaches them counts.
  pickupTrigger(g, bounds.size + Vec3{0.3f, 0.3f, 0.3f}, layers::hitBox).setCenter(bounds.center);
  GameObject& coins = hiddenCoins(g, prop.coins);

  if (!explosive) {
    auto& d = g.addComponent<DestroyableObjectScript>();
    GameObject& part = w.createObject("part", &g);
    int i = 0;
    for (const LayoutBox& p : prop.pieces) {
      // Each piece solid where it is drawn (a solid without a look of its own
      // would be drawn as a wall): fighters walk round it; it goes with the break.
      GameObject& piece = figure::part(part, "Piece", "cube", (i++ % 2) ? kCrateBand : kCrateWood, p.center, p.size);
      piece.addComponent<BoxCollider>(Vec3{1, 1, 1}).setLayer(layers::world);
    }
    d.part = ObjectRef(&part);
    d.CoinShow = ObjectRef(&coins);
    return;
  }

  auto& e = g.addComponent<Explosive>();
  int i = 0;
  for (const LayoutBox& p : prop.pieces) {
    // Each piece its own body, standing as stacked until the blast throws it;
    // drawn by its own renderer (a bare solid would be drawn as a wall).
    GameObject& piece =
        figure::part(g, "Piece", "cylinder", (i++ % 2) ? kBarrelHazard : kBarrelRed, p.center,
                     {p.size.x, p.size.y * kCylinderHalf, p.size.z});
    auto& box = piece.addComponent<BoxCollider>(Vec3{1, 1 / kCylinderHalf, 1});
    box.setLayer(layers::world);
    box.setDetectMask(layerBit(layers::world) | layerBit(layers::fighterBody));
    auto& body = piece.addComponent<RigidBody>();
    body.setMass(kPieceMass);
    body.setConfined(true);
    // Held in its stack, costing the solver nothing, until the blast lets it go.
    body.setKinematic(true);
    e.part.emplace_back(piece);
  }
  e.CoinShow = ObjectRef(&coins);
}

void addCoin(GameObject& parent, const LayoutCoin& coin) {
  World& w = parent.world();
  GameObject& g = w.createObject(arena::kCoin, &parent);
  g.transform().setLocalPosition(coin.position + Vec3{0, kCoinLift, 0});
  pickupTrigger(g, {2 * kCoinRadius, 2 * kCoinRadius, 2 * kCoinRadius}, layers::fighterBody);
  // Stood on its edge, facing the camera's way.
  GameObject& look = figure::part(g, arena::kCoinLook, "cylinder", kCoinGold, {0, 0, 0},
                                  {2 * kCoinRadius, 0.08f * kCylinderHalf, 2 * kCoinRadius});
  look.transform().setLocalRotation(math::euler(90, 0, 0));
  g.addComponent<Coin>();
}

void addLevelInfo(GameObject& root, int level, const LayoutLevelInfo& info) {
  auto& l = root.addComponent<LevelInfo>();
  l.Level = level;
  l.isBooster1 = info.isBooster1;
  l.isBooster2 = info.isBooster2;
  l.isBooster3 = info.isBooster3;
  l.isBonus = info.isBonus;
  l.c = info.c;
}

}  // namespace bf
