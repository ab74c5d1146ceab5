// GameManager: the random role at spawn, the three role offers paid by a
// rewarded video, the start of play, the ghost time and the countdown.
#include "actors/player_movement.h"
#include "actors/shared_effects.h"
#include "base/placements.h"
#include "flow/game_manager.h"
#include "flow/roles.h"
#include "platform/audio.h"
#include "platform/ui_button.h"
#include "services/ads_controller.h"
#include "services/firebase_analytics_controller.h"
#include "shell/audio_manager.h"

namespace bf {

namespace {

// Null is the answer for a role that has no list, and roleTemplate then turns to the single
// monster templates. The lists are indexed by character number, so a fighter's look follows
// playerIndex while a monster's does not.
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

// Roles 1 to 5 must match those of fighterTemplates: a role listed in one switch and not in the
// other would pair a fighter's body with a monster's picture, or the reverse.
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
    // A weapon past the end of the list gives an empty picture and does not fall through to the
    // monsters below.
    if (weapon >= 0 && weapon < static_cast<int>(list->size())) return (*list)[static_cast<std::size_t>(weapon)];
    return {};
  }
  // Role 9 arrives through the default, as does a number outside 1 to 9.
  switch (role) {
    case 6: return g.RainboowSprite;
    case 7: return g.BunzoSprite;
    case 8: return g.HuggySprite;
    default: return g.MommySprite;
  }
}

const Template* roleTemplate(const GameManager& g, int role, int playerIndex) {
  if (const auto* list = fighterTemplates(g, role)) {
    // A character without an entry in this role's list yields null, which createCharacter reports
    // as a content error.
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

// The role the created character's template records; the drawn one when it records none.
int recordedRole(const GameObject* character, int drawn) {
  // A roleNumber of 0 or less counts as not recorded. Otherwise the template has the last word, so
  // playerRole can differ from the role that was drawn.
  if (character)
    if (auto* pm = character->getComponentInChildren<PlayerMovement>(true); pm && pm->roleNumber > 0)
      return pm->roleNumber;
  return drawn;
}

void show(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

// Looked up afresh on each call, since takeOffer and a respawn replace the character. Null when
// the anchor is gone or holds no such component, so callers test it.
PlayerMovement* GameManager::playerMovement() const {
  GameObject* anchor = PlayerInitiate.get();
  return anchor ? anchor->getComponentInChildren<PlayerMovement>(true) : nullptr;
}

// Reads playerIndex, which must be settled first: start() and respawnCharacter both set it before
// spawning. It does not remove an earlier character; that is left to the caller. Without a
// template, PlayerObject and playerRole keep their old values.
void GameManager::createCharacter(int role) {
  const Template* t = roleTemplate(*this, role, playerIndex);
  if (!t) {
    world().contentError("no character template for role " + std::to_string(role) + " and character " +
                         std::to_string(playerIndex));
    return;
  }
  PlayerObject = world().instantiate(*t, PlayerInitiate.get());
  playerRole = recordedRole(PlayerObject.get(), role);
}

// The draws share the world's generator, so one added, removed or moved here shifts the results of
// those that follow it.
void GameManager::SpawnPlayer() {
  Random& random = world().random();
  const int role = random.intInclusive(roles::kFirst, roles::kLastFighter);
  createCharacter(role);
  // The range has to fit the role's picture list: 14 weapons for roles 3 and 4, 17 for the others.
  // An index beyond the list would leave the picture empty.
  weaponIndex = random.intInclusive(0, role == 3 || role == 4 ? 13 : 16);
  const Color color = roleColor(role);
  if (Text* t = RoleText.get()) {
    t->text = std::string(roles::info(role).label);
    t->color = color;
  }
  if (Image* i = WeI.get()) {
    i->picture = rolePicture(*this, role, weaponIndex);
    i->setNativeSize();
  }
  if (Image* bg = ChooseRoleBGImageJustForChangeColor.get()) bg->color = color;
  // Drawn before the offered roles are known, so they keep to 0 to 13, the range that roles 3 and
  // 4 use as well.
  w1 = random.intInclusive(0, 13);
  w2 = random.intInclusive(0, 13);
  w3 = random.intInclusive(0, 13);
  // Offers come from all nine roles and are redrawn until they differ. With r1 = 4, an r2 of 4 is
  // thrown away and drawn again; if it then gives 7, r3 must avoid both 4 and 7.
  r1 = random.intInclusive(1, 9);
  do r2 = random.intInclusive(1, 9);
  while (r2 == r1);
  do r3 = random.intInclusive(1, 9);
  while (r3 == r1 || r3 == r2);
  const Ref<Text>* labels[] = {&SRoleText1, &SRoleText2, &SRoleText3};
  const Ref<Image>* images[] = {&SImage1, &SImage2, &SImage3};
  const int offers[] = {r1, r2, r3};
  const int weapons[] = {w1, w2, w3};
  // The r and w members outlive this loop: takeOffer reads them back, so the player gets the role
  // and weapon that the button showed.
  for (int i = 0; i < 3; ++i) {
    if (Text* t = labels[i]->get()) t->text = std::string(roles::info(offers[i]).label);
    if (Image* img = images[i]->get()) img->picture = rolePicture(*this, offers[i], weapons[i]);
  }
}

void GameManager::showOffer(int offer) {
  // The request's own earned mark: only a watched video swaps the role.
  auto earned = std::make_shared<bool>(false);
  // Both callbacks share the flag through a shared_ptr because they can run after this function
  // has returned.
  if (AdsController* ads = AdsController::Instance(world()))
    ads->ShowVideoAds(
        Ref<Component>(this), [earned] { *earned = true; },
        [this, earned, offer] {
          if (*earned) {
            takeOffer(offer);
            return;
          }
          // Nothing was earned, so time runs at normal speed and the three buttons accept taps
          // again.
          world().setTimeScale(1);
          for (const ObjectRef* b : {&Booster1, &Booster2, &Booster3})
            if (GameObject* g = b->get())
              if (Button* button = g->getComponent<Button>()) button->interactable = true;
        },
        placements::chooseRole);
  // From here on the code runs whether or not there is an ads controller, and does not depend on
  // how the video ends.
  if (Image* i = WeI.get()) i->setNativeSize();
  ClickHaptic();
}

// The offer must be 1 to 3, as it indexes the arrays unchecked after one is subtracted. Offer 2
// with r2 = 7 and w2 = 5 creates BunzoChar and sets weaponIndex to 5, yet shows BunzoSprite, since
// the weapon picks a picture just for roles 1 to 5.
void GameManager::takeOffer(int offer) {
  const Ref<Text>* labels[] = {&SRoleText1, &SRoleText2, &SRoleText3};
  const int offerRoles[] = {r1, r2, r3};
  const int weapons[] = {w1, w2, w3};
  const auto i = static_cast<std::size_t>(offer - 1);
  const int role = offerRoles[i];
  if (Text* t = RoleText.get())
    if (Text* label = labels[i]->get()) t->text = label->text;
  weaponIndex = weapons[i];
  // Destroyed before createCharacter, which overwrites PlayerObject and with it the reference to
  // the old character.
  if (GameObject* old = PlayerObject.get()) world().destroy(*old);
  createCharacter(role);
  if (Image* img = WeI.get()) img->picture = rolePicture(*this, role, weaponIndex);
  if (roles::isMonster(role)) {
    // Ghost3s chooses its ring by this flag, and StartingIn3 its boosters.
    isPlayerMonster = true;
    if (Image* img = WeI.get()) img->setNativeSize();
  }
  const Color color = roleColor(role);
  if (Text* t = RoleText.get()) t->color = color;
  if (Image* bg = ChooseRoleBGImageJustForChangeColor.get()) bg->color = color;
  if (PlayerMovement* pm = playerMovement()) pm->UpdateWeapon();
  show(ChooseRole, false);
  show(ChooseRole2, true);
}

void GameManager::S1() { showOffer(1); }
void GameManager::S2() { showOffer(2); }
void GameManager::S3() { showOffer(3); }

void GameManager::TapPLay() {
  if (AudioSource* music = shared_effects::musicSource(world())) music->pause();
  startTime = static_cast<float>(time().gameTime);
  if (FirebaseAnalyticsController* a = FirebaseAnalyticsController::instanceIn(world())) a->LogEventLevelStart();
}

// Ends the hold that holdTheLevel put on the level. The two routines run side by side: the
// countdown takes three seconds and the ghost time four, so the ghost outlasts the label by one.
// The pause is lifted at once, not when the countdown ends.
void GameManager::DoneSelectRole() {
  show(Cinemachinecam0, false);
  isGamePause = false;
  // Drawn even when there is no music source, so the number of draws does not depend on it.
  const int track = world().random().intInclusive(1, 3);
  if (AudioSource* music = shared_effects::musicSource(world())) {
    const std::string& name = track == 1 ? somemp1 : track == 2 ? somemp2 : somemp3;
    music->clip = Audio::of(world()).clip(name);
    // Muting holds back the playing alone; the clip is already in place.
    if (!AudioManager::musicMuted(world())) music->play();
  }
  if (PlayerMovement* pm = playerMovement()) pm->EnableGh();
  startRoutine(Ghost3s());
  startRoutine(StartingIn3());
}

void GameManager::GhostIn3s() {
  if (PlayerMovement* pm = playerMovement()) pm->EnableGh();
  startRoutine(Ghost3s());
}

Routine GameManager::Ghost3s() {
  ObjectRef ring;
  GameObject* anchor = PlayerInitiate.get();
  const Template* t = isPlayerMonster ? VongBaoVe1 : VongBaoVe;
  // The ring is hung on the anchor's first child, so front() needs a child to be there.
  if (anchor && !anchor->children().empty() && t) {
    GameObject& copy = world().instantiate(*t, anchor->children().front());
    copy.setActive(true);
    ring = copy;
  }
  co_await waitSeconds(4);
  // The character is looked up after the wait, as it may have been replaced during those four
  // seconds.
  if (PlayerMovement* pm = playerMovement()) pm->DisableGh();
  show(ring, false);
  if (RectMask* mask = maskIndicator.get()) mask->setEnabled(false);
}

Routine GameManager::StartingIn3() {
  if (isPlayerMonster && level > 0) {
    show(Booster1, false);
    show(Booster2, true);
    show(Booster3, true);
  }
  int c = 3;
  Text* label = StartIn3s.get();
  if (label) label->gameObject().setActive(true);
  while (c > 0) {
    // Lowered before it is shown, so the label reads 2, 1 and 0, one second each.
    c -= 1;
    // Fetched again on every pass, because the label may have gone while the routine was waiting.
    if (Text* t = StartIn3s.get()) t->text = "STARTING IN " + std::to_string(c);
    co_await waitSeconds(1);
  }
  if (Text* t = StartIn3s.get()) t->gameObject().setActive(false);
}

}  // namespace bf
