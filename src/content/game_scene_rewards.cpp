// The reward bar with its skin offer, the multiplier bar of the win screen, the
// coin panel and the not-enough-money notice.
//
// The win screen, top to bottom: the title, the reward bar (the skin it
// unlocks over its fill), the "+N" the arrow points at, the bar of three zones
// with the arrow, the video button that banks it, and the next level. While a
// win completes the reward bar the blocker covers both buttons.
#include "base/tags.h"
#include "content/arrow_sweep.h"
#include "content/game_scene_parts.h"
#include "economy/arrow_script.h"
#include "platform/physics.h"

namespace bf {

namespace {

// A rectangle that takes part in 2D contacts where it is drawn.
Collider2D& rectCollider(GameObject& g) {
  Collider2D& c = g.addComponent<Collider2D>();
  c.followsRect = true;
  return c;
}

ArrowScript& buildMultiplierBar(SceneBuild& s, GameObject& win) {
  UiBuilder& ui = s.ui;
  GameObject& bar = ui.panel("MultiplierBar", win, kCenter, {0, -230}, {900, 100});
  struct Zone {
    std::string_view tag;
    const char* label;
    const char* art;
  };
  const Zone zones[] = {{tags::x2, "x2", "zoneX2"}, {tags::x4, "x4", "zoneX4"}, {tags::x6, "x6", "zoneX6"}};
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Zone" + std::string(zones[i].label);
    Image& zone = ui.image(name, bar, picture(zones[i].art, {300, 100}), kCenter,
                           {static_cast<float>(i - 1) * 300, 0}, {300, 100});
    zone.gameObject().setTag(std::string(zones[i].tag));
    rectCollider(zone.gameObject());
    // Low in its zone: the arrow's needle comes down over the top part only.
    ui.text(name + "Label", zone.gameObject(), zones[i].label, kCenter, {0, -20}, {200, 60}, 48);
  }
  // Narrow, so it stands in one zone at a time except on a border; it reaches
  // down into the bar's top part, where it meets the zones.
  Image& arrow = ui.image("Arrow", bar, picture("arrow", {40, 90}), kCenter, {0, 55}, {40, 90});
  rectCollider(arrow.gameObject());
  arrow.gameObject().addComponent<ArrowSweep>();
  ArrowScript& script = arrow.gameObject().addComponent<ArrowScript>();
  script.xText = ui.text("xText", win, "+0", kCenter, {0, -70}, {500, 100}, 80);
  return script;
}

void buildCoinPanel(SceneBuild& s, ArrowScript& arrow) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;
  GameObject& coinPanel = ui.root("CoinPanel", &s.canvas, false);
  gm.CoinPanel = coinPanel;
  arrow.rewardPanel = coinPanel;
  ui.backdrop("CoinPanelBackdrop", coinPanel);
  ui.image("CoinPanelCard", coinPanel, picture("card", {800, 640}), kCenter, {0, 0}, {800, 640});
  ui.text("CoinPanelTitle", coinPanel, "YOUR REWARD", kCenter, {0, 220}, {700, 90}, 64);
  ui.image("CoinPanelIcon", coinPanel, picture("coin", {130, 130}), kCenter, {-170, 60}, {130, 130});
  gm.CoinPanelText = ui.text("CoinPanelText", coinPanel, "0", kCenter, {90, 60}, {340, 130}, 96);
  // Shown once the reward is stored; it counts the coins up and starts the next level.
  Button& claim = ui.button("CloseCoinPanelBtn", coinPanel, "CLAIM", kCenter, {0, -180}, {420, 150}, false);
  UiBuilder::face(claim, "playButton");
  if (Text* t = UiBuilder::labelOf(claim)) t->fontSize = 64;
  claim.add(ButtonAction::call(arrow.gameObject(), ArrowScript::kClassName, "clickClaim"));
  gm.CloseCoinPanelBtn = claim.gameObject();
}

void buildSkinOffer(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;
  GameObject& rewardPanel = ui.root("RewardPanel", &s.canvas, false);
  gm.RewardPanel = rewardPanel;
  ui.backdrop("RewardPanelBackdrop", rewardPanel);
  ui.text("RewardPanelTitle", rewardPanel, "NEW SKIN!", kCenter, {0, 560}, {800, 110}, 88);
  gm.BigRewardSkinsImageIndex =
      ui.image("BigRewardSkinsImageIndex", rewardPanel, Picture{}, kCenter, {0, 200}, {500, 500});
  Button& take = s.gmButton("getSkinAfter100Percent", rewardPanel, "GET IT", kCenter, {0, -190}, {560, 170});
  UiBuilder::face(take, "playButton");
  ui.image("getSkinVideoBadge", take.gameObject(), picture("videoBadge", {96, 72}), kTopRight, {14, 18}, {96, 72});
  Button& decline = ui.button("DeclineSkin", rewardPanel, "NO THANKS", kCenter, {0, -400}, {440, 120});
  UiBuilder::face(decline, "buttonDark");
  decline.add(ButtonAction::hide(rewardPanel));
}

}  // namespace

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

  ArrowScript& arrow = buildMultiplierBar(s, win);
  Button& video = ui.button("clickAdsX", win, "CLAIM", kCenter, {0, -420}, {560, 150});
  UiBuilder::face(video, "buttonTeal");
  if (Text* t = UiBuilder::labelOf(video)) t->fontSize = 60;
  video.add(ButtonAction::call(arrow.gameObject(), ArrowScript::kClassName, "clickAdsX"));
  ui.image("clickAdsXVideoBadge", video.gameObject(), picture("videoBadge", {96, 72}), kTopRight, {14, 18},
           {96, 72});
  // Over the video button and the next level, taking their presses.
  GameObject& block = ui.panel("BlockRewardX3Button", win, kBottom, {0, 200}, {640, 460}, false);
  block.addComponent<Button>().interactable = false;
  gm.BlockRewardX3Button = block;

  buildSkinOffer(s);

  buildCoinPanel(s, arrow);

  gm.noticeNotEnoughMoney =
      ui.text("noticeNotEnoughMoney", s.canvas, "NOT ENOUGH COINS", kTop, {0, -700}, {800, 100}, 56, false)
          .gameObject();
}

}  // namespace bf
