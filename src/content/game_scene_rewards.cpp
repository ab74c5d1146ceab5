// The reward bar, the lucky wheel's prize artwork, the coin panel and the
// not-enough-money notice. Their behaviour comes with the economy; the objects
// are here so the controller's set-up finds every field it reads.
#include "content/game_scene_parts.h"

namespace bf {

void buildRewardBits(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;
  GameObject& win = *gm.GameWinUI;

  // Under the win title: the skin the bar unlocks, the bar, how full it is.
  GameObject& bar = ui.panel("RewardBar", win, kCenter, {0, 170}, {800, 320});
  Image& fill = ui.image("fillBar", bar, picture("rewardBar", {700, 60}), kCenter, {0, -70}, {700, 60});
  fill.fillMethod = FillMethod::Horizontal;
  gm.fillBar = fill;
  gm.fillText = ui.text("fillText", bar, "0%", kCenter, {0, -145}, {300, 70}, 48);
  gm.RewardSkinsImageIndex = ui.image("RewardSkinsImageIndex", bar, Picture{}, kCenter, {0, 72}, {200, 200});

  GameObject& rewardPanel = ui.root("RewardPanel", &s.canvas, false);
  gm.RewardPanel = rewardPanel;
  gm.BigRewardSkinsImageIndex =
      ui.image("BigRewardSkinsImageIndex", rewardPanel, Picture{}, kCenter, {0, 200}, {500, 500});

  // The lucky wheel's sectors: two one-time characters and a one-time pet, each
  // with its artwork before (…1) and after (…2) the prize was given.
  GameObject& wheel = ui.root("SpinWheelPanel", &s.canvas, false);
  gm.SpinSkinsImageIndex = ui.image("SpinSkinsImageIndex", wheel, Picture{}, kCenter, {-250, 250}, {160, 160});
  gm.SpinSkinsImageIndex2 = ui.image("SpinSkinsImageIndex2", wheel, Picture{}, kCenter, {250, 250}, {160, 160});
  ObjectRef* art[] = {&gm.Spins21, &gm.Spins22, &gm.Spins41, &gm.Spins42, &gm.Spins61, &gm.Spins62};
  const char* artNames[] = {"Spins21", "Spins22", "Spins41", "Spins42", "Spins61", "Spins62"};
  for (int i = 0; i < 6; ++i) {
    bool before = i % 2 == 0;  // the "given" artwork starts hidden
    *art[i] = ui.image(artNames[i], wheel, picture(artNames[i], {160, 160}), kCenter,
                       {static_cast<float>(i / 2 - 1) * 250, -250}, {160, 160}, before)
                  .gameObject();
  }
  GameObject& other = ui.root("OtherRewardPanel", &s.canvas, false);
  gm.OtherRewardPanel = other;
  gm.OtherBigRewardSkinsImageIndex =
      ui.image("OtherBigRewardSkinsImageIndex", other, Picture{}, kCenter, {0, 200}, {500, 500});
  gm.BigSpinSkinsImageIndex = ui.image("BigSpinSkinsImageIndex", other, Picture{}, kCenter, {-260, -200}, {300, 300});
  gm.BigSpinSkinsImageIndex2 = ui.image("BigSpinSkinsImageIndex2", other, Picture{}, kCenter, {260, -200}, {300, 300});

  GameObject& coinPanel = ui.panel("CoinPanel", s.canvas, kCenter, {0, 0}, {800, 600}, false);
  gm.CoinPanel = coinPanel;
  gm.CoinPanelText = ui.text("CoinPanelText", coinPanel, "0", kCenter, {0, 60}, {600, 120}, 80);
  gm.CloseCoinPanelBtn = ui.button("CloseCoinPanelBtn", coinPanel, "OK", {0.5f, 0.0f}, {0, 100}, {300, 120})
                             .add(ButtonAction::hide(coinPanel))
                             .gameObject();

  gm.noticeNotEnoughMoney =
      ui.text("noticeNotEnoughMoney", s.canvas, "NOT ENOUGH COINS", kTop, {0, -700}, {800, 100}, 56, false)
          .gameObject();
}

}  // namespace bf
