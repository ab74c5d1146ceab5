/*
 * Turns what is seen between frames into one tally per shown level. note() first looks for a new
 * scene load, which books the open attempt and opens another when the game scene is active; then
 * it takes in the play tap, the screen changes, the end flag and the kills. Ads, coins and
 * spending run on over the player's whole life, so they are read at the start and again at the
 * close, and the difference is booked.
 */
#include "app/sim/attempt_recorder.h"

#include <charconv>

#include "actors/player_movement.h"
#include "base/pref_keys.h"
#include "host/services/simulated_services.h"
#include "platform/prefs.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace bf::sim {

namespace {

// "LEVEL 12" on the menu: the level as the player sees it.
int shownLevel(World& w) {
  // The digits after the last space must run to the end of the text: "LEVEL 12" gives 12, while
  // "LEVEL 12a", an empty label or a missing object gives 0, which closeAttempt() takes as no
  // level.
  const GameObject* g = w.find("levelText");
  const Text* t = g ? g->getComponent<Text>() : nullptr;
  if (!t) return 0;
  const std::string& s = t->text;
  const auto space = s.rfind(' ');
  int n = 0;
  const char* from = s.data() + (space == std::string::npos ? 0 : space + 1);
  auto [p, ec] = std::from_chars(from, s.data() + s.size(), n);
  return ec == std::errc() && p == s.data() + s.size() ? n : 0;
}

}  // namespace

AttemptRecorder::AttemptRecorder(World& world) : world_(world) {}

int AttemptRecorder::attemptsAtCurrentLevel() const {
  if (level_ < 1 || static_cast<std::size_t>(level_) > levels_.size()) return 0;
  const LevelTally& t = levels_[static_cast<std::size_t>(level_ - 1)];
  // A won level counts as 0, so the attempt cap cannot stop a player between a win and the next
  // play tap.
  return t.wins > 0 ? 0 : t.attempts;
}

double AttemptRecorder::attemptAge() const { return open_ ? world_.time().gameTime - openedAt_ : 0; }

bool AttemptRecorder::gameEnded() const {
  Component* gm = manager_.get();
  // Without a manager or the field, or when the field holds something other than a bool, the game
  // counts as not ended.
  if (!gm || !endField_) return false;
  const FieldValue v = endField_->get(*gm);
  const bool* b = std::get_if<bool>(&v);
  return b && *b;
}

int AttemptRecorder::adsShownSoFar() const {
  auto* s = world_.service<SimulatedServices>();
  if (!s) return 0;
  int n = 0;
  for (const AdCall& c : s->adCalls.calls())
    if (c.op == "show" && c.format != "banner") ++n;
  return n;
}

void AttemptRecorder::onSceneLoad() {
  // Booked first, because the lines below overwrite the start values the tally is worked out from.
  closeAttempt();
  manager_ = nullptr;
  endField_ = nullptr;
  if (world_.activeScene() != "GameScene") return;
  auto managers = world_.componentsOfClass("GameManager");
  if (!managers.empty()) {
    manager_ = managers.front();
    endField_ = managers.front()->classInfo().findField("isGameEnd");
  }
  open_ = true;
  won_ = played_ = ended_ = false;
  openedAt_ = world_.time().gameTime;
  startTime_ = 0;
  // Negative means no end has been seen; closeAttempt() then measures up to the current time.
  endTime_ = -1;
  kills_ = revives_ = 0;
  adsAtStart_ = adsShownSoFar();
  // The stored balance, not the screen's: a count-up still running has already stored its coins.
  coinsAtStart_ = world_.prefs().getInt(keys::coin, 0);
  spentAtStart_ = world_.prefs().getInt(keys::totalSpent, 0);
  lastNumberKill_ = world_.shared<PlayerMovement>().numberKill;
  lastLiving_ = 0;
}

void AttemptRecorder::closeAttempt() {
  if (!open_) return;
  open_ = false;
  // A scene left before play was tapped is no attempt, and level 0 has no slot in the list.
  if (!played_ || level_ < 1) return;
  if (levels_.size() < static_cast<std::size_t>(level_)) levels_.resize(static_cast<std::size_t>(level_));
  LevelTally& t = levels_[static_cast<std::size_t>(level_ - 1)];
  t.players = 1;
  t.attempts += 1;
  t.wins += won_ ? 1 : 0;
  // With play tapped at 10 s, the end flag at 52.5 s and the next scene at 58 s, 42.5 s are
  // booked.
  const double played = (endTime_ >= 0 ? endTime_ : world_.time().gameTime) - startTime_;
  t.playSeconds += played;
  t.playSecondsSquared += played * played;
  t.kills += kills_;
  t.revives += revives_;
  t.adsShown += adsShownSoFar() - adsAtStart_;
  const long long spent = static_cast<long long>(world_.prefs().getInt(keys::totalSpent, 0)) - spentAtStart_;
  t.coinsSpent += spent;
  // Income is the change in balance with the spending added back: from 100 to 130 coins with 50
  // spent means 80 earned.
  t.coinsEarned += static_cast<long long>(world_.prefs().getInt(keys::coin, 0)) - coinsAtStart_ + spent;
  if (won_) {
    ++levelsWon_;
    t.wonPlaySeconds.push_back(played);
    // Runs after this attempt's own coins are added, so the sums include the winning attempt.
    for (const LevelTally& l : levels_) {
      t.earnedToWin += l.coinsEarned;
      t.spentToWin += l.coinsSpent;
    }
  }
}

void AttemptRecorder::note(const bot::BotView& view, const bot::BotAction& action) {
  using bot::Screen;
  if (world_.sceneLoads() != seenLoads_) {
    seenLoads_ = world_.sceneLoads();
    onSceneLoad();
    // Sets the baseline for the new scene, so its opponents are not compared with those of the
    // last one.
    lastLiving_ = view.livingOpponents();
  }
  if (!open_) return;
  const double now = world_.time().gameTime;
  // Read when play is tapped: the menu's label is the scene's default until the
  // level's set-up has run.
  if (action.kind == bot::BotAction::Kind::Tap && action.button == bot::ButtonId::TapPLay) {
    level_ = shownLevel(world_);
    played_ = true;
    startTime_ = now;
  }
  // A revive is the lose screen giving way to play again.
  if (lastScreen_ == Screen::Lost && view.screen == Screen::Play) ++revives_;
  if (view.screen == Screen::Won) won_ = true;
  lastScreen_ = view.screen;

  const bool ended = gameEnded();
  // Taken at each change from false to true, so if the flag falls and rises again the later end
  // counts.
  if (ended && !ended_) endTime_ = now;
  ended_ = ended;

  // The player's kill weight rises with each of their kills and with nobody
  // else's; the opponents who fell in that frame are the player's.
  const int weight = world_.shared<PlayerMovement>().numberKill;
  const std::size_t living = view.livingOpponents();
  // If the weight rises while the living go from 9 to 7, 2 kills are booked; if their number has
  // not dropped, 1 is.
  if (weight > lastNumberKill_) kills_ += lastLiving_ > living ? static_cast<int>(lastLiving_ - living) : 1;
  lastNumberKill_ = weight;
  lastLiving_ = living;
}

}  // namespace bf::sim
