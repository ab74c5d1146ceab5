/*
 * Registers one template per pet number, each holding a builder that assembles the animal from
 * primitive parts on the root object it is given. The builders share a single two-state animator
 * controller and differ only in colour, which petColor takes from every fourth character look: pet
 * 3 wears look 12. Fetching the list registers the templates first, so callers need no set-up
 * order.
 */
#include "content/pet_templates.h"

#include <memory>

#include "base/anim_names.h"
#include "content/character_templates.h"
#include "content/figure_parts.h"
#include "platform/animation.h"
#include "platform/world.h"

namespace bf {

using figure::mix;
using figure::part;

namespace {

std::shared_ptr<const AnimatorController> petController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Pet";
  c->parameters = {{anim::isRunning, ParameterKind::Bool}};
  c->states = {{anim::idle, {"petIdle", 1.2, true}}, {anim::run, {"petTrot", 0.4, true}}};
  // The two conditions are opposites on one flag, so the pet leaves either state as soon as the
  // flag disagrees with it.
  c->transitions = {{anim::idle, anim::run, {{anim::isRunning, ConditionMode::If}}},
                    {anim::run, anim::idle, {{anim::isRunning, ConditionMode::IfNot}}}};
  c->defaultState = anim::idle;
  return c;
}

void buildPet(GameObject& root, int petNumber, const std::shared_ptr<const AnimatorController>& controller) {
  root.addComponent<Animator>(controller);
  const Color look = petColor(petNumber);
  const Color dark = mix(look, Color::black(), 0.45f);
  // About knee-high to a fighter at its starting build.
  GameObject& model = figure::empty(root, "Model");
  GameObject& body = part(model, "Body", "sphere", look, {0, 0.55f, 0}, {0.8f, 0.6f, 1.1f});
  part(body, "Head", "sphere", look, {0, 0.55f, 0.55f}, {0.8f, 0.9f, 0.7f});
  for (float side : {-1.0f, 1.0f}) {
    part(body, side < 0 ? "EarL" : "EarR", "cube", dark, {0.25f * side, 1.0f, 0.5f}, {0.15f, 0.35f, 0.1f});
    part(body, side < 0 ? "EyeL" : "EyeR", "sphere", Color::black(), {0.16f * side, 0.7f, 0.85f},
         {0.12f, 0.12f, 0.08f});
    // Two ends on each of two sides make four legs; they hang from the model, not the body.
    for (float end : {-1.0f, 1.0f})
      part(model, "Leg", "cube", dark, {0.25f * side, 0.15f, 0.3f * end}, {0.18f, 0.3f, 0.18f});
  }
  part(body, "Tail", "cube", dark, {0, 0.2f, -0.6f}, {0.12f, 0.12f, 0.4f});
  figure::toFigureUnits(root);
  root.transform().setLocalScale(Vec3(figure::kStartingScale));
}

}  // namespace

std::string petTemplateName(int petNumber) { return "Pet" + std::to_string(petNumber); }

// The shop's pet pictures are drawn in these colours too.
Color petColor(int petNumber) { return characterLook(petNumber * 4); }

void registerPetTemplates(World& world) {
  // Pet 0 stands for the whole set, since the loop below registers every number in one go.
  if (world.findTemplate(petTemplateName(0))) return;
  auto controller = petController();
  // Each builder captures its own number and a shared pointer, which keeps the controller alive
  // after this function returns.
  for (int n = 0; n < kPetCount; ++n)
    world.registerTemplate(petTemplateName(n), [n, controller](GameObject& root) { buildPet(root, n, controller); });
}

std::vector<const Template*> petTemplates(World& world) {
  registerPetTemplates(world);
  std::vector<const Template*> out;
  // The position in the result equals the pet number.
  for (int n = 0; n < kPetCount; ++n) out.push_back(world.findTemplate(petTemplateName(n)));
  return out;
}

}  // namespace bf
