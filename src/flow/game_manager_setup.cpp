// GameManager: the level set-up, in its order, and the upgrade tables.
#include "actors/player_movement.h"
#include "flow/game_manager.h"
#include "flow/level_source.h"
#include "flow/pref_keys.h"
#include "flow/roles.h"
#include "flow/stored_index.h"
#include "flow/tags.h"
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

void GameManager::start() {
  if (!isInstance_) return;
  PrefStore& prefs = world().prefs();
  Random& random = world().random();

  parseRoleColors();  // 1

  vibra = prefs.getInt(keys::vibra, 1);  // 2
  if (Text* t = vibraText.get()) t->text = vibra == 1 ? "VIBRATION ON" : "VIBRATION OFF";

  totalEarn = prefs.getInt(keys::totalEarn, 0);  // 3
  totalSpent = prefs.getInt(keys::totalSpent, 0);
  RewardPerLevel = 100;

  // 4. Character numbers index the picture and template lists: bounds-checked.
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

  // 5
  showPicture(RewardSkinsImageIndex, RewardSkins, RewardSkinsIndex);
  showPicture(BigRewardSkinsImageIndex, RewardSkins, RewardSkinsIndex);
  showPicture(SpinSkinsImageIndex, RewardSkins, SpinSkinsIndex);
  showPicture(BigSpinSkinsImageIndex, RewardSkins, SpinSkinsIndex);
  showPicture(SpinSkinsImageIndex2, RewardSkins, SpinSkinsIndex2);
  showPicture(BigSpinSkinsImageIndex2, RewardSkins, SpinSkinsIndex2);

  latestFillBarPercent = prefs.getInt(keys::latestFillBarPercent, 0);  // 6
  if (Text* t = fillText.get()) t->text = std::to_string(latestFillBarPercent) + "%";

  level = prefs.getInt(keys::level, 0);  // 7: decided by the stored value
  show(StatsPlayer, level != 0);

  levelNext = prefs.getInt(keys::levelNext, 1);  // 8
  if (Text* t = levelText.get()) t->text = "LEVEL " + std::to_string(levelNext);

  if (level > names::kLastOrderedLayout) level = random.intInclusive(0, names::kRandomLayoutMax);  // 9

  if (level > 1) {  // 10
    show(Hand, false);
    if (level == 6 && prefs.getInt(keys::showedRate, 0) == 0) {
      show(RateUsPanel, true);
      prefs.setInt(keys::showedRate, 1);
    }
  }
  if (level > 0) {  // 11
    show(SpinButton, true);
    show(ShopButton, true);
    show(SkinButton, true);
    if (level > 10) {
      const Material* skies[] = {&sky1, &sky2, &sky3, &sky4, &sky5};
      RenderSettings::of(world()).sky = *skies[random.intInclusive(0, 4)];
    }
  }

  // 12. The layout: a bad one keeps the level from starting.
  bool layoutOk = false;
  if (LevelSource* source = world().service<LevelSource>()) {
    LevelSource::Result r = source->createLevel(level);
    if (r.level) {
      layoutOk = true;
    } else {
      showLayoutError(r.error);
    }
  } else {
    showLayoutError("no level layouts are installed");
  }

  playerIndex = readStoredIndex(world(), keys::playerIndex, 0, keys::kCharacterCount);  // 13
  PetIndex = prefs.getInt(keys::petIndex, 0);

  SpawnPlayer();  // 14

  isRevived = false;  // 15
  respawns = temp;

  countCheck();  // 16

  coinCount = prefs.getInt(keys::coin, 0);  // 17
  if (Text* t = coinText.get()) t->text = std::to_string(coinCount);

  auto& stats = world().shared<PlayerMovement>();  // 18
  checkSpeed();
  stats.moveSpeed = Speed[static_cast<std::size_t>(speedLevel)];
  checkSize();
  firstCheckSize();
  stats.size = Size[static_cast<std::size_t>(sizeLevel)];
  checkAtkSpeed();
  stats.atkSpeed = AtkSpeed[static_cast<std::size_t>(atkSpeedLevel)];

  show(GameOverUI, false);  // 19
  show(GameWinUI, false);
  show(GamePlayUI, false);

  isGameEnd = !layoutOk;  // 20: a level without a layout stays ended
  isGamePause = true;
  isGameWin = false;
  enemy = totalEnemy;

  show(Cinemachinecam00, true);  // 21
  startRoutine(ChangeStartCamera());

  doTempUpdate = false;  // 22

  CharacterSkinOpened.clear();  // 23
  for (int n = 1; n < keys::kCharacterCount; ++n)
    if (prefs.getInt(keys::character(n), 0) == 1) CharacterSkinOpened.push_back(n);

  CheckS2();  // 24
  CheckS4();
  CheckS6();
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
