// GameManager: the stat checks of the upgrade panel that the level set-up runs.
#include <memory>

#include "actors/player_movement.h"
#include "base/placements.h"
#include "base/pref_keys.h"
#include "flow/game_manager.h"
#include "flow/stored_index.h"
#include "platform/prefs.h"
#include "services/ads_controller.h"

namespace bf {

namespace {
// Levels count from 0, so 19 is shown as LV20. The last step that can be bought goes from 18 to 19
// and costs 50 * 19 = 950.
constexpr int kMaxStatLevel = 19;

// Hiding works on the label's parent, so that the control around the label goes with it. A null
// label gives null, which hide skips.
GameObject* parentOf(Text* label) {
  return label ? label->gameObject().parent() : nullptr;
}
void hide(GameObject* g) {
  if (g) g->setActive(false);
}
void showObj(GameObject* g) {
  if (g) g->setActive(true);
}
std::string lvText(int l) { return "LV" + std::to_string(l + 1); }
}  // namespace

// Takes the level from the preferences, not from the field, so a raised level must be stored
// before this runs. The price table must already be filled, which is why start() calls countCheck
// before applyStats. Stored level 3 with 150 coins: the price is 200, so the coin control is
// hidden, the ads button appears, and the texts become 200 and LV4.
void GameManager::refreshStat(int& levelField, std::string_view key, const std::vector<int>& prices, Text* lv,
                              Text* lv2, Text* price, GameObject* maxBadge, GameObject* adsButton) {
  // A stored level indexes the price table: one outside it reads as 0.
  const int l = readStoredIndex(world(), key, 0, static_cast<int>(prices.size()));
  levelField = l;
  const int p = prices[static_cast<std::size_t>(l)];
  if (ownedCoins() < p) {
    // Never the other way round: the panel resets only with the next scene load.
    hide(parentOf(lv));
    showObj(adsButton);
  }
  // Must follow the coin test, which may have just shown the ads button: at level 19 with 500
  // coins the price is 1000, so the button goes on above and off again here.
  if (l >= kMaxStatLevel) {
    hide(adsButton);
    hide(parentOf(lv));
    showObj(maxBadge);
    return;
  }
  if (price) price->text = std::to_string(p);
  if (lv) lv->text = lvText(l);
  if (lv2) lv2->text = lvText(l);
}

// Like the other two checks, it updates the level field and the panel but not the stat itself;
// applyStats and raiseStat copy the table value into the shared stats.
void GameManager::checkSpeed() {
  refreshStat(speedLevel, keys::speedLevel, priceCountSpeed, SpeedLV.get(), SpeedLV2.get(), priceTextSpeed.get(),
              SpeedMax.get(), SpeedAdsBtn.get());
}

void GameManager::checkSize() {
  refreshStat(sizeLevel, keys::sizeLevel, priceCountSize, SizeLV.get(), SizeLV2.get(), priceTextSize.get(),
              SizeMax.get(), SizeAdsBtn.get());
}

void GameManager::checkAtkSpeed() {
  refreshStat(atkSpeedLevel, keys::atkSpeedLevel, priceCountAtk, AtkSpeedLV.get(), AtkSpeedLV2.get(),
              priceTextAtkSpeed.get(), AtkSpeedMax.get(), AtkSpeedAdsBtn.get());
}

// Goes further than checkSize: it also writes the shared size and resizes a character that is
// already in the scene, so start() runs it after SpawnPlayer. It leaves the ads button to
// checkSize, which runs just before it.
void GameManager::firstCheckSize() {
  const int l = readStoredIndex(world(), keys::sizeLevel, 0, static_cast<int>(priceCountSize.size()));
  sizeLevel = l;
  world().shared<PlayerMovement>().size = Size[static_cast<std::size_t>(l)];
  if (GameObject* anchor = PlayerInitiate.get())
    if (auto* pm = anchor->getComponentInChildren<PlayerMovement>()) pm->UpdateSize();
  if (l >= kMaxStatLevel) {
    hide(parentOf(SizeLV.get()));
    showObj(SizeMax.get());
    return;
  }
  if (Text* t = priceTextSize.get()) t->text = std::to_string(priceCountSize[static_cast<std::size_t>(l)]);
  if (Text* t = SizeLV.get()) t->text = lvText(l);
}

}  // namespace bf

namespace bf {

namespace {
void replay(const ObjectRef& effect) {
  if (GameObject* g = effect.get()) {
    // Switched off first, so that an effect still active from the last upgrade starts over.
    g->setActive(false);
    g->setActive(true);
  }
}
}  // namespace

// All three are checked because the coins are shared. With 250 coins, a speed step for 150 leaves
// 100, and a size step for 200 must now give way to its ads button.
void GameManager::runRefreshes(Stat first) {
  switch (first) {
    case Stat::Speed: checkSpeed(); checkSize(); checkAtkSpeed(); break;
    case Stat::Size: checkSize(); checkSpeed(); checkAtkSpeed(); break;
    case Stat::AtkSpeed: checkAtkSpeed(); checkSpeed(); checkSize(); break;
  }
}

int GameManager::statLevel(Stat stat) const {
  return stat == Stat::Speed ? speedLevel : stat == Stat::Size ? sizeLevel : atkSpeedLevel;
}

bool GameManager::atTopLevel(Stat stat) const {
  // At the top level (both buttons hidden) an upgrade changes nothing.
  const int l = statLevel(stat);
  // The second test protects the table lookup in raiseStat, and also refuses upgrades while the
  // tables are still empty. Speed stands for all three stats, so the three value tables must keep
  // the same length.
  return l >= kMaxStatLevel || l + 1 >= static_cast<int>(Speed.size());
}

void GameManager::upgradeWithCoins(Stat stat) {
  if (atTopLevel(stat)) return;
  const std::vector<int>& prices = stat == Stat::Speed ? priceCountSpeed : stat == Stat::Size ? priceCountSize : priceCountAtk;
  // The price at the current level buys the next one: at level 4 it is 250. It has to be read
  // before raiseStat moves the level.
  const int p = prices[static_cast<std::size_t>(statLevel(stat))];
  // From what is owned, also while a count-up is still showing a grant.
  if (!spendCoins(p)) return;
  PrefStore& prefs = world().prefs();
  // The lifetime sum stops at its limit instead of wrapping round.
  totalSpent = saturatingAdd(totalSpent, p);
  prefs.setInt(keys::totalSpent, totalSpent);
  raiseStat(stat);
  // Comes after raiseStat, since the checks read the stored level back.
  runRefreshes(stat);
  ClickHaptic();
}

void GameManager::UpgradeSpeed() { upgradeWithCoins(Stat::Speed); }
void GameManager::UpgradeSize() { upgradeWithCoins(Stat::Size); }
void GameManager::UpgradeAtkSpeed() { upgradeWithCoins(Stat::AtkSpeed); }

void GameManager::upgradeWithVideo(Stat stat) {
  ClickHaptic();
  AdsController* ads = AdsController::Instance(world());
  if (!ads) return;
  // The request's own earned mark: the closed callback pays only a watched video.
  auto earned = std::make_shared<bool>(false);
  ads->ShowVideoAds(
      Ref<Component>(this), [earned] { *earned = true; },
      [this, earned, stat] {
        if (*earned) applyVideoUpgrade(stat);
      },
      placements::upgradeReward);
}

// No coins change hands, so what the other two stats can afford stays the same.
void GameManager::applyVideoUpgrade(Stat stat) {
  // Tested when the video closes, not when it was asked for, because the level may have reached
  // the top in between.
  if (atTopLevel(stat)) return;
  raiseStat(stat);
  // A video upgrade refreshes only its own stat.
  switch (stat) {
    case Stat::Speed: checkSpeed(); break;
    case Stat::Size: checkSize(); break;
    case Stat::AtkSpeed: checkAtkSpeed(); break;
  }
}

// Has no bounds check of its own: callers must ask atTopLevel first. The level is raised before
// the lookup, so speed going from 3 to 4 stores 4 and sets moveSpeed to 8.7.
void GameManager::raiseStat(Stat stat) {
  PrefStore& prefs = world().prefs();
  auto& stats = world().shared<PlayerMovement>();
  switch (stat) {
    case Stat::Speed:
      replay(succes1);
      prefs.setInt(keys::speedLevel, ++speedLevel);
      stats.moveSpeed = Speed[static_cast<std::size_t>(speedLevel)];
      break;
    case Stat::Size:
      replay(succes2);
      prefs.setInt(keys::sizeLevel, ++sizeLevel);
      stats.size = Size[static_cast<std::size_t>(sizeLevel)];
      // A character already in the scene is told to take on the new size; without one, the shared
      // value is still set.
      if (GameObject* anchor = PlayerInitiate.get())
        if (auto* pm = anchor->getComponentInChildren<PlayerMovement>()) pm->UpdateSize();
      break;
    case Stat::AtkSpeed:
      replay(succes3);
      prefs.setInt(keys::atkSpeedLevel, ++atkSpeedLevel);
      stats.atkSpeed = AtkSpeed[static_cast<std::size_t>(atkSpeedLevel)];
      break;
  }
}

// A watched video buys one level whatever its price, and totalSpent does not move.
void GameManager::AdsUpgradeSpeed() { upgradeWithVideo(Stat::Speed); }
void GameManager::AdsUpgradeSize() { upgradeWithVideo(Stat::Size); }
void GameManager::AdsUpgradeAtkSpeed() { upgradeWithVideo(Stat::AtkSpeed); }

}  // namespace bf
