// The lucky wheel's panel, opened from the menu's wheel button: the wheel with
// a pointer over its top, the wheel's own bar with what it pays at 20, 60 and
// 100 percent, the free and video spins, the way back, and the panels that
// show what a spin or the bar paid. Also the free-spin timer, which outlives
// the scene.
//
// The wheel has seven sectors, one per prize, so what the pointer shows is
// what the spin pays: sector k sits k sectors clockwise from the top and comes
// under the pointer when the wheel has turned k sectors the other way.
#include <cmath>
#include <numbers>
#include <string>

#include "base/scene_names.h"
#include "content/game_scene_parts.h"
#include "economy/daily_reward_manager.h"
#include "economy/spin.h"
#include "platform/audio.h"
#include "platform/math.h"

namespace bf {

namespace {

constexpr int kSectors = 7;
constexpr float kWheelSize = 820;
constexpr float kWheelRise = 180;  // the wheel's centre above the screen's
constexpr float kSectorRadius = 270;
constexpr Vec2 kSectorSize{190, 230};
// The one-time prizes' pictures: the characters of sectors 2 and 6 (their
// defaults, never stored otherwise) and pet number 1.
constexpr int kSkinPrize2 = 19, kSkinPrize6 = 14, kPetPrizePicture = 1;

// A coin with its amount under it, upright in its sector.
GameObject& coinPrize(UiBuilder& ui, const std::string& name, GameObject& parent, int coins, bool active = true) {
  GameObject& g = ui.image(name, parent, picture("coin", {110, 110}), kTop, {0, -20}, {110, 110}, active).gameObject();
  ui.text(name + "Amount", g, std::to_string(coins), kBottom, {0, -70}, {200, 70}, 52);
  return g;
}

void buildSectors(SceneBuild& s, GameObject& wheel) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;
  const int coins[] = {200, 0, 400, 0, 600, 0, 1200};
  const float step = 360.0f / kSectors;
  for (int k = 1; k <= kSectors; ++k) {
    const float around = 90 - step * static_cast<float>(k);
    const float a = around * std::numbers::pi_v<float> / 180;
    GameObject& sector = ui.panel("Sector" + std::to_string(k), wheel, kCenter,
                                  {kSectorRadius * std::cos(a), kSectorRadius * std::sin(a)}, kSectorSize);
    // Its top toward the rim.
    sector.transform().setLocalRotation(math::euler(0, 0, -step * static_cast<float>(k)));
    if (coins[k - 1] > 0) {
      coinPrize(ui, "SectorCoins" + std::to_string(k), sector, coins[k - 1]);
      continue;
    }
    // The item first; once won, the coins that replace it.
    const std::string item = "Spins" + std::to_string(k) + "1", replaced = "Spins" + std::to_string(k) + "2";
    const Picture art = k == 4 ? picture("PetSkins" + std::to_string(kPetPrizePicture), {170, 170})
                               : picture("RewardSkins" + std::to_string(k == 2 ? kSkinPrize2 : kSkinPrize6), {170, 170});
    GameObject& first = ui.image(item, sector, art, kTop, {0, 0}, {170, 170}).gameObject();
    ui.text(item + "Label", first, k == 4 ? "PET" : "SKIN", kBottom, {0, -58}, {200, 60}, 44);
    GameObject& second = coinPrize(ui, replaced, sector, k == 2 ? 300 : k == 4 ? 1000 : 800, false);
    ObjectRef* firsts[] = {&gm.Spins21, &gm.Spins41, &gm.Spins61};
    ObjectRef* seconds[] = {&gm.Spins22, &gm.Spins42, &gm.Spins62};
    *firsts[k / 2 - 1] = first;
    *seconds[k / 2 - 1] = second;
  }
}

// The wheel's bar, with what each mark pays above it: coins at 20, the first
// skin offer at 60, the second at 100.
void buildBar(SceneBuild& s, GameObject& panel, Spin& spin) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;
  GameObject& bar = ui.panel("SpinBar", panel, kCenter, {0, -360}, {860, 220});
  Image& fill = ui.image("reward_bar_on", bar, picture("rewardBar", {800, 50}), kBottom, {0, 20}, {800, 50});
  fill.fillMethod = FillMethod::Horizontal;
  fill.setFillAmount(0);
  spin.reward_bar_on = fill;
  const auto markX = [](float percent) { return -400 + 800 * percent / 100; };
  ui.image("SpinBarCoin", bar, picture("coin", {90, 90}), kBottom, {markX(20), 90}, {90, 90});
  gm.SpinSkinsImageIndex = ui.image("SpinSkinsImageIndex", bar, Picture{}, kBottom, {markX(60), 80}, {120, 120});
  gm.SpinSkinsImageIndex2 = ui.image("SpinSkinsImageIndex2", bar, Picture{}, kBottom, {markX(100) - 50, 80}, {120, 120});
}

// A panel over the lower half of the wheel's panel, so the wheel's stop stays
// in sight above it: its backdrop, a card and a title. Its contents sit at
// heights from the card's middle.
constexpr float kCardY = -420;
Vec2 onCard(float x, float y) { return {x, kCardY + y}; }

GameObject& prizePanel(SceneBuild& s, const std::string& name, const std::string& title) {
  UiBuilder& ui = s.ui;
  GameObject& panel = ui.root(name, &s.canvas, false);
  ui.backdrop(name + "Backdrop", panel);
  ui.image(name + "Card", panel, picture("card", {900, 640}), kCenter, onCard(0, 0), {900, 640});
  ui.text(name + "Title", panel, title, kCenter, onCard(0, 240), {820, 100}, 72);
  return panel;
}

void buildPrizePanels(SceneBuild& s, Spin& spin) {
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;

  GameObject& coin = prizePanel(s, "RewardPanelCoin", "WHEEL BONUS");
  spin.RewardPanelCoin = coin;
  ui.image("RewardPanelCoinIcon", coin, picture("coin", {170, 170}), kCenter, onCard(-120, 40), {170, 170});
  ui.text("RewardPanelCoinAmount", coin, "250", kCenter, onCard(110, 40), {280, 120}, 96);
  Button& claim = s.gmButton("collectCoin", coin, "CLAIM", kCenter, onCard(0, -200), {460, 150});
  UiBuilder::face(claim, "playButton");
  claim.add(ButtonAction::hide(coin));

  // The bar's two skin offers, taken without a video.
  struct Offer {
    const char* panel;
    const char* picture;
    const char* take;
    Ref<Image> GameManager::* image;
    ObjectRef Spin::* field;
  };
  const Offer offers[] = {
      {"RewardPanelSpin", "BigSpinSkinsImageIndex", "getSkinAfterSpin", &GameManager::BigSpinSkinsImageIndex,
       &Spin::RewardPanelSpin},
      {"RewardPanelSpin2", "BigSpinSkinsImageIndex2", "getSkinAfterSpin2", &GameManager::BigSpinSkinsImageIndex2,
       &Spin::RewardPanelSpin2},
  };
  for (const Offer& o : offers) {
    GameObject& panel = prizePanel(s, o.panel, "NEW SKIN!");
    spin.*o.field = panel;
    gm.*o.image = ui.image(o.picture, panel, Picture{}, kCenter, onCard(0, 40), {260, 260});
    Button& take = s.gmButton(o.take, panel, "GET IT", kCenter, onCard(-110, -200), {420, 150});
    UiBuilder::face(take, "playButton");
    take.add(ButtonAction::hide(panel));
    Button& later = ui.button(std::string(o.panel) + "Close", panel, "LATER", kCenter, onCard(230, -200), {220, 120});
    UiBuilder::face(later, "buttonDark");
    later.add(ButtonAction::hide(panel));
  }

  // A sector's character or pet.
  GameObject& other = prizePanel(s, "OtherRewardPanel", "YOU WON!");
  gm.OtherRewardPanel = other;
  gm.OtherBigRewardSkinsImageIndex =
      ui.image("OtherBigRewardSkinsImageIndex", other, Picture{}, kCenter, onCard(0, 40), {260, 260});
  Button& ok = ui.button("OtherRewardPanelClose", other, "GREAT!", kCenter, onCard(0, -200), {460, 150});
  UiBuilder::face(ok, "playButton");
  ok.add(ButtonAction::hide(other));
}

}  // namespace

void buildWheel(SceneBuild& s) {
  World& w = s.world;
  UiBuilder& ui = s.ui;
  GameManager& gm = s.gm;
  Audio::of(w).addClip(std::string(names::spinWheelsSound), 2.5);
  // Kept across loads; the copy each later load builds removes itself.
  w.createObject(DailyRewardManager::kClassName).addComponent<DailyRewardManager>();

  GameObject& panel = ui.root("SpinWheelPanel", &s.canvas, false);
  ui.backdrop("SpinWheelBackdrop", panel);
  // Opaque below the top strip, where the coins stay in sight (dimmed).
  Image& ground = ui.image("SpinWheelGround", panel, Picture{}, kBottom, {0, 0}, {1080, 1770});
  ground.color = {0.17f, 0.13f, 0.36f, 1};
  ui.text("SpinWheelTitle", panel, "LUCKY WHEEL", kTop, {0, -200}, {900, 120}, 96);

  Image& face = ui.image("Wheel", panel, picture("luckyWheel" + std::to_string(kSectors), {kWheelSize, kWheelSize}),
                         kCenter, {0, kWheelRise}, {kWheelSize, kWheelSize});
  Spin& spin = face.gameObject().addComponent<Spin>();
  spin.numberOfGift = kSectors;
  spin.timeRotate = 5;
  spin.numberCircleRotate = 5;
  // Fast away, slowing to a gentle stop.
  spin.Curve = AnimationCurve({{0, 0, 0, 2.6f}, {1, 1, 0, 0}});
  buildSectors(s, face.gameObject());
  ui.image("WheelHub", panel, picture("wheelHub", {150, 150}), kCenter, {0, kWheelRise}, {150, 150});
  ui.image("WheelPointer", panel, picture("wheelPointer", {110, 130}), kCenter,
           {0, kWheelRise + kWheelSize / 2 - 10}, {110, 130});

  buildBar(s, panel, spin);

  // Free: spins and arms the timer. Video: spins after a watched video.
  Button& freeSpin = ui.button("free", panel, "", kBottom, {-250, 250}, {460, 180});
  UiBuilder::face(freeSpin, "playButton");
  if (Text* t = UiBuilder::labelOf(freeSpin)) t->gameObject().setActive(false);
  spin.dailyRewardText = ui.text("dailyRewardText", freeSpin.gameObject(), "FREE SPIN", kCenter, {0, 0}, {440, 120}, 56);
  freeSpin.add(ButtonAction::call(face.gameObject(), Spin::kClassName, "RotateNow"));
  freeSpin.add(ButtonAction::call(face.gameObject(), Spin::kClassName, "DailyRewardBtn"));
  spin.free = freeSpin;
  Button& video = ui.button("ads", panel, "SPIN", kBottom, {250, 250}, {460, 180});
  UiBuilder::face(video, "buttonTeal");
  if (Text* t = UiBuilder::labelOf(video)) t->fontSize = 64;
  ui.image("adsVideoBadge", video.gameObject(), picture("videoBadge", {96, 72}), kTopRight, {14, 18}, {96, 72});
  video.add(ButtonAction::call(face.gameObject(), Spin::kClassName, "AdsRotateNow"));
  spin.ads = video;
  Button& back = ui.button("BackButton", panel, "BACK", kTopLeft, {36, -46}, {220, 110});
  UiBuilder::face(back, "buttonDark");
  back.add(ButtonAction::hide(panel));
  spin.BackButton = back;

  buildPrizePanels(s, spin);

  if (GameObject* open = gm.SpinButton.get())
    if (Button* b = open->getComponent<Button>()) b->add(ButtonAction::show(panel));
}

}  // namespace bf
