#include "content/game_scene.h"

#include "actors/pet_follow.h"

#include "base/tags.h"
#include "content/character_templates.h"
#include "content/figure_parts.h"
#include "content/game.h"
#include "content/game_scene_parts.h"
#include "content/pet_templates.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/joystick.h"
#include "platform/math.h"
#include "platform/render_settings.h"

namespace bf {

Button& SceneBuild::gmButton(const std::string& operation, GameObject& parent, std::string label, Vec2 anchor,
                             Vec2 pos, Vec2 size, bool active, OpArg arg) {
  Button& b = ui.button(operation, parent, std::move(label), anchor, pos, size, active);
  b.add(ButtonAction::call(gmObject, GameManager::kClassName, operation, std::move(arg)));
  return b;
}

namespace {

std::vector<Picture> pictures(const std::string& prefix, int count, Vec2 size = {200, 200}) {
  std::vector<Picture> out;
  for (int i = 0; i < count; ++i) out.push_back(picture(prefix + std::to_string(i), size));
  return out;
}

Material sky(const std::string& name, Color c) { return Material{name, c}; }

void buildCameras(SceneBuild& s) {
  World& w = s.world;
  GameManager& gm = s.gm;
  // The start view, shown for 0.1 s: the arena from high behind the start.
  GameObject& start = w.createObject("Cinemachinecam00");
  start.transform().setPosition({0, 14, -14});
  start.transform().setRotation(math::euler(45, 0, 0));
  auto& startCam = start.addComponent<VirtualCamera>();
  startCam.priority = 30;
  startCam.pivotDistance = math::distance(Vec3{0, 14, -14}, Vec3{0, 0, 0});  // framing the centre
  start.setActive(false);
  gm.Cinemachinecam00 = start;

  // The menu's and the role screen's view: the character at the centre of the
  // arena seen whole from a little in front and to its right, in the free band
  // between the level's title and the upgrade cards (it looks below the figure
  // to lift it into that band).
  GameObject& role = w.createObject("Cinemachinecam0");
  const Vec3 eye{2.8f, 2.9f, 5.6f}, lookAt{0, -0.45f, 0};
  role.transform().setPosition(eye);
  role.transform().setRotation(math::lookRotation(lookAt - eye, {0, 1, 0}));
  auto& roleCam = role.addComponent<VirtualCamera>();
  roleCam.priority = 20;
  roleCam.pivotDistance = math::distance(lookAt, eye);
  gm.Cinemachinecam0 = role;

  GameObject& play = w.createObject("cinemachineVirtualCamera");
  play.setTag(std::string(tags::vcam));
  play.transform().setPosition({0, 9, -8});
  // Looks down on the arena from behind the player; the framing distance is along
  // this view, from the middle of the player's figure. Kills push it back; a
  // figure that outgrows that is kept to at most 22 % of the view's height.
  play.transform().setRotation(math::euler(48, 0, 0));
  auto& cam = play.addComponent<VirtualCamera>();
  cam.priority = 10;
  cam.cameraDistance = 12;
  cam.verticalFovDegrees = 55;
  cam.targetHeightPerScale = figure::kHeight;
  cam.maxTargetShare = 0.22f;
  gm.cinemachineVirtualCamera = cam;
  gm.cinemachineBasicMultiChannelPerlin = play.addComponent<CameraNoise>();
}

void fillSceneData(SceneBuild& s) {
  World& w = s.world;
  GameManager& gm = s.gm;
  gm.SwordCharacter = characterList(w, "SwordCharacter");
  gm.AssasinCharacter = characterList(w, "AssasinCharacter");
  gm.HunterCharacter = characterList(w, "HunterCharacter");
  gm.GunCharacter = characterList(w, "GunCharacter");
  gm.CaptainCharacter = characterList(w, "CaptainCharacter");
  gm.TrapperCharacter = characterList(w, "TrapperCharacter");
  gm.RainbowChar = w.findTemplate("RainbowChar");
  gm.BunzoChar = w.findTemplate("BunzoChar");
  gm.HuggyChar = w.findTemplate("HuggyChar");
  gm.MommyChar = w.findTemplate("MommyChar");
  gm.VongBaoVe = w.findTemplate("VongBaoVe");
  gm.VongBaoVe1 = w.findTemplate("VongBaoVe1");
  gm.BloodForPlayer = w.findTemplate("BloodForPlayer");
  gm.cointEffectPrefab = w.findTemplate("cointEffectPrefab");
  // A run along a row of coins picks up several within one burst's 0.6 s:
  // room for that many is made with the scene, not in the middle of play.
  if (gm.cointEffectPrefab) w.prepare(*gm.cointEffectPrefab, 8, &gm.gameObject());

  gm.weaponSword = pictures("weaponSword", 17);
  gm.weaponAssasin = pictures("weaponAssasin", 17);
  gm.weaponHunter = pictures("weaponHunter", 14);
  gm.weaponGunner = pictures("weaponGunner", 14);
  gm.weaponCaptain = pictures("weaponCaptain", 17);
  gm.weaponTrapper = pictures("weaponTrapper", 14);
  gm.RainboowSprite = picture("RainboowSprite", {260, 260});
  gm.BunzoSprite = picture("BunzoSprite", {260, 260});
  gm.HuggySprite = picture("HuggySprite", {260, 260});
  gm.MommySprite = picture("MommySprite", {260, 260});
  gm.RewardSkins = pictures("RewardSkins", 32, {240, 240});
  gm.PetSkins = pictures("PetSkins", 8, {240, 240});

  gm.somemp1 = "somemp1";
  gm.somemp2 = "somemp2";
  gm.somemp3 = "somemp3";
  for (const std::string* track : {&gm.somemp1, &gm.somemp2, &gm.somemp3}) Audio::of(w).addClip(*track, 95);
  gm.ReviveTimeCount = 5;
  gm.sky1 = sky("sky1", {0.98f, 0.62f, 0.45f, 1});
  gm.sky2 = sky("sky2", {0.45f, 0.35f, 0.75f, 1});
  gm.sky3 = sky("sky3", {0.35f, 0.80f, 0.70f, 1});
  gm.sky4 = sky("sky4", {0.95f, 0.85f, 0.40f, 1});
  gm.sky5 = sky("sky5", {0.20f, 0.25f, 0.40f, 1});
  gm.tranMat = Material{"tranMat", {1, 1, 1, 0.45f}};
  gm.playerMat = Material{"playerMat", Color::white()};
}

}  // namespace

void buildGameScene(World& world, const GameSettings& /*settings*/) {
  RenderSettings::of(world).sky = Material{"DaySky", {0.55f, 0.75f, 0.95f, 1}};

  GameObject& gmObject = world.createObject("GameManager");
  GameManager& gm = gmObject.addComponent<GameManager>();
  UiBuilder ui(world);
  GameObject& canvas = ui.root("Canvas");
  SceneBuild s{world, gm, gmObject, ui, canvas};

  GameObject& anchor = world.createObject("PlayerInitiate");
  gm.PlayerInitiate = anchor;
  GameObject& ped = world.createObject("pedSpawn");
  ped.setActive(false);
  gm.pedSpawn = ped;
  // The floating stick the player steers with; it appears wherever the finger lands.
  GameObject& stick = world.createObject("Joyst");
  stick.setTag(std::string(tags::joyst));
  s.stick = &stick.addComponent<Joystick>();
  GameObject& pet = world.createObject("petFollowerObject");
  pet.addComponent<PetFollow>().PetArray = petTemplates(world);
  gm.petFollowerObject = pet;

  buildCameras(s);
  fillSceneData(s);
  buildMenu(s);
  buildShopScreens(s);
  buildRoleScreens(s);
  buildPlayScreens(s);
  buildRewardBits(s);
  buildWheel(s);
  buildPausePanel(s);
  buildEffects(s);
}

}  // namespace bf
