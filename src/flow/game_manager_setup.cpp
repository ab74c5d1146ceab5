// GameManager: the level set-up, in its order, and the upgrade tables.
#include "actors/pet_follow.h"
#include "actors/player_movement.h"
#include "base/pref_keys.h"
#include "base/scene_names.h"
#include "flow/game_manager.h"
#include "flow/level_source.h"
#include "flow/roles.h"
#include "flow/stored_index.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render_settings.h"

namespace bf {

namespace {

void show(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

void showPicture(const Ref<Image>& img, const std::vector<Picture>& list, int index) {
  Image* i = img.get();
  if (!i) return;
  if (index >= 0 && index < static_cast<int>(list.size())) i->picture = list[static_cast<std::size_t>(index)];
}

}  // namespace

Color GameManager::* GameManager::roleColorField(std::string_view field) {
  if (field == "vang") return &GameManager::vang;
  if (field == "AsColor") return &GameManager::AsColor;
  if (field == "HunterColor") return &GameManager::HunterColor;
  if (field == "GunColo") return &GameManager::GunColo;
  if (field == "CaptainColor") return &GameManager::CaptainColor;
  if (field == "duong") return &GameManager::duong;
  if (field == "nau") return &GameManager::nau;
  return &GameManager::hong;
}

Color GameManager::roleColor(int role) const { return this->*roleColorField(roles::info(role).colorField); }

void GameManager::parseRoleColors() {
  // Roles 1 and 7 share one field and one colour.
  for (const auto& r : roles::kRoles) this->*roleColorField(r.colorField) = colorFromHex(r.colorHtml).value_or(Color::white());
}

// The level's set-up: each step reads and shows one thing, in this order (the
// layout is built after the level number is settled and before the player is
// spawned; the random draws come in the same order on every load).
void GameManager::start() {
  if (!isInstance_) return;
  parseRoleColors();
  readVibration();
  readLifetimeSums();
  readPrizeIndices();
  showPrizePictures();
  readRewardBar();
  readLevelNumbers();
  showUnlockedButtons();
  const bool layoutOk = buildLayout();
  readCharacterChoice();
  SpawnPlayer();
  resetRevive();
  countCheck();
  readCoins();
  applyStats();
  hideScreens();
  holdTheLevel(layoutOk);
  showStartCamera();
  doTempUpdate = false;
  listOpenedSkins();
  CheckS2();
  CheckS4();
  CheckS6();
}

void GameManager::readVibration() {
  vibra = world().prefs().getInt(keys::vibra, 1);
  if (Text* t = vibraText.get()) t->text = vibra == 1 ? "VIBRATION ON" : "VIBRATION OFF";
}

void GameManager::readLifetimeSums() {
  totalEarn = readStoredCounter(world(), keys::totalEarn, 0, 0);
  totalSpent = readStoredCounter(world(), keys::totalSpent, 0, 0);
  RewardPerLevel = 100;
}

// Character numbers index the picture and template lists: bounds-checked.
void GameManager::readPrizeIndices() {
  const int skins = static_cast<int>(RewardSkins.size());
  RewardSkinsIndex = readStoredIndex(world(), keys::rewardSkinsIndex, 26, skins);
  SpinSkinsIndex = readStoredIndex(world(), keys::spinSkinsIndex, 5, skins);
  SpinSkinsIndex2 = readStoredIndex(world(), keys::spinSkinsIndex2, 9, skins);
  SSkinsIndex1 = readStoredIndex(world(), keys::sSkinsIndex1, 19, skins);
  // The second one-time prize reads the first prize's key with its own default;
  // nothing ever writes that key, so it is 14 in practice. Kept as it is: stored
  // progress may rely on it.
  SSkinsIndex2 = readStoredIndex(world(), keys::sSkinsIndex1, 14, skins);
  PetSkinsSpinIndex = readStoredIndex(world(), keys::petSkinsSpinIndex, 1, std::max<int>(1, static_cast<int>(PetSkins.size())));
}

void GameManager::showPrizePictures() {
  showPicture(RewardSkinsImageIndex, RewardSkins, RewardSkinsIndex);
  showPicture(BigRewardSkinsImageIndex, RewardSkins, RewardSkinsIndex);
  showPicture(SpinSkinsImageIndex, RewardSkins, SpinSkinsIndex);
  showPicture(BigSpinSkinsImageIndex, RewardSkins, SpinSkinsIndex);
  showPicture(SpinSkinsImageIndex2, RewardSkins, SpinSkinsIndex2);
  showPicture(BigSpinSkinsImageIndex2, RewardSkins, SpinSkinsIndex2);
}

void GameManager::readRewardBar() {
  latestFillBarPercent = world().prefs().getInt(keys::latestFillBarPercent, 0);
  if (Text* t = fillText.get()) t->text = std::to_string(latestFillBarPercent) + "%";
}

// The upgrade panel goes by the stored layout number; past the last ordered
// layout every load plays a random one (the stored number is left as it is).
void GameManager::readLevelNumbers() {
  level = readStoredCounter(world(), keys::level, 0, 0);
  show(StatsPlayer, level != 0);
  levelNext = readStoredCounter(world(), keys::levelNext, 1, 1);
  if (Text* t = levelText.get()) t->text = "LEVEL " + std::to_string(levelNext);
  if (level > names::kLastOrderedLayout) level = world().random().intInclusive(0, names::kRandomLayoutMax);
}

void GameManager::showUnlockedButtons() {
  if (level > 1) {
    show(Hand, false);
    PrefStore& prefs = world().prefs();
    if (level == 6 && prefs.getInt(keys::showedRate, 0) == 0) {
      show(RateUsPanel, true);
      prefs.setInt(keys::showedRate, 1);
    }
  }
  if (level > 0) {
    show(SpinButton, true);
    show(ShopButton, true);
    show(SkinButton, true);
    if (level > 10) {
      const Material* skies[] = {&sky1, &sky2, &sky3, &sky4, &sky5};
      RenderSettings::of(world()).sky = *skies[world().random().intInclusive(0, 4)];
    }
  }
}

// A bad layout keeps the level from starting: the reason is shown, nothing crashes.
bool GameManager::buildLayout() {
  LevelSource* source = world().service<LevelSource>();
  if (!source) {
    showLayoutError("no level layouts are installed");
    return false;
  }
  LevelSource::Result r = source->createLevel(level);
  if (!r.level) showLayoutError(r.error);
  return r.level != nullptr;
}

void GameManager::readCharacterChoice() {
  playerIndex = readStoredIndex(world(), keys::playerIndex, 0, keys::kCharacterCount);
  const GameObject* holder = petFollowerObject.get();
  const PetFollow* pets = holder ? holder->getComponent<PetFollow>() : nullptr;
  PetIndex = readStoredIndex(world(), keys::petIndex, 0, (pets ? pets->petCount() : 0) + 1);
}

void GameManager::resetRevive() {
  isRevived = false;
  respawns = temp;
}

void GameManager::readCoins() {
  coinCount = readStoredCounter(world(), keys::coin, 0, 0);
  purse_.reset(coinCount);
  if (Text* t = coinText.get()) t->text = std::to_string(coinCount);
}

void GameManager::applyStats() {
  auto& stats = world().shared<PlayerMovement>();
  checkSpeed();
  stats.moveSpeed = Speed[static_cast<std::size_t>(speedLevel)];
  checkSize();
  firstCheckSize();
  stats.size = Size[static_cast<std::size_t>(sizeLevel)];
  checkAtkSpeed();
  stats.atkSpeed = AtkSpeed[static_cast<std::size_t>(atkSpeedLevel)];
}

void GameManager::hideScreens() {
  show(GameOverUI, false);
  show(GameWinUI, false);
  show(GamePlayUI, false);
}

// Every actor holds still until a role is confirmed; a level without a layout stays ended.
void GameManager::holdTheLevel(bool layoutOk) {
  isGameEnd = !layoutOk;
  isGamePause = true;
  isGameWin = false;
  enemy = totalEnemy;
}

void GameManager::showStartCamera() {
  show(Cinemachinecam00, true);
  startRoutine(ChangeStartCamera());
}

void GameManager::listOpenedSkins() {
  CharacterSkinOpened.clear();
  PrefStore& prefs = world().prefs();
  for (int n = 1; n < keys::kCharacterCount; ++n)
    if (prefs.getInt(keys::character(n), 0) == 1) CharacterSkinOpened.push_back(n);
}

void GameManager::showLayoutError(const std::string& message) {
  layoutError = message;
  world().log().error("the level cannot start: " + message);
  if (Text* t = levelText.get()) t->text = "LEVEL UNAVAILABLE";
}

void GameManager::countCheck() {
  auto prices = [] {
    std::vector<int> p;
    for (int l = 0; l < 20; ++l) p.push_back(50 * (l + 1));
    p.push_back(1000);
    return p;
  };
  priceCountSpeed = prices();
  priceCountSize = prices();
  priceCountAtk = prices();
  Speed = {8.0f, 8.2f, 8.4f, 8.6f, 8.7f, 8.8f, 8.9f, 9.0f, 9.2f, 9.4f, 9.6f,
           9.8f, 10.0f, 10.2f, 10.4f, 10.5f, 10.6f, 10.7f, 10.8f, 10.9f, 11.0f, 11.0f};
  Size = {4.0f, 4.1f, 4.2f, 4.3f, 4.4f, 4.5f, 4.6f, 4.7f, 4.8f, 4.9f, 5.0f,
          5.1f, 5.2f, 5.3f, 5.4f, 5.5f, 5.6f, 5.7f, 5.8f, 5.9f, 6.0f, 6.0f};
  AtkSpeed = {2.00f, 2.02f, 2.04f, 2.06f, 2.08f, 2.10f, 2.12f, 2.14f, 2.16f, 2.18f, 2.20f,
              2.22f, 2.24f, 2.26f, 2.28f, 2.30f, 2.32f, 2.34f, 2.36f, 2.38f, 2.40f, 2.40f};
}

}  // namespace bf
