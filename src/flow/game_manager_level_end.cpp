// GameManager: kills by the player and their praise, the win and lose
// sequences, the one revive of a level, and every reload of the scene.
#include "actors/player_movement.h"
#include "actors/sfx_script.h"
#include "actors/shared_effects.h"
#include "base/kill.h"
#include "base/placements.h"
#include "base/pref_keys.h"
#include "base/scene_names.h"
#include "flow/game_manager.h"
#include "flow/stored_index.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui_button.h"
#include "services/ads_controller.h"
#include "services/firebase_analytics_controller.h"

namespace bf {

namespace {

void show(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

// Hiding first makes a banner that is still up play again.
void replay(const ObjectRef& o) {
  show(o, false);
  show(o, true);
}

// How far the play camera backs off for a kill by a player of kill weight k.
float cameraStepFor(int k) {
  const float w = static_cast<float>(k);
  if (k <= 7) return 1.2f * w - 1;
  if (k <= 12) return 0.8f * w - 3;
  if (k <= 14) return 0.8f * w - 4;
  return 0;
}

void pauseMusic(World& w) {
  if (AudioSource* music = shared_effects::musicSource(w)) music->pause();
}

}  // namespace

// ---- kills ----

void GameManager::applyKill(const Kill& kill) {
  if (kill.killer && kill.growth != 0) {
    Transform& t = kill.killer->transform();
    t.setLocalScale(t.localScale() + kill.growthPerWeight * (static_cast<float>(kill.weight) * kill.growth));
  }
  if (kill.byPlayer) {
    auto& stats = world().shared<PlayerMovement>();
    stats.moveSpeed += static_cast<float>(kill.weight) * kill.speedPerWeight;
    stats.numberKill += kill.weight;
  } else if (kill.takesWeight) {
    kill.takesWeight->takeKillWeight(kill.weight);
  }
  if (kill.ofPlayer) GameOver();
  else if (kill.byPlayer) AnEnemyKilled();
  else enemy -= 1;  // no kill for the player
}

void GameManager::AnEnemyKilled() {
  enemy -= 1;
  killAtATime += 1;
  VirtualCamera* cam = cinemachineVirtualCamera.get();
  if (cam) cam->cameraDistance += cameraStepFor(world().shared<PlayerMovement>().numberKill);
  startRoutine(KillTime());
  if (killAtATime >= 3) {
    if (cam) cam->cameraDistance += 0.2f;
    replay(Multikill);
  } else if (killAtATime == 2) {
    startRoutine(CheckIfMoreThan2());
  }
  startRoutine(Haptic());
}

Routine GameManager::KillTime() {
  co_await waitSeconds(0.2);
  if (killAtATime == 1) DoRandomImage();
  killAtATime = 0;
}

Routine GameManager::CheckIfMoreThan2() {
  co_await waitSeconds(0.1);
  if (killAtATime == 2) replay(DoubleKill);
}

void GameManager::DoRandomImage() {
  switch (world().random().intInclusive(1, 3)) {
    case 1: replay(Good); break;
    case 2: replay(Great); break;
    default: replay(Perfect); break;
  }
}

// ---- the win ----

void GameManager::GameWin() {
  isGameEnd = true;
  isGameWin = true;
  level = levelNext;
  levelNext = saturatingAdd(levelNext, 1);
  PrefStore& prefs = world().prefs();
  prefs.setInt(keys::level, level);
  prefs.setInt(keys::levelNext, levelNext);
  // After the counters moved on: the win reports the level reached.
  if (FirebaseAnalyticsController* a = FirebaseAnalyticsController::instanceIn(world())) {
    a->SetUserPropertyLevelReach();
    a->SetUserPropertyTotalSpent();
    a->SetUserPropertyTotalEarn();
    a->LogEventLevelWin(startTime);
  }
  world().log().info("level won; next layout " + std::to_string(level));
  startRoutine(GameWinSceen());
}

Routine GameManager::GameWinSceen() {
  co_await waitSeconds(1);
  pauseMusic(world());
  if (level > 0)
    if (AdsController* ads = AdsController::Instance(world())) ads->ShowInterstitial(std::string(placements::winLevel));
  show(GameWinUI, true);
  isGamePause = true;
  if (SfxScript* sfx = SfxScript::instanceIn(world())) sfx->playSoundByScript(sfx->WinSFX);
  // This win completes the bar: nothing may be claimed while it fills.
  if (latestFillBarPercent == 50) show(BlockRewardX3Button, true);
  co_await waitSeconds(0.3);
  startRoutine(doFill());
  co_await waitSeconds(1.4);
  if (latestFillBarPercent >= 100) {
    latestFillBarPercent = 100;
    world().prefs().setInt(keys::latestFillBarPercent, latestFillBarPercent);
    if (Image* big = BigRewardSkinsImageIndex.get())
      if (RewardSkinsIndex >= 0 && RewardSkinsIndex < static_cast<int>(RewardSkins.size()))
        big->picture = RewardSkins[static_cast<std::size_t>(RewardSkinsIndex)];
    show(RewardPanel, true);
    show(BlockRewardX3Button, false);
  }
}

Routine GameManager::doFill() {
  int from = latestFillBarPercent;
  latestFillBarPercent += 50;
  world().prefs().setInt(keys::latestFillBarPercent, latestFillBarPercent);
  // The animation runs to the value set here even when the win screen caps the
  // bar at 100 first (50 steps of 0.02 s take longer than that at 60 frames a
  // second): a bar that stood at 100 shows 101 to 150 on the next win.
  const int target = latestFillBarPercent;
  while (from < target) {
    from += 1;
    if (Image* bar = fillBar.get()) bar->setFillAmount(static_cast<float>(from) / 100.0f);
    if (Text* t = fillText.get()) t->text = std::to_string(from) + "%";
    co_await waitSeconds(0.02);
  }
  co_await waitEndOfFrame();
  world().log().debug("here done");
  world().prefs().setInt(keys::latestFillBarPercent, latestFillBarPercent);
}

// ---- the loss and the revive ----

void GameManager::GameOver() {
  isGameEnd = true;
  if (FirebaseAnalyticsController* a = FirebaseAnalyticsController::instanceIn(world())) {
    a->SetUserPropertyTotalSpent();
    a->SetUserPropertyTotalEarn();
    a->LogEventLevelLose(startTime);
  }
  startRoutine(GameOverSceen());
}

Routine GameManager::GameOverSceen() {
  co_await waitSeconds(1);
  show(GameOverUI, true);
  pauseMusic(world());
  if (SfxScript* sfx = SfxScript::instanceIn(world())) sfx->playSoundByScript(sfx->LoseSFX);
  if (isRevived) {
    // The one revive is spent: the same level again, 2 s on.
    show(Nothanksbutton, false);
    RetryLevelDelay(2);
    co_return;
  }
  co_await waitSeconds(ReviveTimeCount);
  if (Image* r = Revive.get())
    if (GameObject* parent = r->gameObject().parent())
      if (Button* b = parent->getComponent<Button>()) b->interactable = false;
}

void GameManager::RevivePlayer() {
  ClickHaptic();
  auto earned = std::make_shared<bool>(false);
  AdsController* ads = AdsController::Instance(world());
  if (!ads) return;
  ads->ShowVideoAds(
      Ref<Component>(this), [earned] { *earned = true; },
      [this, earned] {
        if (!*earned || isRevived) return;
        if (PlayerMovement* pm = playerMovement()) pm->setActiveFailForAllDie();
        isGameEnd = false;
        isGamePause = false;
        show(GameOverUI, false);
        show(GamePlayUI, true);
        isRevived = true;
        if (Image* r = Revive.get())
          if (GameObject* parent = r->gameObject().parent()) parent->setActive(false);
      },
      std::string(placements::revive));
}

void GameManager::Nothanks() {
  if (!isRevived)
    if (AdsController* ads = AdsController::Instance(world())) ads->ShowInterstitial(std::string(placements::noThanks));
  startRoutine(RetryLevelx());
}

// ---- reloads: every way out of a level loads the one scene again ----

void GameManager::RetryLevel() { startRoutine(RetryLevelx()); }
void GameManager::ResetGameScene() { startRoutine(RetryLevelx()); }
void GameManager::RetryLevelDelay(float delay) { startRoutine(RetryLevelD(delay)); }

Routine GameManager::RetryLevelx() {
  co_await waitSeconds(0.4);
  world().loadScene(names::gameScene);
}

Routine GameManager::RetryLevelD(float d) {
  co_await waitSeconds(d);
  world().loadScene(names::gameScene);
}

}  // namespace bf
