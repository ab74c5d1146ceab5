// GameManager: the lucky wheel's prizes, and the skins its bar offers at 60
// and 100 percent with their re-draws.
//
// The one-time prizes (sectors 2, 4 and 6) pay their item while the flag's key
// holds 0 and coins for good once it holds 1. An item prize is worn at once
// but not stored as the choice: the next level set-up puts the stored
// character and pet back.
#include <string>
#include <vector>

#include "actors/pet_follow.h"
#include "actors/sfx_script.h"
#include "base/pref_keys.h"
#include "base/scene_names.h"
#include "economy/skin_offer.h"
#include "flow/game_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace bf {

namespace {

// The sector 4 prize. keys::pet takes this number as it is, while PetIndex is set one higher.
constexpr int kPetPrize = 1;  // pet number 1
constexpr double kRedrawDelay = 0.1;

// Leaves the picture as it was when the image is gone or the index lies outside the table, so
// callers may pass an index they have not checked.
void showPicture(const Ref<Image>& image, const std::vector<Picture>& table, int index) {
  Image* i = image.get();
  if (i && index >= 0 && index < static_cast<int>(table.size())) i->picture = table[static_cast<std::size_t>(index)];
}

// Character 0 is refused along with negative numbers and those from kCharacterCount up. The
// callers test this before they write a key, so a bad number leaves the stored unlocks alone;
// `what` names the caller in the log.
bool unlockable(World& w, int skin, const char* what) {
  if (skin >= 1 && skin < keys::kCharacterCount) return true;
  w.log().error(std::string(what) + ": character " + std::to_string(skin) + " is not one that can be unlocked");
  return false;
}

// Every character unlocked now, not only at set-up: a skin won earlier in this
// scene is never offered again.
std::vector<int> unlockedNow(const PrefStore& prefs) {
  std::vector<int> out;
  // Counting starts at 1, so character 0 is not in the list even if its key holds 1.
  for (int n = 1; n < keys::kCharacterCount; ++n)
    if (prefs.getInt(keys::character(n), 0) == 1) out.push_back(n);
  return out;
}

}  // namespace

// reloadSkinSpin and reloadSkinSpin2 are also spelled as strings in getSkinAfterSpin2, for invoke
// and isInvoking; the names here and there have to agree.
void GameManager::reflectWheel(ClassBuilder<GameManager>& b) {
  b.field("OtherRewardPanel", &GameManager::OtherRewardPanel)
      .field("OtherBigRewardSkinsImageIndex", &GameManager::OtherBigRewardSkinsImageIndex)
      .field("BigSpinSkinsImageIndex", &GameManager::BigSpinSkinsImageIndex)
      .field("BigSpinSkinsImageIndex2", &GameManager::BigSpinSkinsImageIndex2)
      .field("SpinSkinsImageIndex", &GameManager::SpinSkinsImageIndex)
      .field("SpinSkinsImageIndex2", &GameManager::SpinSkinsImageIndex2)
      .op("RewardPlayerSpin", &GameManager::RewardPlayerSpin)
      .op("getSkinAfterSpin", &GameManager::getSkinAfterSpin)
      .op("getSkinAfterSpin2", &GameManager::getSkinAfterSpin2)
      .op("reloadSkinSpin", &GameManager::reloadSkinSpin)
      .op("reloadSkinSpin2", &GameManager::reloadSkinSpin2);
}

// Pays for sectors 1 to 7. The first landing on sector 2 finds its flag at 0 and unlocks character
// SSkinsIndex1; the next one finds 1 and pays 300 coins.
void GameManager::RewardPlayerSpin(int indexGiftRandom) {
  PrefStore& prefs = world().prefs();
  const auto coins = [this](int amount) { startRoutine(CountEarnedCoinsS(amount)); };
  const auto showPrize = [this](const std::vector<Picture>& table, int index) {
    showPicture(OtherBigRewardSkinsImageIndex, table, index);
    if (GameObject* panel = OtherRewardPanel.get()) panel->setActive(true);
  };
  // The unlock, the flag and playerIndex are all set before the player is replaced. The check
  // comes after the flag is written because it reads the key back to switch the sector's artwork.
  const auto skinPrize = [&](int skin, std::string_view flag, void (GameManager::*check)()) {
    // A bad number returns before the flag is set, so the sector still counts as not won and no
    // coins are paid in its place.
    if (!unlockable(world(), skin, "RewardPlayerSpin")) return;
    prefs.setInt(keys::character(skin), 1);
    playerIndex = skin;
    prefs.setInt(flag, 1);
    showPrize(RewardSkins, skin);
    DestroyPlayer();
    SpawnPlayer();
    (this->*check)();
  };
  const auto won = [&](std::string_view flag) { return prefs.getInt(flag, 0) == 1; };

  switch (indexGiftRandom) {
    case 1: coins(200); break;
    case 2:
      if (won(keys::s2)) coins(300);
      else skinPrize(SSkinsIndex1, keys::s2, &GameManager::CheckS2);
      break;
    case 3: coins(400); break;
    case 4:
      if (won(keys::s4)) {
        coins(1000);
        break;
      }
      prefs.setInt(keys::pet(kPetPrize), 1);
      // Pet number 1 gives PetIndex 2. It is set before the follower swaps its pet.
      PetIndex = kPetPrize + 1;
      prefs.setInt(keys::s4, 1);
      // Without a holder or its PetFollow just the swap is skipped; the pet is already stored and
      // its picture is still shown.
      if (GameObject* holder = petFollowerObject.get())
        if (PetFollow* pets = holder->getComponent<PetFollow>()) {
          pets->DestroyPet();
          pets->SpawnPet();
        }
      showPrize(PetSkins, PetSkinsSpinIndex);
      // Reads keys::s4 back, so it has to follow the write above.
      CheckS4();
      break;
    case 5: coins(600); break;
    case 6:
      if (won(keys::s6)) coins(800);
      else skinPrize(SSkinsIndex2, keys::s6, &GameManager::CheckS6);
      break;
    case 7: coins(1200); break;
    default:
      world().log().error("RewardPlayerSpin: the wheel has no sector " + std::to_string(indexGiftRandom) +
                          "; nothing is paid");
  }
}

void GameManager::playRewardSound() {
  if (SfxScript* sfx = SfxScript::instanceIn(world())) sfx->playSoundByScript(sfx->RewardSFX);
}

// Loaded by name from the game's resources.
void GameManager::playSpinSound() {
  if (SfxScript* sfx = SfxScript::instanceIn(world())) sfx->playSoundByScript(std::string(names::spinWheelsSound));
}

// Unlike a wheel prize, the skin taken here is also written to keys::playerIndex, which makes it
// the stored choice.
void GameManager::getSkinAfterSpin() {
  ClickHaptic();
  if (!unlockable(world(), SpinSkinsIndex, "getSkinAfterSpin")) return;
  playerIndex = SpinSkinsIndex;
  PrefStore& prefs = world().prefs();
  prefs.setInt(keys::playerIndex, playerIndex);
  prefs.setInt(keys::character(SpinSkinsIndex), 1);
  DestroyPlayer();
  SpawnPlayer();
}

void GameManager::getSkinAfterSpin2() {
  // Taken already: its re-draws are on their way.
  if (isInvoking("reloadSkinSpin")) return;
  ClickHaptic();
  if (!unlockable(world(), SpinSkinsIndex2, "getSkinAfterSpin2")) return;
  playerIndex = SpinSkinsIndex2;
  PrefStore& prefs = world().prefs();
  prefs.setInt(keys::playerIndex, playerIndex);
  // Stored before the re-draws are scheduled, so both of them find this character in unlockedNow.
  prefs.setInt(keys::character(SpinSkinsIndex2), 1);
  DestroyPlayer();
  SpawnPlayer();
  invoke("reloadSkinSpin", kRedrawDelay);
  invoke("reloadSkinSpin2", kRedrawDelay);
}

// Replaces the first offer. The old number goes into the draw twice, as its first value and in the
// first offer's place, beside the second offer's current number.
void GameManager::reloadSkinSpin() {
  tempLRSI = SpinSkinsIndex;
  const std::vector<int> opened = unlockedNow(world().prefs());
  SpinSkinsIndex = skin_offer::draw(world().random(), {tempLRSI, opened, tempLRSI, SpinSkinsIndex2});
  // The number is stored even when RewardSkins has no picture for it; the two images then keep
  // their old ones.
  world().prefs().setInt(keys::spinSkinsIndex, SpinSkinsIndex);
  showPicture(SpinSkinsImageIndex, RewardSkins, SpinSkinsIndex);
  showPicture(BigSpinSkinsImageIndex, RewardSkins, SpinSkinsIndex);
}

// Mirrors reloadSkinSpin with the two offers' places swapped. Whichever of the two runs later
// passes the other's new number to its draw.
void GameManager::reloadSkinSpin2() {
  tempLRSI = SpinSkinsIndex2;
  const std::vector<int> opened = unlockedNow(world().prefs());
  SpinSkinsIndex2 = skin_offer::draw(world().random(), {tempLRSI, opened, SpinSkinsIndex, tempLRSI});
  world().prefs().setInt(keys::spinSkinsIndex2, SpinSkinsIndex2);
  showPicture(SpinSkinsImageIndex2, RewardSkins, SpinSkinsIndex2);
  showPicture(BigSpinSkinsImageIndex2, RewardSkins, SpinSkinsIndex2);
}

}  // namespace bf
