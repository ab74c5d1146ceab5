// The win screen's rewards as a player sees them: the reward bar, the "+N",
// the multiplier bar with its arrow at either end of its sweep, the video
// button and the next level lie on the screen clear of each other; the
// blocker covers both buttons; the coin panel and the skin offer keep their
// pieces apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/arrow_sweep.h"
#include "host/ui/ui_tree.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;
using test::overlap;
using test::rectOf;

bool onScreen(const Rect& r) { return referenceScreen().intersect(r) == r; }

void expectApart(GameFixture& f, const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_TRUE(onScreen(rectOf(f.object(names[i])))) << names[i];
    for (std::size_t j = i + 1; j < names.size(); ++j)
      EXPECT_FALSE(overlap(rectOf(f.object(names[i])), rectOf(f.object(names[j])))) << names[i] << " / " << names[j];
  }
}

TEST(WinScreenRewards, EveryPieceLiesOnTheScreenClearOfTheOthers) {
  GameFixture f;
  f.startLevel();
  f.object("GameWinUI").setActive(true);
  const ArrowSweep& sweep = test::componentOf<ArrowSweep>(f.object("Arrow"));
  for (float x : {-sweep.halfSpan, sweep.halfSpan}) {
    SCOPED_TRACE(x);
    test::componentOf<RectTransform>(f.object("Arrow")).setAnchoredPosition({x, 0});
    expectApart(f, {"GameWinTitleRibbon", "RewardSkinsImageIndex", "fillBar", "fillText", "xText", "Arrow",
                    "clickAdsX", "RetryLevel"});
    // The arrow stays over the bar at either end.
    const Rect bar = rectOf(f.object("MultiplierBar")), arrow = rectOf(f.object("Arrow"));
    EXPECT_GE(arrow.min.x, bar.min.x);
    EXPECT_LE(arrow.max.x, bar.max.x);
  }
  expectApart(f, {"Zonex2", "Zonex4", "Zonex6"});
  for (const char* zone : {"Zonex2", "Zonex4", "Zonex6"})
    EXPECT_TRUE(test::componentOf<Collider2D>(f.object(zone)).followsRect) << zone;
  EXPECT_TRUE(test::componentOf<Collider2D>(f.object("Arrow")).followsRect);
}

TEST(WinScreenRewards, TheBlockerTakesThePressesOfBothButtons) {
  GameFixture f;
  f.startLevel();
  f.object("GameWinUI").setActive(true);
  for (const char* name : {"clickAdsX", "RetryLevel"}) {
    const Vec2 at = rectOf(f.object(name)).center();
    f.object("BlockRewardX3Button").setActive(false);
    EXPECT_EQ(&buttonAt(*f.world, at)->gameObject(), &f.object(name)) << name;
    f.object("BlockRewardX3Button").setActive(true);
    Button* hit = buttonAt(*f.world, at);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->gameObject(), &f.object("BlockRewardX3Button")) << name;
    EXPECT_FALSE(hit->acceptsPress());
  }
}

TEST(WinScreenRewards, TheCoinPanelAndTheSkinOfferKeepTheirPiecesApart) {
  GameFixture f;
  f.startLevel();
  f.object("GameWinUI").setActive(true);
  f.object("CoinPanel").setActive(true);
  f.object("CloseCoinPanelBtn").setActive(true);
  expectApart(f, {"CoinPanelTitle", "CoinPanelIcon", "CoinPanelText", "CloseCoinPanelBtn"});
  // The panel covers the win screen's buttons: only its claim takes a press.
  EXPECT_FALSE(buttonAt(*f.world, rectOf(f.object("clickAdsX")).center())->acceptsPress());
  f.object("CoinPanel").setActive(false);
  f.object("RewardPanel").setActive(true);
  expectApart(f, {"RewardPanelTitle", "BigRewardSkinsImageIndex", "getSkinAfter100Percent", "DeclineSkin"});
  EXPECT_FALSE(buttonAt(*f.world, rectOf(f.object("RetryLevel")).center())->acceptsPress());
}

}  // namespace
}  // namespace bf
