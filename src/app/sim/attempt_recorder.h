#pragma once
// Watches one simulated player's world between frames and books each attempt
// at a level: started by the play tap, ended by the scene load that follows
// (won when the win screen came up first). The figures come from what the
// bot saw, the ad calls the game made, and the game's end flag for timing.
#include <optional>
#include <string>
#include <vector>

#include "app/bot/bot.h"
#include "app/sim/level_tally.h"
#include "platform/handle.h"

namespace bf {
class World;
class Component;
struct FieldInfo;
}  // namespace bf

namespace bf::sim {

class AttemptRecorder {
 public:
  explicit AttemptRecorder(World& world);

  // After the bot's step, before the frame runs.
  void note(const bot::BotView& view, const bot::BotAction& action);
  // Books the attempt in progress, if any; at a scene load and at the end.
  void closeAttempt();

  // Per shown level number, from 1.
  const std::vector<LevelTally>& levels() const { return levels_; }
  int levelsWon() const { return levelsWon_; }
  // The shown level of the attempt in progress or the last one; 0 before the first.
  int level() const { return level_; }
  // Attempts booked at the level being played, while it has not been won.
  int attemptsAtCurrentLevel() const;
  // Game seconds since the attempt in progress began, 0 when none is.
  double attemptAge() const;

 private:
  void onSceneLoad();
  bool gameEnded() const;
  int adsShownSoFar() const;

  World& world_;
  int seenLoads_ = -1;
  int level_ = 0;
  int levelsWon_ = 0;
  std::vector<LevelTally> levels_;
  // The attempt in progress.
  bool open_ = false;
  bool won_ = false;
  double openedAt_ = 0;  // game time of the scene load
  double startTime_ = 0;
  double endTime_ = -1;
  bool played_ = false;
  bool ended_ = false;
  int kills_ = 0;
  int revives_ = 0;
  int adsAtStart_ = 0;
  int coinsAtStart_ = 0;
  int spentAtStart_ = 0;
  bot::Screen lastScreen_ = bot::Screen::Loading;
  int lastNumberKill_ = 1;
  std::size_t lastLiving_ = 0;
  Ref<Component> manager_;
  const FieldInfo* endField_ = nullptr;
};

}  // namespace bf::sim
