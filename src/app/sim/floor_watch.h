#pragma once
// Watches one simulated player's world between frames for a fighter off its
// level's floor: the player and every opponent the bot sees standing must have
// their centres over the floor's top face. One off it can never be reached, and
// its level never ends. The floor is looked up again after each scene load.
#include <string>

#include "app/bot/bot_view.h"
#include "platform/handle.h"

namespace bf {
class World;
class BoxCollider;
}  // namespace bf

namespace bf::sim {

class FloorWatch {
 public:
  explicit FloorWatch(World& world);

  // After the bot's look, before the next frame: where the last frame left them.
  // `level` is the shown level being played, for the report.
  void check(const bot::BotView& view, int level);

  // Frames that ended with some living fighter off the floor.
  int framesOff() const { return framesOff_; }
  // The first such fighter, described; empty while there was none.
  const std::string& firstOff() const { return firstOff_; }

 private:
  static bool onFloor(const BoxCollider& floor, Vec2 ground);
  void report(const BoxCollider& floor, const char* who, int index, Vec2 ground, int level);

  World& world_;
  int scannedLoads_ = -1;
  Ref<BoxCollider> floor_;
  int framesOff_ = 0;
  std::string firstOff_;
};

}  // namespace bf::sim
