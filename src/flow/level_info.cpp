/*
 * Sets the controller's booster buttons and bonus display from the level's own flags, then waits
 * for play to begin. The per-frame update notes a finished level and starts the countdown once.
 * The countdown writes the remaining seconds and at its end lowers the controller's opponent
 * count, unless the level has ended by then.
 */
#include "flow/level_info.h"

#include <cstdio>

#include "flow/game_manager.h"
#include "platform/log.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace bf {

namespace {
void show(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void LevelInfo::reflect(ClassBuilder<LevelInfo>& b) {
  b.field("Level", &LevelInfo::Level)
      .field("isBooster1", &LevelInfo::isBooster1)
      .field("isBooster2", &LevelInfo::isBooster2)
      .field("isBooster3", &LevelInfo::isBooster3)
      .field("isBonus", &LevelInfo::isBonus)
      .field("c", &LevelInfo::c);
}

void LevelInfo::start() {
  GameManager* gm = GameManager::instanceIn(world());
  if (!gm) return;
  show(gm->Booster1, isBooster1);
  show(gm->Booster2, isBooster2);
  show(gm->Booster3, isBooster3);
  if (isBonus) {
    if (Text* t = gm->T.get()) t->gameObject().setActive(true);
    show(gm->PlayerLeftT, false);
    show(gm->PlayerLeftN, false);
  }
}

void LevelInfo::update() {
  GameManager* gm = GameManager::instanceIn(world());
  if (!gm) return;
  if (gm->isGameEnd) levelEnded_ = true;
  // The level begins when the role is confirmed and the pause lifts.
  if (isBonus && !gm->isGamePause) {
    // Cleared before the routine starts, so later frames do not start a second countdown.
    isBonus = false;
    startRoutine(bonusCountDown());
  }
}

Routine LevelInfo::bonusCountDown() {
  while (c > 0) {
    c -= 1;
    if (GameManager* gm = GameManager::instanceIn(world()))
      if (Text* t = gm->T.get()) {
        char text[16];
        std::snprintf(text, sizeof text, "00:%02d", c);
        t->text = text;
      }
    co_await waitSeconds(1);
  }
  // With c = 20 the text runs from 00:19 to 00:00 over 20 waits; this one makes it 21 seconds.
  co_await waitSeconds(1);
  world().log().info("EndBonus");
  GameManager* gm = GameManager::instanceIn(world());
  if (!gm || levelEnded_ || gm->isGameEnd) co_return;
  gm->enemy -= 1;
}

}  // namespace bf
