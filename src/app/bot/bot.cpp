/*
 * Runs one look, decide and act cycle per step: the view is refreshed, the policy picks an action
 * from it and the kept memory, and that action becomes a tap, a stick change or an ad closing.
 */
#include "app/bot/bot.h"

#include <cassert>

#include "host/services/simulated_services.h"
#include "platform/input.h"
#include "platform/world.h"

namespace bf::bot {

Bot::Bot(World& world, BotConfig config, std::uint64_t seed)
    : world_(world), config_(config), random_(seed), eyes_(world) {
  view_.opponents.reserve(64);
}

const BotAction& Bot::step() {
  eyes_.look(view_);
  last_ = decide(view_, config_, memory_, random_);
  Input& input = Input::of(world_);
  switch (last_.kind) {
    case BotAction::Kind::None: break;
    case BotAction::Kind::Tap: {
      GameObject* b = eyes_.button(last_.button);
      assert(b && "the view said it takes a press");
      // The assert is compiled out under NDEBUG, so this test still guards against a missing
      // button.
      if (b) input.tap(*b);
      break;
    }
    // The stick's up is the arena's +z: the play camera looks along it.
    case BotAction::Kind::Stick: input.holdStick(last_.stick.x, last_.stick.y); break;
    case BotAction::Kind::Release: input.releaseStick(); break;
    case BotAction::Kind::CloseAd:
      if (auto* services = world_.service<SimulatedServices>()) services->appOpen.closeByViewer();
      break;
  }
  // The reference is to last_, which the next step overwrites.
  return last_;
}

}  // namespace bf::bot
