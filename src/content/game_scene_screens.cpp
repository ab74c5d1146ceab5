// The role screens, the in-play display, the lose and win screens and the
// praise banners.
#include "content/game_scene_parts.h"
#include "flow/praise_banner.h"

namespace bf {

void buildRoleScreens(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;
  // Play opens the role screen.
  GameObject& role = ui.root("ChooseRole", &s.canvas, false);
  GameObject& taken = ui.root("ChooseRole2", &s.canvas, false);
  gm.ChooseRole = role;
  gm.ChooseRole2 = taken;
  s.tapPlay->add(ButtonAction::hide(*s.menu)).add(ButtonAction::show(role));

  gm.ChooseRoleBGImageJustForChangeColor =
      ui.image("ChooseRoleBGImageJustForChangeColor", role, picture("roleBackground", {1080, 1920}), kCenter, {0, 0},
               {1080, 1920});
  gm.RoleText = ui.text("RoleText", role, "SWORD", kTop, {0, -260}, {900, 140}, 96);
  gm.WeI = ui.image("WeI", role, Picture{}, kCenter, {0, 260}, {300, 300});

  const char* offers[] = {"S1", "S2", "S3"};
  Ref<Text>* labels[] = {&gm.SRoleText1, &gm.SRoleText2, &gm.SRoleText3};
  Ref<Image>* images[] = {&gm.SImage1, &gm.SImage2, &gm.SImage3};
  for (int i = 0; i < 3; ++i) {
    float x = static_cast<float>(i - 1) * 340;
    Button& b = s.gmButton(offers[i], role, "", kCenter, {x, -260}, {300, 380});
    *images[i] = ui.image("SImage" + std::to_string(i + 1), b.gameObject(), Picture{}, kCenter, {0, 40}, {220, 220});
    *labels[i] = ui.text("SRoleText" + std::to_string(i + 1), b.gameObject(), "", kBottom, {0, 60}, {290, 70}, 40);
  }
  // Confirming closes whichever role screen is up and shows the in-play display.
  for (GameObject* screen : {&role, &taken}) {
    Button& done = s.gmButton("DoneSelectRole", *screen, "FIGHT!", kBottom, {0, 260}, {560, 170});
    done.add(ButtonAction::hide(role)).add(ButtonAction::hide(taken));
  }
}

void buildPlayScreens(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;

  GameObject& play = ui.root("GamePlayUI", &s.canvas);
  gm.GamePlayUI = play;
  // Both confirm buttons of the role screens bring it up.
  for (GameObject* g : s.world.objects())
    if (g->name() == "DoneSelectRole")
      if (Button* done = g->getComponent<Button>()) done->add(ButtonAction::show(play));
  gm.PlayerLeftT = ui.text("PlayerLeftT", play, "PLAYERS LEFT", kTop, {-90, -260}, {420, 70}, 40).gameObject();
  GameObject& leftN = ui.panel("PlayerLeftN", play, kTop, {170, -260}, {120, 70});
  gm.PlayerLeftN = leftN;
  gm.numberPlayerLeft = ui.text("numberPlayerLeft", leftN, "0", kCenter, {0, 0}, {120, 70}, 48);
  Image& progress = ui.image("countEnemyLeftByImage", play, picture("progressBar", {700, 40}), kTop, {0, -330},
                             {700, 40});
  progress.fillMethod = FillMethod::Horizontal;
  progress.setFillAmount(0);
  gm.countEnemyLeftByImage = progress;
  gm.StartIn3s = ui.text("StartIn3s", play, "STARTING IN 3", kCenter, {0, 300}, {900, 120}, 80, false);
  gm.T = ui.text("T", play, "", kTop, {0, -420}, {300, 90}, 64, false);
  GameObject& indicators = ui.root("maskIndicator", &play);
  gm.maskIndicator = indicators.addComponent<RectMask>();

  const char* boosters[] = {"Booster1", "Booster2", "Booster3"};
  ObjectRef* boosterFields[] = {&gm.Booster1, &gm.Booster2, &gm.Booster3};
  for (int i = 0; i < 3; ++i) {
    Button& b = ui.button(boosters[i], play, "", {1.0f, 0.0f}, {-120, 520 + 200.0f * static_cast<float>(i)},
                          {170, 170});
    *boosterFields[i] = b.gameObject();
  }
  gm.countDownTimeBoost1 = ui.text("countDownTimeBoost1", *gm.Booster1, "", kCenter, {0, 0}, {160, 80}, 44);
  gm.countDownTimeBoost2 = ui.text("countDownTimeBoost2", *gm.Booster2, "", kCenter, {0, 0}, {160, 80}, 44);

  // Praise banners: showing one plays it.
  ObjectRef* praise[] = {&gm.Good, &gm.Great, &gm.Perfect, &gm.DoubleKill, &gm.Multikill};
  const char* praiseNames[] = {"Good", "Great", "Perfect", "DoubleKill", "Multikill"};
  for (int i = 0; i < 5; ++i) {
    GameObject& banner = ui.image(praiseNames[i], s.canvas, picture(praiseNames[i], {700, 220}), kCenter,
                                  {0, 520}, {700, 220}, false)
                             .gameObject();
    banner.addComponent<PraiseBanner>();
    *praise[i] = banner;
  }

  // The lose screen: a radial countdown on the revive button, and the decline.
  GameObject& over = ui.root("GameOverUI", &s.canvas, false);
  gm.GameOverUI = over;
  ui.text("GameOverTitle", over, "YOU DIED", kTop, {0, -300}, {900, 140}, 96);
  Button& revive = s.gmButton("RevivePlayer", over, "REVIVE", kCenter, {0, 60}, {420, 420});
  Image& countdown = ui.image("Revive", revive.gameObject(), picture("reviveRing", {420, 420}), kCenter, {0, 0},
                              {420, 420});
  countdown.fillMethod = FillMethod::Radial360;
  gm.Revive = countdown;
  Button& decline = s.gmButton("Nothanks", over, "NO THANKS", kBottom, {0, 300}, {480, 130});
  decline.gameObject().setName("Nothanksbutton");
  gm.Nothanksbutton = decline.gameObject();

  // The win screen: the reward bar, and (until the coin claim) the next level.
  GameObject& win = ui.root("GameWinUI", &s.canvas, false);
  gm.GameWinUI = win;
  ui.text("GameWinTitle", win, "VICTORY!", kTop, {0, -300}, {900, 140}, 96);
  s.gmButton("RetryLevel", win, "NEXT LEVEL", kBottom, {0, 300}, {560, 170});
  gm.BlockRewardX3Button = ui.panel("BlockRewardX3Button", win, kBottom, {0, 300}, {600, 200}, false);
}

}  // namespace bf
