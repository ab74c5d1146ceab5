// The level menu: level and coin labels, play, the menu buttons, the upgrade
// panel, the vibration switch, pause, and the rate-us panel.
#include "content/game_scene_parts.h"

namespace bf {

namespace {

// One row of the upgrade panel: the coin button holding the level label, a
// second level label, the price, the video button (hidden), the max badge (hidden)
// and the success effect (hidden).
struct StatRow {
  const char* stat;       // "Speed", "Size", "AtkSpeed"
  const char* upgrade;    // coin-upgrade operation
  const char* adsUpgrade; // video-upgrade operation
  const char* priceName;  // the price label's field
  const char* success;
};

void statRow(SceneBuild& s, GameObject& panel, const StatRow& row, float x, Ref<Text>& price, Ref<Text>& lv,
             Ref<Text>& lv2, ObjectRef& maxBadge, ObjectRef& adsBtn, ObjectRef& success) {
  UiBuilder& ui = s.ui;
  std::string stat = row.stat;
  GameObject& column = ui.panel(stat + "Column", panel, {0.5f, 0.5f}, {x, 0}, {320, 420});
  Button& coinBtn = s.gmButton(row.upgrade, column, "", kCenter, {0, 40}, {300, 200});
  lv = ui.text(stat + "LV", coinBtn.gameObject(), "LV1", kTop, {0, -40}, {280, 60}, 40);
  price = ui.text(row.priceName, coinBtn.gameObject(), "50", kBottom, {0, 40}, {280, 60}, 44);
  lv2 = ui.text(stat + "LV2", column, "LV1", kTop, {0, -20}, {300, 50}, 36);
  Button& ads = s.gmButton(row.adsUpgrade, column, "FREE", kCenter, {0, 40}, {300, 200}, false);
  ads.gameObject().setName(stat + "AdsBtn");
  adsBtn = ads.gameObject();
  maxBadge = ui.text(stat + "Max", column, "MAX", kCenter, {0, 40}, {300, 200}, 64, false).gameObject();
  success = ui.panel(row.success, column, kCenter, {0, 40}, {320, 220}, false);
}

}  // namespace

void buildMenu(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;
  GameObject& menu = ui.root("Menu", &s.canvas);
  s.menu = &menu;

  gm.levelText = ui.text("levelText", menu, "LEVEL 1", kTop, {0, -160}, {700, 110}, 84);
  GameObject& coins = ui.panel("CoinBar", s.canvas, kTopRight, {-200, -70}, {360, 90});
  gm.coinText = ui.text("coinText", coins, "0", kCenter, {30, 0}, {260, 80}, 56);

  s.tapPlay = &s.gmButton("TapPLay", menu, "PLAY", kBottom, {0, 420}, {560, 180});
  GameObject& hand = ui.image("Hand", menu, picture("hand", {180, 180}), kBottom, {180, 330}, {180, 180}).gameObject();
  gm.Hand = hand;

  // Shown from layout 1 on.
  gm.SpinButton = ui.button("SpinButton", menu, "SPIN", kTopLeft, {130, -330}, {200, 200}, false).gameObject();
  gm.ShopButton = ui.button("ShopButton", menu, "SHOP", kTopLeft, {130, -560}, {200, 200}, false).gameObject();
  gm.SkinButton = ui.button("SkinButton", menu, "SKINS", kTopLeft, {130, -790}, {200, 200}, false).gameObject();

  // Settings.
  GameObject& settings = ui.panel("Settings", menu, kTopRight, {-200, -330}, {340, 300});
  Button& vib = s.gmButton("VibraTogger", settings, "", kTop, {0, -60}, {320, 110});
  gm.vibraText = ui.text("vibraText", vib.gameObject(), "VIBRATION ON", kCenter, {0, 0}, {300, 100}, 36);
  Button& pause = s.gmButton("TimePause", s.canvas, "II", kTopLeft, {90, -70}, {120, 120});
  GameObject& paused = ui.root("PausePanel", &s.canvas, false);
  pause.add(ButtonAction::show(paused));
  s.gmButton("TimeResume", paused, "RESUME", kCenter, {0, 0}, {520, 180}).add(ButtonAction::hide(paused));

  // The upgrade panel: hidden while the stored layout number is 0.
  GameObject& stats = ui.panel("StatsPlayer", menu, kBottom, {0, 760}, {1040, 440});
  gm.StatsPlayer = stats;
  statRow(s, stats, {"Speed", "UpgradeSpeed", "AdsUpgradeSpeed", "priceTextSpeed", "succes1"}, -340,
          gm.priceTextSpeed, gm.SpeedLV, gm.SpeedLV2, gm.SpeedMax, gm.SpeedAdsBtn, gm.succes1);
  statRow(s, stats, {"Size", "UpgradeSize", "AdsUpgradeSize", "priceTextSize", "succes2"}, 0, gm.priceTextSize,
          gm.SizeLV, gm.SizeLV2, gm.SizeMax, gm.SizeAdsBtn, gm.succes2);
  statRow(s, stats, {"AtkSpeed", "UpgradeAtkSpeed", "AdsUpgradeAtkSpeed", "priceTextAtkSpeed", "succes3"}, 340,
          gm.priceTextAtkSpeed, gm.AtkSpeedLV, gm.AtkSpeedLV2, gm.AtkSpeedMax, gm.AtkSpeedAdsBtn, gm.succes3);

  // The rate-us panel: five stars, confirm and close.
  GameObject& rate = ui.panel("RateUsPanel", s.canvas, kCenter, {0, 0}, {900, 700}, false);
  gm.RateUsPanel = rate;
  ui.text("RateUsTitle", rate, "ENJOYING THE GAME?", kTop, {0, -90}, {860, 100}, 56);
  // Created from 1 to 5 stars, so "NumberOfStar#4" is the fourth.
  for (int star = 1; star <= 5; ++star)
    s.gmButton("NumberOfStar", rate, "*", kCenter, {static_cast<float>(star - 3) * 160, 40}, {140, 140}, true, star);
  s.gmButton("RateUsConfirm", rate, "RATE", kBottom, {-170, 110}, {300, 130}).add(ButtonAction::hide(rate));
  ui.button("CloseRateUs", rate, "LATER", kBottom, {170, 110}, {300, 130}).add(ButtonAction::hide(rate));
}

}  // namespace bf
