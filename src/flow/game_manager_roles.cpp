// GameManager: the random role at spawn, the three role offers and the start of play.
//
// Offers are paid by a rewarded video through the ad facade, which comes with the
// ads work; until then no video is ever ready, so an offer button only resizes
// the weapon picture and clicks, as it does on a phone with no ad to show.
#include "flow/game_manager.h"
#include "flow/roles.h"
#include "flow/tags.h"

namespace bf {

namespace {

const std::vector<const Template*>* fighterTemplates(const GameManager& g, int role) {
  switch (role) {
    case 1: return &g.SwordCharacter;
    case 2: return &g.AssasinCharacter;
    case 3: return &g.HunterCharacter;
    case 4: return &g.GunCharacter;
    case 5: return &g.CaptainCharacter;
    default: return nullptr;
  }
}

const std::vector<Picture>* weaponPictures(const GameManager& g, int role) {
  switch (role) {
    case 1: return &g.weaponSword;
    case 2: return &g.weaponAssasin;
    case 3: return &g.weaponHunter;
    case 4: return &g.weaponGunner;
    case 5: return &g.weaponCaptain;
    default: return nullptr;
  }
}

// The picture of a role: its weapon variant, or the monster itself.
Picture rolePicture(const GameManager& g, int role, int weapon) {
  if (const auto* list = weaponPictures(g, role)) {
    if (weapon >= 0 && weapon < static_cast<int>(list->size())) return (*list)[static_cast<std::size_t>(weapon)];
    return {};
  }
  switch (role) {
    case 6: return g.RainboowSprite;
    case 7: return g.BunzoSprite;
    case 8: return g.HuggySprite;
    default: return g.MommySprite;
  }
}

const Template* roleTemplate(const GameManager& g, int role, int playerIndex) {
  if (const auto* list = fighterTemplates(g, role)) {
    if (playerIndex >= 0 && playerIndex < static_cast<int>(list->size()))
      return (*list)[static_cast<std::size_t>(playerIndex)];
    return nullptr;
  }
  switch (role) {
    case 6: return g.RainbowChar;
    case 7: return g.BunzoChar;
    case 8: return g.HuggyChar;
    default: return g.MommyChar;
  }
}

Color roleColor(const GameManager& g, int role) {
  std::string_view field = roles::info(role).colorField;
  if (field == "vang") return g.vang;
  if (field == "AsColor") return g.AsColor;
  if (field == "HunterColor") return g.HunterColor;
  if (field == "GunColo") return g.GunColo;
  if (field == "CaptainColor") return g.CaptainColor;
  if (field == "duong") return g.duong;
  if (field == "nau") return g.nau;
  return g.hong;
}

}  // namespace

void GameManager::SpawnPlayer() {
  Random& random = world().random();
  const int role = random.intInclusive(roles::kFirst, roles::kLastFighter);  // 1
  playerRole = role;
  if (const Template* t = roleTemplate(*this, role, playerIndex)) {          // 2
    PlayerObject = world().instantiate(*t, PlayerInitiate.get());
  } else {
    world().contentError("no character template for role " + std::to_string(role) + " and character " +
                         std::to_string(playerIndex));
  }
  weaponIndex = random.intInclusive(0, role == 3 || role == 4 ? 13 : 16);  // 3
  const Color color = roleColor(*this, role);                              // 4
  if (Text* t = RoleText.get()) {
    t->text = std::string(roles::info(role).label);
    t->color = color;
  }
  if (Image* i = WeI.get()) {
    i->picture = rolePicture(*this, role, weaponIndex);
    i->setNativeSize();  // 5
  }
  if (Image* bg = ChooseRoleBGImageJustForChangeColor.get()) bg->color = color;
  w1 = random.intInclusive(0, 13);  // 6
  w2 = random.intInclusive(0, 13);
  w3 = random.intInclusive(0, 13);
  r1 = random.intInclusive(1, 9);  // 7
  do r2 = random.intInclusive(1, 9);
  while (r2 == r1);
  do r3 = random.intInclusive(1, 9);
  while (r3 == r1 || r3 == r2);
  const Ref<Text>* labels[] = {&SRoleText1, &SRoleText2, &SRoleText3};  // 8
  const Ref<Image>* images[] = {&SImage1, &SImage2, &SImage3};
  const int offers[] = {r1, r2, r3};
  const int weapons[] = {w1, w2, w3};
  for (int i = 0; i < 3; ++i) {
    if (Text* t = labels[i]->get()) t->text = std::string(roles::info(offers[i]).label);
    if (Image* img = images[i]->get()) img->picture = rolePicture(*this, offers[i], weapons[i]);
  }
}

void GameManager::S1() {
  // No rewarded video is ready yet: the role stays as it is.
  if (Image* i = WeI.get()) i->setNativeSize();
  ClickHaptic();
}
void GameManager::S2() { S1(); }
void GameManager::S3() { S1(); }

void GameManager::TapPLay() { startTime = static_cast<float>(time().gameTime); }

void GameManager::DoneSelectRole() {
  if (GameObject* cam = Cinemachinecam0.get()) cam->setActive(false);
  isGamePause = false;
}

}  // namespace bf
