// GameManager: the coin balance, its grants and spends, and the count-ups that
// show a grant arriving on screen.
//
// "coin" always holds what the player owns (CoinPurse): every grant adds to
// it and every spend takes from it, never from the balance shown, which trails
// it while a count-up runs. A count-up shows exactly its own amount, in steps
// of at most its step size, and the last one to end settles the screen on
// what is owned (less a level reward still waiting for its claim), so a spend
// in the middle of one loses nothing and no step leaves coins that are not
// stored.
#include <string>

#include "actors/sfx_script.h"
#include "base/pref_keys.h"
#include "flow/game_manager.h"
#include "flow/stored_index.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace bf {

namespace {
constexpr int kCoinStep = 10;
constexpr int kShopStep = 1000;
constexpr int kCollectCoin = 250;

void play(World& w, const std::string SfxScript::* clip) {
  if (SfxScript* sfx = SfxScript::instanceIn(w)) sfx->playSoundByScript(sfx->*clip);
}
}  // namespace

bool GameManager::refuseNegative(const char* operation, int amount) {
  if (amount >= 0) return false;
  world().log().error(std::string(operation) + ": a grant of " + std::to_string(amount) +
                      " coins is refused (amounts are 0 or more)");
  return true;
}

void GameManager::storeCoins(int owned) { world().prefs().setInt(keys::coin, owned); }

void GameManager::grantNow(int amount) {
  ClickHaptic();
  storeCoins(purse_.grant(amount));
  coinCount = saturatingAdd(coinCount, amount);
  totalEarn = saturatingAdd(totalEarn, amount);
  world().prefs().setInt(keys::totalEarn, totalEarn);
}

bool GameManager::spendCoins(int price) {
  if (!purse_.canSpend(price)) return false;
  storeCoins(purse_.spend(price));
  coinCount = CoinPurse::shownAfterSpend(coinCount, price);
  if (Text* t = coinText.get()) t->text = std::to_string(coinCount);
  return true;
}

void GameManager::countUpStep(int& remaining, int step) {
  const int s = remaining < step ? remaining : step;
  remaining -= s;
  coinCount = saturatingAdd(coinCount, s);
  LightHaptic();
  play(world(), &SfxScript::CoinPlus);
}

void GameManager::countUpEnded() {
  purse_.countUpEnded();
  if (!purse_.countingUp()) coinCount = purse_.settled();
}

// ---- instant grants ----

void GameManager::PickUpCoin() { grantNow(CoinPerCoinPick); }

void GameManager::CollectCoin(int numberOfCoin) {
  if (refuseNegative("CollectCoin", numberOfCoin)) return;
  grantNow(numberOfCoin);
}

void GameManager::CoinEffect(GameObject* pickedUp) {
  if (!pickedUp || !cointEffectPrefab) return;
  GameObject& burst = world().instantiate(*cointEffectPrefab, &gameObject());
  burst.transform().setPosition(pickedUp->transform().position());
}

// ---- animated grants ----

void GameManager::collectCoin() { startRoutine(CountEarnedCoinsS(kCollectCoin)); }

void GameManager::CoinRewardSpin(int coins) {
  if (refuseNegative("CoinRewardSpin", coins)) return;
  startRoutine(CountEarnedCoinsS(coins));
}

void GameManager::CoinRewardShopUI(int coins) {
  if (refuseNegative("CoinRewardShopUI", coins)) return;
  startRoutine(CountEarnedCoinsShopUI(coins));
}

Routine GameManager::CountEarnedCoinsS(int amount) {
  if (refuseNegative("CountEarnedCoinsS", amount)) co_return;
  totalEarn = saturatingAdd(totalEarn, amount);
  world().prefs().setInt(keys::totalEarn, totalEarn);
  co_await waitSeconds(0.1);
  storeCoins(purse_.grant(amount));
  purse_.countUpStarted();
  int remaining = amount;
  while (remaining > 0) {
    countUpStep(remaining, kCoinStep);
    co_await waitSeconds(0.001);
  }
  play(world(), &SfxScript::RewardSFX);
  countUpEnded();
}

Routine GameManager::CountEarnedCoinsShopUI(int amount) {
  if (refuseNegative("CountEarnedCoinsShopUI", amount)) co_return;
  totalEarn = saturatingAdd(totalEarn, amount);
  world().prefs().setInt(keys::totalEarn, totalEarn);
  co_await waitSeconds(0.1);
  storeCoins(purse_.grant(amount));
  purse_.countUpStarted();
  // The last step is what is left: the screen never shows coins not stored.
  int remaining = amount;
  while (remaining > 0) {
    countUpStep(remaining, kShopStep);
    co_await waitSeconds(0.001);
  }
  play(world(), &SfxScript::RewardSFX);
  countUpEnded();
  // The upgrade panel follows the new balance.
  checkSpeed();
  checkSize();
  checkAtkSpeed();
}

// ---- the level reward: banked by the multiplier video, counted up by the claim ----

void GameManager::CoinRewardFX(int coins) {
  if (refuseNegative("CoinRewardFX", coins)) return;
  startRoutine(CountEarnedCoins(coins));
}

Routine GameManager::CountEarnedCoins(int amount) {
  if (refuseNegative("CountEarnedCoins", amount)) co_return;
  if (Text* t = CoinPanelText.get()) t->text = std::to_string(amount);
  coinreward = amount;
  co_await waitSeconds(0.2);
  // Stored now, shown by the claim: a reload before the claim keeps it.
  storeCoins(purse_.bank(amount));
  if (GameObject* close = CloseCoinPanelBtn.get()) close->setActive(true);
  totalEarn = saturatingAdd(totalEarn, amount);
  world().prefs().setInt(keys::totalEarn, totalEarn);
}

void GameManager::CoinRewardClaim() {
  // One claim per level: a second tap neither counts nor reloads again.
  if (claimStarted_) return;
  claimStarted_ = true;
  ClickHaptic();
  startRoutine(CountEarnedCoinsClaim(coinreward));
}

Routine GameManager::CountEarnedCoinsClaim(int amount) {
  if (refuseNegative("CountEarnedCoinsClaim", amount)) co_return;
  totalEarn = saturatingAdd(totalEarn, amount);
  world().prefs().setInt(keys::totalEarn, totalEarn);
  // Already stored by the banking step: only the screen catches up.
  purse_.unbank();
  purse_.countUpStarted();
  int remaining = amount;
  while (remaining > 0) {
    countUpStep(remaining, kCoinStep);
    co_await waitSeconds(0.002);
  }
  play(world(), &SfxScript::RewardSFX);
  countUpEnded();
  co_await waitSeconds(0.8);
  RetryLevelDelay(0);
}

}  // namespace bf
