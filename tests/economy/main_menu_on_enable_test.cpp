/*
 * Checks what happens when menu and shop screens are shown again. A skin picked in the preview is
 * stored at once, but the character is replaced only when the main menu is next enabled, and its
 * size follows after a short delay. The other component counts showings of a screen and asks for
 * an interstitial on each third. Tests switch objects off and on with setActive() and run frames
 * between, since part of the work happens later than the call.
 */
#include "economy/main_menu_on_enable.h"

#include <gtest/gtest.h>

#include "actors/player_movement.h"
#include "base/pref_keys.h"
#include "economy/show_inter_after_3_time.h"
#include "economy/skins_child_control.h"
#include "services/ads_fixture.h"

namespace bf {
namespace {

using test::AdsFixture;

// Preferences are written before this is called, so that the new level starts from them.
void reload(AdsFixture& f) {
  f.world->loadScene("GameScene");
  f.world->runFrames(2);
}

// Looks the character up on each call, because a refresh puts another object in its place.
float playerScale(AdsFixture& f) { return f.gm().PlayerObject->transform().localScale().x; }

TEST(MainMenuOnEnable, ASelectedSkinReachesTheCharacterWhenTheMenuShowsAgain) {
  AdsFixture f;
  f.prefs().setInt(keys::character(7), 1);
  f.prefs().setInt(keys::sizeLevel, 6);
  reload(f);
  GameObject& menu = f.world->createObject("MainMenu");
  auto& refresh = menu.addComponent<MainMenuOnEnable>();
  GameObject& screen = f.world->createObject("CharParent");
  auto& preview = screen.addComponent<SkinsChildControl>();
  // Lets the menu's first showing pass, so that enabling it later counts as showing again.
  f.world->runFrame();
  const float grown = playerScale(f);
  // Kept for comparing addresses only; the object is replaced further down and must not be read
  // through this.
  GameObject* before = f.gm().PlayerObject.get();

  menu.setActive(false);  // the skin screen opens over it
  preview.Use(7);
  EXPECT_EQ(f.prefs().getInt(keys::playerIndex, 0), 7) << "stored at once";
  f.world->runFrames(3);
  EXPECT_EQ(f.gm().playerIndex, 0);
  EXPECT_EQ(f.gm().PlayerObject.get(), before) << "the character waits for the menu";

  menu.setActive(true);
  EXPECT_TRUE(refresh.temp);
  // The index changes inside setActive(), before a frame runs; the new character is looked for
  // after the next frame.
  EXPECT_EQ(f.gm().playerIndex, 7);
  f.world->runFrame();
  ASSERT_NE(f.gm().PlayerObject.get(), nullptr);
  EXPECT_NE(f.gm().PlayerObject.get(), before);
  EXPECT_LT(playerScale(f), grown) << "the new character starts at its first size";
  // The margin of 0.02 s is a little over one frame at 60 a second, so the delayed resize has run.
  f.world->runFor(MainMenuOnEnable::kSizeDelay + 0.02);
  EXPECT_NEAR(playerScale(f), grown, 1e-4f) << "the size level is applied to it";
}

TEST(MainMenuOnEnable, TheFirstShowingAndAnUnchangedSkinKeepTheCharacter) {
  AdsFixture f;
  reload(f);
  GameObject& menu = f.world->createObject("MainMenu");
  menu.addComponent<MainMenuOnEnable>();
  f.world->runFrame();
  GameObject* before = f.gm().PlayerObject.get();
  menu.setActive(false);
  menu.setActive(true);
  f.world->runFor(0.1);
  EXPECT_EQ(f.gm().PlayerObject.get(), before);
  // A stored skin the player does not own is not worn by the refresh.
  f.prefs().setInt(keys::playerIndex, 13);
  menu.setActive(false);
  menu.setActive(true);
  f.world->runFor(0.1);
  EXPECT_EQ(f.gm().playerIndex, 0);
  EXPECT_EQ(f.gm().PlayerObject.get(), before);
}

TEST(ShowInterAfter3Time, EveryThirdShowingOfAScreenAsksForOneInterstitial) {
  struct Case {
    const char* placement;
    bool shop;
  };
  for (const Case c : {Case{"3_Times_Shop", true}, Case{"3_Times_Skin", false}}) {
    AdsFixture f;
    f.world->runFor(12);
    f.gm().level = 10;
    // With no level threshold and no cooldown, the number of showings is what decides.
    f.ads().levelNumberShowInt = 0;
    f.ads().adsCooldown = 0;
    GameObject& screen = f.world->createObject("Screen");
    // Switched off before the component is added, so that adding it is not counted as a showing.
    screen.setActive(false);
    if (c.shop)
      screen.addComponent<ShowInterAfter3TimeInOutShop>();
    else
      screen.addComponent<ShowInterAfter3TimeInOutSkin>();
    std::vector<std::size_t> shows;
    for (int opening = 1; opening <= 6; ++opening) {
      screen.setActive(true);
      f.world->runFor(0.2);
      shows.push_back(f.shows("interstitial").size());
      screen.setActive(false);
      // Long enough for a shown ad to close and the next one to load.
      f.world->runFor(15);
    }
    // Running totals, not ads per opening: the count rises at the third and sixth showing and
    // holds between them.
    EXPECT_EQ(shows, (std::vector<std::size_t>{0, 0, 1, 1, 1, 2})) << c.placement;
    for (const auto& call : f.shows("interstitial")) EXPECT_EQ(call.placement, c.placement);
  }
}

}  // namespace
}  // namespace bf
