#include "content/trap_templates.h"

#include <array>

#include "actors/trap_collider.h"
#include "actors/trap_control.h"
#include "base/layers.h"
#include "base/tags.h"
#include "content/figure_parts.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

namespace {

// Forces held for one physics step of 1/60 s: on a jaw of 0.3 the middle one
// leaves at about 6 units a second, the side ones at about 5, out at 40 degrees.
constexpr float kJawMass = 0.3f;
constexpr float kThrowAhead = 110;
constexpr float kThrowSide = 70;
constexpr float kAngle = 0.8f;
constexpr float kJaw = 0.45f;  // across

void buildJaw(GameObject& root, ObjectRef& slot, Color skin) {
  World& w = root.world();
  GameObject& jaw = w.createObject("TrapPart", &root);
  jaw.setTag(std::string(tags::playerHitBoxTrapper));
  // The biting box a rival's body meets.
  auto& bite = jaw.addComponent<BoxCollider>(Vec3{kJaw, 0.4f, kJaw});
  bite.setTrigger(true);
  bite.setLayer(layers::hitBox);
  bite.setDetectMask(layerBit(layers::fighterBody));
  auto& body = jaw.addComponent<RigidBody>();
  body.setMass(kJawMass);
  body.setFreezeRotation(true);
  body.setConfined(true);
  jaw.addComponent<TrapCollider>();
  // What it lands and slides on (the floor and the walls, nobody's body): the
  // plate, solid where it is drawn.
  GameObject& plate =
      figure::part(jaw, "TrapPlate", "cylinder", {0.25f, 0.25f, 0.28f, 1}, {0, -0.15f, 0}, {kJaw, 0.03f, kJaw});
  // The cylinder mesh is two units tall, so a y scale of 0.03 draws 0.06; the solid is 0.12.
  auto& solid = plate.addComponent<BoxCollider>(Vec3{1, 4, 1});
  solid.setLayer(layers::world);
  solid.setDetectMask(layerBit(layers::world));
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 ? 1.0f : -1.0f) * kJaw * 0.25f, z = (i / 2 ? 1.0f : -1.0f) * kJaw * 0.25f;
    figure::part(jaw, "TrapSpike", "cone", skin, {x, -0.04f, z}, {0.12f, 0.18f, 0.12f});
  }
  slot = ObjectRef(&jaw);
}

}  // namespace

std::string trapTemplateName(int skin) { return "Trap" + std::to_string(skin); }

void registerTrapTemplates(World& world) {
  if (world.findTemplate(trapTemplateName(0))) return;
  for (int skin = 0; skin < kTrapSkins; ++skin) {
    // One colour per skin round the wheel, so the trap matches its weapon.
    const Color look = figure::mix(figure::hue(static_cast<float>(skin) / kTrapSkins), Color::white(), 0.2f);
    world.registerTemplate(trapTemplateName(skin), [look](GameObject& root) {
      auto& control = root.addComponent<TrapControl>();
      control.throwPower1 = kThrowAhead;
      control.throwPower2 = kThrowSide;
      control.anglee = kAngle;
      const std::array<ObjectRef*, 3> slots{&control.Child1, &control.Child2, &control.Child3};
      for (ObjectRef* slot : slots) buildJaw(root, *slot, look);
    });
  }
}

}  // namespace bf
