// GameManager: its record by name, the single-instance rule and the per-frame loop.
#include "flow/game_manager.h"

#include "base/current_level.h"
#include "base/pref_keys.h"
#include "base/tags.h"
#include "flow/stored_index.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace bf {

// Registers members under string names that are written apart from the member pointers, so
// renaming a member in C++ leaves its registered name as it was. The names are case-sensitive:
// CollectCoin and collectCoin are two separate operations.
void GameManager::reflect(ClassBuilder<GameManager>& b) {
  b.field("isGameEnd", &GameManager::isGameEnd)
      .field("isGamePause", &GameManager::isGamePause)
      .field("isGameWin", &GameManager::isGameWin)
      .field("shakeTimer", &GameManager::shakeTimer)
      .field("playerIndex", &GameManager::playerIndex)
      .field("PetIndex", &GameManager::PetIndex)
      .field("weaponIndex", &GameManager::weaponIndex)
      .field("w1", &GameManager::w1)
      .field("w2", &GameManager::w2)
      .field("w3", &GameManager::w3)
      .field("r1", &GameManager::r1)
      .field("r2", &GameManager::r2)
      .field("r3", &GameManager::r3)
      .field("level", &GameManager::level)
      .field("levelNext", &GameManager::levelNext)
      .field("totalEnemy", &GameManager::totalEnemy)
      .field("enemy", &GameManager::enemy)
      .field("coinCount", &GameManager::coinCount)
      .field("speedLevel", &GameManager::speedLevel)
      .field("sizeLevel", &GameManager::sizeLevel)
      .field("atkSpeedLevel", &GameManager::atkSpeedLevel)
      .field("priceCountSpeed", &GameManager::priceCountSpeed)
      .field("priceCountSize", &GameManager::priceCountSize)
      .field("priceCountAtk", &GameManager::priceCountAtk)
      .field("killAtATime", &GameManager::killAtATime)
      .field("ReviveTimeCount", &GameManager::ReviveTimeCount)
      .field("isRevived", &GameManager::isRevived)
      .field("latestFillBarPercent", &GameManager::latestFillBarPercent)
      .field("waitTime", &GameManager::waitTime)
      .field("RewardPerLevel", &GameManager::RewardPerLevel)
      .field("RewardSkinsIndex", &GameManager::RewardSkinsIndex)
      .field("tempLRSI", &GameManager::tempLRSI)
      .field("SpinSkinsIndex", &GameManager::SpinSkinsIndex)
      .field("SpinSkinsIndex2", &GameManager::SpinSkinsIndex2)
      .field("RateStars", &GameManager::RateStars)
      .field("doTempUpdate", &GameManager::doTempUpdate)
      .field("PetSkinsSpinIndex", &GameManager::PetSkinsSpinIndex)
      .field("SSkinsIndex1", &GameManager::SSkinsIndex1)
      .field("SSkinsIndex2", &GameManager::SSkinsIndex2)
      .field("coinreward", &GameManager::coinreward)
      .field("CharacterSkinOpened", &GameManager::CharacterSkinOpened)
      .field("NumberOfStartRate", &GameManager::NumberOfStartRate)
      .field("s2", &GameManager::s2)
      .field("s4", &GameManager::s4)
      .field("s6", &GameManager::s6)
      .field("totalSpent", &GameManager::totalSpent)
      .field("totalEarn", &GameManager::totalEarn)
      .field("CoinPerCoinPick", &GameManager::CoinPerCoinPick)
      .field("startTime", &GameManager::startTime)
      .field("vibra", &GameManager::vibra)
      .field("isInBoost1", &GameManager::isInBoost1)
      .field("isPlayerMonster", &GameManager::isPlayerMonster)
      .field("layoutError", &GameManager::layoutError)
      .field("playerRole", &GameManager::playerRole)
      .field("PlayerObject", &GameManager::PlayerObject)
      .field("cinemachineVirtualCamera", &GameManager::cinemachineVirtualCamera)
      .op("countCheck", &GameManager::countCheck)
      .op("ChangeStartCamera", &GameManager::ChangeStartCamera)
      .op("DestroyPlayer", &GameManager::DestroyPlayer)
      .op("ClickHaptic", &GameManager::ClickHaptic)
      .op("LightHaptic", &GameManager::LightHaptic)
      .op("Haptic", &GameManager::Haptic)
      .op("TimePause", &GameManager::TimePause)
      .op("TimeResume", &GameManager::TimeResume)
      .op("VibraTogger", &GameManager::VibraTogger)
      .op("NumberOfStar", &GameManager::NumberOfStar)
      .op("RateUsConfirm", &GameManager::RateUsConfirm)
      .op("OpenUrl", &GameManager::OpenUrl)
      .op("checkSpeed", &GameManager::checkSpeed)
      .op("checkSize", &GameManager::checkSize)
      .op("firstCheckSize", &GameManager::firstCheckSize)
      .op("checkAtkSpeed", &GameManager::checkAtkSpeed)
      .op("UpgradeSpeed", &GameManager::UpgradeSpeed)
      .op("UpgradeSize", &GameManager::UpgradeSize)
      .op("UpgradeAtkSpeed", &GameManager::UpgradeAtkSpeed)
      .op("AdsUpgradeSpeed", &GameManager::AdsUpgradeSpeed)
      .op("AdsUpgradeSize", &GameManager::AdsUpgradeSize)
      .op("AdsUpgradeAtkSpeed", &GameManager::AdsUpgradeAtkSpeed)
      .op("CheckS2", &GameManager::CheckS2)
      .op("CheckS4", &GameManager::CheckS4)
      .op("CheckS6", &GameManager::CheckS6)
      .op("SpawnPlayer", &GameManager::SpawnPlayer)
      .op("TapPLay", &GameManager::TapPLay)
      .op("DoneSelectRole", &GameManager::DoneSelectRole)
      .op("S1", &GameManager::S1)
      .op("S2", &GameManager::S2)
      .op("S3", &GameManager::S3)
      .op("GhostIn3s", &GameManager::GhostIn3s)
      .op("Ghost3s", &GameManager::Ghost3s)
      .op("StartingIn3", &GameManager::StartingIn3)
      .op("AnEnemyKilled", &GameManager::AnEnemyKilled)
      .op("KillTime", &GameManager::KillTime)
      .op("CheckIfMoreThan2", &GameManager::CheckIfMoreThan2)
      .op("DoRandomImage", &GameManager::DoRandomImage)
      .op("GameWin", &GameManager::GameWin)
      .op("GameWinSceen", &GameManager::GameWinSceen)
      .op("GameOver", &GameManager::GameOver)
      .op("GameOverSceen", &GameManager::GameOverSceen)
      .op("RevivePlayer", &GameManager::RevivePlayer)
      .op("Nothanks", &GameManager::Nothanks)
      .op("RetryLevel", &GameManager::RetryLevel)
      .op("ResetGameScene", &GameManager::ResetGameScene)
      .op("RetryLevelx", &GameManager::RetryLevelx)
      .op("RetryLevelDelay", &GameManager::RetryLevelDelay)
      .op("ShakeCamera", &GameManager::ShakeCamera)
      .op("doFill", &GameManager::doFill);
  // Coins, the level reward and the reward bar's skin offer.
  b.field("CoinPanel", &GameManager::CoinPanel)
      .field("CloseCoinPanelBtn", &GameManager::CloseCoinPanelBtn)
      .op("PickUpCoin", &GameManager::PickUpCoin)
      .op("CoinEffect", &GameManager::CoinEffect)
      .op("CollectCoin", &GameManager::CollectCoin)
      .op("collectCoin", &GameManager::collectCoin)
      .op("CoinRewardSpin", &GameManager::CoinRewardSpin)
      .op("CoinRewardShopUI", &GameManager::CoinRewardShopUI)
      .op("CoinRewardFX", &GameManager::CoinRewardFX)
      .op("CoinRewardClaim", &GameManager::CoinRewardClaim)
      .op("CountEarnedCoinsS", &GameManager::CountEarnedCoinsS)
      .op("CountEarnedCoinsShopUI", &GameManager::CountEarnedCoinsShopUI)
      .op("CountEarnedCoins", &GameManager::CountEarnedCoins)
      .op("CountEarnedCoinsClaim", &GameManager::CountEarnedCoinsClaim)
      .op("getSkinAfter100Percent", &GameManager::getSkinAfter100Percent)
      .op("reloadSkinReward", &GameManager::reloadSkinReward);
  // These three take the same builder, so what they register joins the entries above in one record
  // for the component.
  reflectShop(b);
  reflectWheel(b);
  reflectBoosters(b);
}

// Claims the shared instance slot, then publishes this object in five roles. A duplicate leaves
// before either step, so the slot and the five providers go on pointing at the first controller.
void GameManager::awake() {
  auto& shared = world().shared<GameManager>();
  GameManager* current = shared.instance.get();
  // The comparison with this lets a repeated call on the holder of the slot register again instead
  // of destroying itself.
  if (current && current != this) {
    // A second controller while one lives: it removes itself and does nothing more.
    setEnabled(false);
    world().destroy(gameObject());
    // Without this return the object just handed to destroy would go on to take the slot and
    // replace the five providers.
    return;
  }
  shared.instance = this;
  isInstance_ = true;
  provideCurrentLevel(world(), *this, *this);
  LevelRules::provide(world(), *this, *this);
  LevelRewards::provide(world(), *this, *this);
  // The object goes in twice: as the component whose reference guards the pointer, and as the
  // interface that callers use. ShopKeeper::of and WheelPrizes::of give null once that reference
  // no longer resolves, so their callers test the result.
  ShopKeeper::provide(world(), *this, *this);
  WheelPrizes::provide(world(), *this, *this);
}

// The labels are written before the win check and the developer keys, so coins added by a key
// appear on the next frame. UI references are tested before use, and a layout may leave them
// unset. The revive step takes a share of the fill per frame: with ReviveTimeCount 5, a frame of
// 0.02 s removes 0.004.
void GameManager::update() {
  // 1-2: progress bar and counters.
  if (Image* bar = countEnemyLeftByImage.get()) {
    // A layout that never counted its opponents leaves totalEnemy at 0.
    float left = totalEnemy > 0 ? static_cast<float>(enemy) / static_cast<float>(totalEnemy) : 1.0f;
    // The bar grows as opponents fall: with totalEnemy 8 and enemy 6, left is 0.75 and the fill
    // 0.25. When totalEnemy is 0, left is 1 and the bar stays empty.
    bar->setFillAmount(1.0f - left);
  }
  // Shows coinCount, the balance on display, which can lag behind what is owned while a count-up
  // runs.
  if (Text* t = coinText.get()) t->text = std::to_string(coinCount);
  if (Text* t = numberPlayerLeft.get()) t->text = std::to_string(enemy);

  // 3: the only place a level is won.
  if (enemy <= 0 && !isGameEnd) {
    // Set before GameWin, so the test above fails on later frames and the win is not handled again
    // while the flag stands. The test also takes counts below zero. The opponents must be counted
    // before the first update, since an enemy count of 0 with the flag clear wins the level at
    // once.
    isGameEnd = true;
    GameWin();
  }

  // 4: developer keys, in developer mode only (one key press would wipe a player's progress).
  if (world().shared<GameManager>().developerKeys) {
    Input& input = Input::of(world());
    if (input.keyDown(Key::Delete)) {
      // Clears the store but assigns no field here, so coinCount and its label keep their number
      // for now.
      world().prefs().deleteAll();
      world().log().info("developer key: every preference deleted");
    }
    // Tested after Delete and independently of it: with both keys pressed in one frame the store
    // is wiped first, and the coin key is then written into the emptied store.
    if (input.keyDown(Key::Insert)) {
      // Added to what is owned, not to a balance a count-up is still raising.
      coinCount = saturatingAdd(coinCount, 1000);
      // The shown and the owned balance are raised separately. With 300 on display while 500 are
      // owned, the label goes to 1300, and the store receives what the purse returns for its own
      // balance.
      world().prefs().setInt(keys::coin, purse_.grant(1000));
    }
  }

  // 5: camera shake. It ends on the first frame at or after its time: a
  // microsecond of slack absorbs the rounding of summed 1/60 s frames.
  if (shakeTimer > 0) {
    // A shake of 0.5 s at 1/60 s a frame ends on the 30th frame even if rounding leaves a tiny
    // remainder. Such a remainder is still above zero, so the next frame enters once more and sets
    // the amplitude to 0 again. After that the block is skipped and the camera's noise is left
    // alone.
    shakeTimer -= static_cast<float>(time().deltaTime);
    if (shakeTimer <= 1e-6f)
      if (VirtualCamera* cam = cinemachineVirtualCamera.get())
        if (CameraNoise* noise = cam->noise()) noise->amplitudeGain = 0;
  }

  // 6: the revive countdown empties in ReviveTimeCount seconds.
  if (GameObject* over = GameOverUI.get(); over && over->activeInHierarchy())
    if (Image* r = Revive.get(); r && ReviveTimeCount > 0)
      r->setFillAmount(r->fillAmount() - static_cast<float>(time().deltaTime) / ReviveTimeCount);
}

Routine GameManager::ChangeStartCamera() {
  co_await waitSeconds(0.1);
  // The reference is resolved after the wait, not before it, so a camera that went away in the
  // meantime is skipped rather than reached through an old pointer.
  if (GameObject* cam = Cinemachinecam00.get()) cam->setActive(false);
}

// Looks the player up by tag and does not read or clear PlayerObject. One call removes at most one
// tagged object, and with none in the world it does nothing.
void GameManager::DestroyPlayer() {
  if (GameObject* p = world().findWithTag(tags::player)) world().destroy(*p);
}

}  // namespace bf
