// The level menu: level and coin labels, play, the menu buttons, the upgrade
// panel, the vibration switch, pause, and the rate-us panel.
//
// Layout, top to bottom: pause and coins; the level; the wheel, shop and skins
// down the left and the vibration switch on the right, clear of the fighters in
// the middle; the three upgrades; play, the biggest and brightest button, above
// the banner ad's strip.
#include "content/game_scene_parts.h"

namespace bf {

namespace {

// One row of the upgrade panel: the level label, the coin button (the stat's
// icon and name, the price by a coin, and a second level label kept hidden: the
// row's own label says the level once, whichever button is up), the video
// button (hidden), the max badge (hidden) and the success effect (hidden).
struct StatRow {
  const char* stat;       // "Speed", "Size", "AtkSpeed"
  const char* title;      // what the player reads
  const char* icon;
  const char* upgrade;    // coin-upgrade operation
  const char* adsUpgrade; // video-upgrade operation
  const char* priceName;  // the price label's field
  const char* success;
};

constexpr Vec2 kStatButton{300, 330};

// The stat's icon at the top of one of its buttons, its name under the icon
// (or, on the max badge, at the bottom, under the badge's own word).
void statFace(UiBuilder& ui, GameObject& button, const StatRow& row, const std::string& prefix,
              bool nameAtBottom = false) {
  ui.image(prefix + "Icon", button, picture(row.icon, {120, 120}), kTop, {0, -26}, {124, 124});
  if (nameAtBottom) ui.text(prefix + "Name", button, row.title, kBottom, {0, 30}, {290, 60}, 34);
  else ui.text(prefix + "Name", button, row.title, kTop, {0, -154}, {290, 60}, 34);
}

void statRow(SceneBuild& s, GameObject& panel, const StatRow& row, float x, Ref<Text>& price, Ref<Text>& lv,
             Ref<Text>& lv2, ObjectRef& maxBadge, ObjectRef& adsBtn, ObjectRef& success) {
  UiBuilder& ui = s.ui;
  std::string stat = row.stat;
  GameObject& column = ui.panel(stat + "Column", panel, {0.5f, 0.5f}, {x, 0}, {320, 400});
  // Blank until the set-up writes the level; at the top level it writes none
  // and the badge below says it all.
  lv2 = ui.text(stat + "LV2", column, "", kTop, {0, 0}, {300, 56}, 40);

  Button& coinBtn = s.gmButton(row.upgrade, column, "", kBottom, {0, 0}, kStatButton);
  GameObject& coinFace = coinBtn.gameObject();
  statFace(ui, coinFace, row, stat);
  ui.image(stat + "PricePill", coinFace, picture("pill", {240, 76}), kBottom, {0, 28}, {244, 78});
  ui.image(stat + "Coin", coinFace, picture("coin", {60, 60}), kBottom, {-80, 37}, {60, 60});
  price = ui.text(row.priceName, coinFace, "50", kBottom, {26, 34}, {170, 66}, 46);
  lv = ui.text(stat + "LV", coinFace, "LV1", kTop, {0, -8}, {280, 50}, 36, false);

  Button& ads = s.gmButton(row.adsUpgrade, column, "FREE", kBottom, {0, 0}, kStatButton, false);
  UiBuilder::face(ads, "buttonPurple");
  if (Text* free = UiBuilder::labelOf(ads)) {
    free->gameObject().getComponent<RectTransform>()->place(kBottom, {28, 34}, {170, 66});
    free->fontSize = 46;
  }
  ads.gameObject().setName(stat + "AdsBtn");
  statFace(ui, ads.gameObject(), row, stat + "Ads");
  ui.image(stat + "AdsVideo", ads.gameObject(), picture("videoBadge", {80, 60}), kBottom, {-78, 38}, {84, 62});
  adsBtn = ads.gameObject();

  Text& max = ui.text(stat + "Max", column, "MAX", kBottom, {0, 0}, kStatButton, 64, false);
  max.gameObject().addComponent<Image>(picture("maxBadge", kStatButton));
  statFace(ui, max.gameObject(), row, stat + "Max", true);
  maxBadge = max.gameObject();
  success = ui.panel(row.success, column, kBottom, {0, 0}, kStatButton, false);
}

// A square menu button: its icon above its name.
Button& menuButton(UiBuilder& ui, const char* name, const char* label, const char* icon, GameObject& parent,
                   Vec2 anchor, Vec2 pos) {
  Button& b = ui.button(name, parent, label, anchor, pos, {180, 180}, false);
  UiBuilder::face(b, "buttonBlue");
  if (Text* t = UiBuilder::labelOf(b)) {
    t->gameObject().getComponent<RectTransform>()->place(kBottom, {0, 16}, {176, 46});
    t->fontSize = 34;
  }
  ui.image(std::string(name) + "Icon", b.gameObject(), picture(icon, {112, 112}), kTop, {0, -14}, {112, 112});
  return b;
}

}  // namespace

void buildMenu(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;
  GameObject& menu = ui.root("Menu", &s.canvas);
  s.menu = &menu;

  gm.levelText = ui.text("levelText", menu, "LEVEL 1", kTop, {0, -170}, {760, 110}, 88);
  GameObject& coins = ui.panel("CoinBar", s.canvas, kTopRight, {-36, -46}, {290, 96});
  coins.addComponent<Image>(picture("pill", {290, 96}));
  ui.image("CoinBarIcon", coins, picture("coin", {76, 76}), kCenter, {-98, 0}, {78, 78});
  gm.coinText = ui.text("coinText", coins, "0", kCenter, {34, 0}, {200, 80}, 54);

  s.tapPlay = &s.gmButton("TapPLay", menu, "PLAY", kBottom, {0, 250}, {620, 200});
  UiBuilder::face(*s.tapPlay, "playButton");
  if (Text* t = UiBuilder::labelOf(*s.tapPlay)) t->fontSize = 92;
  GameObject& hand =
      ui.image("Hand", menu, picture("hand", {180, 180}), kBottom, {230, 200}, {180, 180}).gameObject();
  gm.Hand = hand;

  // Shown from layout 1 on.
  gm.SpinButton = menuButton(ui, "SpinButton", "SPIN", "iconWheel", menu, kTopLeft, {36, -300}).gameObject();
  gm.ShopButton = menuButton(ui, "ShopButton", "SHOP", "iconShop", menu, kTopLeft, {36, -505}).gameObject();
  gm.SkinButton = menuButton(ui, "SkinButton", "SKINS", "iconSkins", menu, kTopLeft, {36, -710}).gameObject();

  // Settings.
  GameObject& settings = ui.panel("Settings", menu, kTopRight, {-36, -300}, {320, 110});
  Button& vib = s.gmButton("VibraTogger", settings, "", kCenter, {0, 0}, {320, 110});
  UiBuilder::face(vib, "buttonDark");
  gm.vibraText = ui.text("vibraText", vib.gameObject(), "VIBRATION ON", kCenter, {0, 0}, {300, 100}, 34);
  Button& pause = s.gmButton("TimePause", s.canvas, "II", kTopLeft, {36, -46}, {110, 110});
  UiBuilder::face(pause, "buttonDark");
  if (Text* t = UiBuilder::labelOf(pause)) t->text.clear();  // the icon says it
  ui.image("TimePauseIcon", pause.gameObject(), picture("iconPause", {110, 110}), kCenter, {0, 4}, {110, 110});
  s.pause = &pause;

  // The upgrade panel: hidden while the stored layout number is 0.
  GameObject& stats = ui.panel("StatsPlayer", menu, kBottom, {0, 475}, {1040, 400});
  gm.StatsPlayer = stats;
  statRow(s, stats,
          {"Speed", "SPEED", "iconSpeed", "UpgradeSpeed", "AdsUpgradeSpeed", "priceTextSpeed", "succes1"}, -345,
          gm.priceTextSpeed, gm.SpeedLV, gm.SpeedLV2, gm.SpeedMax, gm.SpeedAdsBtn, gm.succes1);
  statRow(s, stats, {"Size", "SIZE", "iconSize", "UpgradeSize", "AdsUpgradeSize", "priceTextSize", "succes2"}, 0,
          gm.priceTextSize, gm.SizeLV, gm.SizeLV2, gm.SizeMax, gm.SizeAdsBtn, gm.succes2);
  statRow(s, stats,
          {"AtkSpeed", "ATTACK SPEED", "iconAtkSpeed", "UpgradeAtkSpeed", "AdsUpgradeAtkSpeed", "priceTextAtkSpeed",
           "succes3"},
          345, gm.priceTextAtkSpeed, gm.AtkSpeedLV, gm.AtkSpeedLV2, gm.AtkSpeedMax, gm.AtkSpeedAdsBtn, gm.succes3);

  // The rate-us panel over a backdrop: five stars, confirm and close. A tap on
  // a star lights it and every star before it.
  GameObject& rate = ui.panel("RateUsPanel", s.canvas, kCenter, {0, 0}, {920, 760}, false);
  gm.RateUsPanel = rate;
  ui.backdrop("RateUsBackdrop", rate);
  ui.image("RateUsCard", rate, picture("card", {920, 760}), kCenter, {0, 0}, {920, 760});
  ui.text("RateUsTitle", rate, "ENJOYING THE GAME?", kTop, {0, -60}, {860, 100}, 56);
  ui.text("RateUsHint", rate, "TAP A STAR TO RATE US", kTop, {0, -190}, {860, 60}, 36);
  // Created from 1 to 5 stars, so "NumberOfStar#4" is the fourth.
  std::vector<Button*> stars;
  std::vector<GameObject*> lit;
  for (int star = 1; star <= 5; ++star) {
    Button& b = s.gmButton("NumberOfStar", rate, "*", kCenter, {static_cast<float>(star - 3) * 164, 30}, {150, 150},
                           true, star);
    UiBuilder::face(b, "star");
    if (Text* t = UiBuilder::labelOf(b)) t->text.clear();  // the star is the picture
    lit.push_back(&ui.image("StarLit", b.gameObject(), picture("starLit", {150, 150}), kCenter, {0, 0}, {150, 150},
                            false)
                       .gameObject());
    stars.push_back(&b);
  }
  for (std::size_t i = 0; i < stars.size(); ++i)
    for (std::size_t j = 0; j < lit.size(); ++j)
      stars[i]->add(j <= i ? ButtonAction::show(*lit[j]) : ButtonAction::hide(*lit[j]));
  s.gmButton("RateUsConfirm", rate, "RATE", kBottom, {-170, 70}, {300, 130}).add(ButtonAction::hide(rate));
  Button& later = ui.button("CloseRateUs", rate, "LATER", kBottom, {170, 70}, {300, 130});
  UiBuilder::face(later, "buttonDark");
  later.add(ButtonAction::hide(rate));
}

}  // namespace bf
