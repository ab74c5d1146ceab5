// The wheel's panel as a player meets it: opened from the menu, each sector
// coming under the pointer when the wheel has turned by its number, what each
// sector shows matching what it pays, and controls that do what they say.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "economy/spin.h"
#include "flow/game_manager.h"
#include "host/ui/ui_tree.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;
using test::rectOf;

// Where an object's rectangle is drawn now: its middle on the screen.
Vec2 drawnCentre(const World& w, const GameObject& g) {
  for (const UiDrawItem& item : uiDrawList(w))
    if (item.object == &g) return item.turn.apply(item.rect.center());
  throw std::runtime_error(g.name() + " is not drawn");
}

// Taps a button where it is drawn, as a finger would.
void tapOn(GameFixture& f, const std::string& name) {
  const Vec2 at = drawnCentre(*f.world, f.object(name));
  Input::of(*f.world).pointerDown(at);
  Input::of(*f.world).pointerUp(at);
  f.world->runFrames(2);
}

struct WheelPanel : GameFixture {
  WheelPanel() {
    prefs().setInt("level", 1);
    startLevel();
    tapOn(*this, "SpinButton");
  }
};

TEST(WheelPanel, TheMenusWheelButtonOpensItAndBackClosesIt) {
  WheelPanel f;
  EXPECT_TRUE(f.object("SpinWheelPanel").activeSelf());
  EXPECT_EQ(f.component<Spin>("Wheel").numberOfGift, 7);
  tapOn(f, "BackButton");
  EXPECT_FALSE(f.object("SpinWheelPanel").activeSelf());
}

// Turned by k sectors, the wheel brings sector k straight under the pointer,
// the nearest of all sectors to it.
TEST(WheelPanel, EachSectorComesUnderThePointerAtItsOwnAngle) {
  WheelPanel f;
  Spin& spin = f.component<Spin>("Wheel");
  GameObject& wheel = f.object("Wheel");
  const Vec2 pointer = rectOf(f.object("WheelPointer")).center();
  for (int k = 1; k <= 7; ++k) {
    wheel.transform().setLocalRotation(math::euler(0, 0, spin.angleOfOneGift * static_cast<float>(k)));
    const Vec2 at = drawnCentre(*f.world, f.object("Sector" + std::to_string(k)));
    EXPECT_NEAR(at.x, pointer.x, 0.5f) << "sector " << k;
    for (int other = 1; other <= 7; ++other) {
      if (other == k) continue;
      EXPECT_GT(glm::distance(drawnCentre(*f.world, f.object("Sector" + std::to_string(other))), pointer),
                glm::distance(at, pointer))
          << "sector " << other << " with the wheel at sector " << k;
    }
  }
}

// The coins a sector shows are the coins it pays; the one-time sectors show
// their item, and their coins once won.
TEST(WheelPanel, EachSectorShowsWhatItPays) {
  WheelPanel f;
  const std::map<int, const char*> coins = {{1, "200"}, {3, "400"}, {5, "600"}, {7, "1200"}};
  for (const auto& [sector, amount] : coins)
    EXPECT_EQ(f.component<Text>("SectorCoins" + std::to_string(sector) + "Amount").text, amount) << sector;
  struct Item {
    const char *first, *second, *picture, *coins;
  };
  const Item items[] = {{"Spins21", "Spins22", "RewardSkins19", "300"},
                        {"Spins41", "Spins42", "PetSkins1", "1000"},
                        {"Spins61", "Spins62", "RewardSkins14", "800"}};
  for (const Item& i : items) {
    EXPECT_TRUE(f.object(i.first).activeSelf()) << i.first;
    EXPECT_FALSE(f.object(i.second).activeSelf()) << i.second;
    EXPECT_EQ(f.component<Image>(i.first).picture.id, i.picture);
    EXPECT_EQ(f.component<Text>(std::string(i.second) + "Amount").text, i.coins);
  }
  // The pictures match the prizes the controller pays.
  EXPECT_EQ(f.gm().SSkinsIndex1, 19);
  EXPECT_EQ(f.gm().SSkinsIndex2, 14);
  EXPECT_EQ(f.gm().PetSkinsSpinIndex, 1);
}

TEST(WheelPanel, TheCoinPanelsClaimCollects250AndCloses) {
  WheelPanel f;
  f.object("RewardPanelCoin").setActive(true);
  f.world->runFrames(1);
  tapOn(f, "collectCoin");
  f.world->runFor(1.5);
  EXPECT_EQ(f.prefs().getInt("coin", 0), 250);
  EXPECT_FALSE(f.object("RewardPanelCoin").activeSelf());
}

TEST(WheelPanel, TheSkinPanelsShowTheirOffersAndTakeThem) {
  struct Case {
    const char *panel, *picture, *take;
    int skin;
  };
  const Case cases[] = {{"RewardPanelSpin", "BigSpinSkinsImageIndex", "getSkinAfterSpin", 5},
                        {"RewardPanelSpin2", "BigSpinSkinsImageIndex2", "getSkinAfterSpin2", 9}};
  for (const Case& c : cases) {
    WheelPanel f;
    f.object(c.panel).setActive(true);
    f.world->runFrames(1);
    EXPECT_EQ(f.component<Image>(c.picture).picture.id, "RewardSkins" + std::to_string(c.skin)) << c.panel;
    EXPECT_EQ(f.object(c.picture).parent(), &f.object(c.panel));
    tapOn(f, c.take);
    EXPECT_EQ(f.prefs().getInt(std::to_string(c.skin), 0), 1) << c.panel;
    EXPECT_FALSE(f.object(c.panel).activeSelf()) << c.panel;
  }
}

}  // namespace
}  // namespace bf
