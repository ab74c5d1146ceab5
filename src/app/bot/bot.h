#pragma once
// A bot that plays the real game through its screen and its thumb: each call
// looks at the scene (SceneEyes), decides (bot_policy.h) and feeds the world's
// input as a person's finger would, for the next frame to see.
#include <cstdint>

#include "app/bot/bot_policy.h"
#include "app/bot/scene_eyes.h"
#include "platform/random.h"

namespace bf {
class World;
}

namespace bf::bot {

class Bot {
 public:
  // `seed` drives the bot's own choices; the world's random stream is the game's.
  Bot(World& world, BotConfig config, std::uint64_t seed);

  // Call between two frames.
  const BotAction& step();

  const BotView& view() const { return view_; }

 private:
  World& world_;
  BotConfig config_;
  Random random_;
  SceneEyes eyes_;
  BotView view_;
  BotMemory memory_;
  BotAction last_;
};

}  // namespace bf::bot
