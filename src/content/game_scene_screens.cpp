// The role screens, the in-play display, the lose and win screens, the praise
// banners and the pause panel with the sound settings.
//
// The fight's top strip belongs to the counters: the players left, then the
// progress bar under it. Banners, titles and the countdown all sit below the
// bar, so none ever covers them.
#include "content/game_scene_parts.h"
#include "flow/praise_banner.h"
#include "shell/audio_manager.h"

namespace bf {

namespace {

// A screen's title on its ribbon, below the fight's counters.
Text& title(UiBuilder& ui, const std::string& name, GameObject& screen, const char* text, const char* ribbon) {
  ui.image(name + "Ribbon", screen, picture(ribbon, {880, 170}), kTop, {0, -420}, {880, 170});
  return ui.text(name, screen, text, kTop, {0, -428}, {760, 140}, 92);
}

// The music and sound-effect switches, under resume on the pause panel: the
// one panel a player reaches from the menu and in the fight alike. Their
// AudioManager sits on an object of its own that is up from the scene's start,
// so the stored settings hold before any music plays, whether or not the panel
// is ever opened.
void buildSoundSettings(SceneBuild& s, GameObject& panel) {
  UiBuilder& ui = s.ui;
  GameObject& holder = s.world.createObject(AudioManager::kClassName);
  AudioManager& audio = holder.addComponent<AudioManager>();
  struct Switch {
    const char* operation;
    const char* label;  // the label's field
    const char* icon;
    float y;
    Ref<Text>& text;
  };
  for (const Switch& sw : {Switch{"MusicTogger", "Soundtext", "iconMusic", -250, audio.Soundtext},
                           Switch{"SFXTogger", "SFXtext", "iconSound", -440, audio.SFXtext}}) {
    Button& b = ui.button(sw.operation, panel, "", kCenter, {0, sw.y}, {560, 150});
    UiBuilder::face(b, "buttonBlue");
    b.add(ButtonAction::call(holder, AudioManager::kClassName, sw.operation));
    ui.image(std::string(sw.operation) + "Icon", b.gameObject(), picture(sw.icon, {96, 96}), kCenter, {-200, 4},
             {96, 96});
    // Blank until the settings are loaded at the scene's start.
    sw.text = ui.text(sw.label, b.gameObject(), "", kCenter, {50, 0}, {400, 110}, 52);
  }
}

}  // namespace

void buildRoleScreens(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;
  // Play opens the role screen.
  GameObject& role = ui.root("ChooseRole", &s.canvas, false);
  GameObject& taken = ui.root("ChooseRole2", &s.canvas, false);
  gm.ChooseRole = role;
  gm.ChooseRole2 = taken;
  // The role's name, over whichever role screen is up: after a video the
  // screen that follows names the role taken.
  GameObject& header = ui.root("RoleHeader", &s.canvas, false);
  s.tapPlay->add(ButtonAction::hide(*s.menu)).add(ButtonAction::show(role)).add(ButtonAction::show(header));

  gm.ChooseRoleBGImageJustForChangeColor =
      ui.image("ChooseRoleBGImageJustForChangeColor", role, picture("roleBackground", {1080, 1920}), kCenter, {0, 0},
               {1080, 1920});
  ui.image("RoleRibbon", header, picture("ribbonDark", {880, 170}), kTop, {0, -250}, {880, 170});
  gm.RoleText = ui.text("RoleText", header, "SWORD", kTop, {0, -258}, {760, 140}, 92);
  gm.WeI = ui.image("WeI", role, Picture{}, kCenter, {0, 260}, {300, 300});

  // Each offer costs a rewarded video: its card carries the video badge.
  ui.text("RoleOfferHint", role, "WATCH A VIDEO TO SWITCH ROLE", kCenter, {0, -10}, {1000, 60}, 38);
  const char* offers[] = {"S1", "S2", "S3"};
  Ref<Text>* labels[] = {&gm.SRoleText1, &gm.SRoleText2, &gm.SRoleText3};
  Ref<Image>* images[] = {&gm.SImage1, &gm.SImage2, &gm.SImage3};
  for (int i = 0; i < 3; ++i) {
    float x = static_cast<float>(i - 1) * 340;
    const std::string n = std::to_string(i + 1);
    Button& b = s.gmButton(offers[i], role, "", kCenter, {x, -260}, {300, 380});
    UiBuilder::face(b, "buttonBlue");
    *images[i] = ui.image("SImage" + n, b.gameObject(), Picture{}, kCenter, {0, 40}, {220, 220});
    *labels[i] = ui.text("SRoleText" + n, b.gameObject(), "", kBottom, {0, 60}, {290, 70}, 40);
    ui.image("SVideo" + n, b.gameObject(), picture("videoBadge", {96, 72}), kTopRight, {14, 18}, {96, 72});
  }
  ui.text("NewRoleCaption", taken, "YOUR NEW ROLE", kTop, {0, -190}, {900, 70}, 50);
  // Confirming closes whichever role screen is up and shows the in-play display.
  for (GameObject* screen : {&role, &taken}) {
    Button& done = s.gmButton("DoneSelectRole", *screen, "FIGHT!", kBottom, {0, 250}, {600, 190});
    UiBuilder::face(done, "playButton");
    if (Text* t = UiBuilder::labelOf(done)) t->fontSize = 76;
    done.add(ButtonAction::hide(role)).add(ButtonAction::hide(taken)).add(ButtonAction::hide(header));
  }
}

void buildPlayScreens(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;

  GameObject& play = ui.root("GamePlayUI", &s.canvas);
  gm.GamePlayUI = play;
  // The stick is part of the fight's display.
  if (s.stick) s.stick->shownWith = play;
  // Both confirm buttons of the role screens bring it up.
  for (GameObject* g : s.world.objects())
    if (g->name() == "DoneSelectRole")
      if (Button* done = g->getComponent<Button>()) done->add(ButtonAction::show(play));
  ui.image("PlayersLeftPill", play, picture("pill", {620, 90}), kTop, {0, -240}, {620, 90});
  gm.PlayerLeftT = ui.text("PlayerLeftT", play, "PLAYERS LEFT", kTop, {-90, -250}, {420, 70}, 40).gameObject();
  GameObject& leftN = ui.panel("PlayerLeftN", play, kTop, {170, -250}, {120, 70});
  gm.PlayerLeftN = leftN;
  gm.numberPlayerLeft = ui.text("numberPlayerLeft", leftN, "0", kCenter, {0, 0}, {120, 70}, 52);
  Image& progress = ui.image("countEnemyLeftByImage", play, picture("progressBar", {700, 40}), kTop, {0, -352},
                             {700, 40});
  progress.fillMethod = FillMethod::Horizontal;
  progress.setFillAmount(0);
  gm.countEnemyLeftByImage = progress;
  gm.StartIn3s = ui.text("StartIn3s", play, "STARTING IN 3", kCenter, {0, 250}, {900, 120}, 80, false);
  // A bonus level's timer takes the players-left pill, whose words it hides.
  gm.T = ui.text("T", play, "", kTop, {0, -240}, {300, 80}, 60, false);
  GameObject& indicators = ui.root("maskIndicator", &play);
  gm.maskIndicator = indicators.addComponent<RectMask>();

  // The boosters down the right edge, each its icon over what it does, with the
  // video badge that pays for it.
  struct Booster {
    const char* name;
    const char* label;
    const char* icon;
    const char* operation;
    ObjectRef* field;
  };
  const Booster boosters[] = {{"Booster1", "GHOST", "iconGhost", "booster1", &gm.Booster1},
                              {"Booster2", "FREEZE", "iconFreeze", "booster2", &gm.Booster2},
                              {"Booster3", "LIGHTNING", "iconBolt", "booster3", &gm.Booster3}};
  for (int i = 0; i < 3; ++i) {
    const Booster& booster = boosters[i];
    Button& b = ui.button(booster.name, play, "", {1.0f, 0.0f}, {-36, 470 + 230.0f * static_cast<float>(i)},
                          {180, 200});
    b.add(ButtonAction::call(s.gmObject, GameManager::kClassName, booster.operation, {}));
    UiBuilder::face(b, "buttonPurple");
    ui.image(std::string(booster.name) + "Icon", b.gameObject(), picture(booster.icon, {120, 120}), kTop, {0, -16},
             {120, 120});
    ui.text(std::string(booster.name) + "Label", b.gameObject(), booster.label, kBottom, {0, 14}, {176, 46}, 28);
    ui.image(std::string(booster.name) + "Video", b.gameObject(), picture("videoBadge", {64, 48}), kTopRight,
             {10, 12}, {64, 48});
    *booster.field = b.gameObject();
  }
  gm.countDownTimeBoost1 = ui.text("countDownTimeBoost1", *gm.Booster1, "", kTop, {0, -36}, {160, 80}, 48);
  gm.countDownTimeBoost2 = ui.text("countDownTimeBoost2", *gm.Booster2, "", kTop, {0, -36}, {160, 80}, 48);

  // Praise banners: showing one plays it.
  ObjectRef* praise[] = {&gm.Good, &gm.Great, &gm.Perfect, &gm.DoubleKill, &gm.Multikill};
  const char* praiseNames[] = {"Good", "Great", "Perfect", "DoubleKill", "Multikill"};
  for (int i = 0; i < 5; ++i) {
    GameObject& banner = ui.image(praiseNames[i], s.canvas, picture(praiseNames[i], {700, 220}), kCenter,
                                  {0, 430}, {700, 220}, false)
                             .gameObject();
    banner.addComponent<PraiseBanner>();
    *praise[i] = banner;
  }

  // The lose screen: a radial countdown on the revive button, and the decline.
  GameObject& over = ui.root("GameOverUI", &s.canvas, false);
  gm.GameOverUI = over;
  ui.backdrop("GameOverBackdrop", over);
  title(ui, "GameOverTitle", over, "YOU DIED", "ribbonRed");
  Button& revive = s.gmButton("RevivePlayer", over, "REVIVE", kCenter, {0, 40}, {440, 440});
  UiBuilder::face(revive, "reviveButton");
  if (Text* t = UiBuilder::labelOf(revive)) {
    t->gameObject().getComponent<RectTransform>()->place(kCenter, {0, 10}, {320, 90});
    t->fontSize = 64;
  }
  ui.image("ReviveVideoBadge", revive.gameObject(), picture("videoBadge", {110, 82}), kCenter, {0, 110},
           {110, 82});
  Image& countdown = ui.image("Revive", revive.gameObject(), picture("reviveRing", {440, 440}), kCenter, {0, 0},
                              {440, 440});
  countdown.fillMethod = FillMethod::Radial360;
  gm.Revive = countdown;
  Button& decline = s.gmButton("Nothanks", over, "NO THANKS", kBottom, {0, 300}, {480, 130});
  UiBuilder::face(decline, "buttonDark");
  decline.gameObject().setName("Nothanksbutton");
  gm.Nothanksbutton = decline.gameObject();

  // The win screen: the reward bar, and (until the coin claim) the next level.
  GameObject& win = ui.root("GameWinUI", &s.canvas, false);
  gm.GameWinUI = win;
  ui.backdrop("GameWinBackdrop", win);
  title(ui, "GameWinTitle", win, "VICTORY!", "ribbonGold");
  Button& next = s.gmButton("RetryLevel", win, "NEXT LEVEL", kBottom, {0, 220}, {560, 170});
  UiBuilder::face(next, "playButton");
  if (Text* t = UiBuilder::labelOf(next)) t->fontSize = 60;
  // The multiplier bar and its blocker come with the rewards (buildRewardBits).
}

void buildPausePanel(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  GameObject& paused = ui.root("PausePanel", &s.canvas, false);
  if (s.pause) s.pause->add(ButtonAction::show(paused));
  ui.backdrop("PauseBackdrop", paused);
  title(ui, "PauseTitle", paused, "PAUSED", "ribbonBlue");
  Button& resume = s.gmButton("TimeResume", paused, "RESUME", kCenter, {0, 0}, {560, 190});
  UiBuilder::face(resume, "playButton");
  if (Text* t = UiBuilder::labelOf(resume)) t->fontSize = 64;
  resume.add(ButtonAction::hide(paused));
  buildSoundSettings(s, paused);
}

}  // namespace bf
