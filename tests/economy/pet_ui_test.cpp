/*
 * Plays the pet shop card against a full game: buying with coins, earning a pet by videos,
 * choosing it and putting it away. Each action is followed through the stored preferences, the
 * game manager's index, the model in the arena, the preview and the buttons on the card. petCard()
 * builds the card by hand in the current scene, so it is called after reload(), and again after a
 * further one. Frames are run after an action before its visible results are read.
 */
#include "economy/pet_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "actors/pet_follow.h"
#include "base/pref_keys.h"
#include "content/pet_templates.h"
#include "economy/pet_chill_preview_control.h"
#include "platform/ui_text.h"
#include "services/ads_fixture.h"

namespace bf {
namespace {

using test::AdsFixture;

// Plain pointers to components the world owns; a scene load calls for a new card.
struct PetCard {
  PetChillPreviewControl* preview;
  PetUI* card;
  // An unset reference counts as not shown. Only the object's own flag is read, so a hidden parent
  // makes no difference.
  bool shown(const ObjectRef& o) const { return o.get() && o->activeSelf(); }
};

PetCard petCard(AdsFixture& f, int number, int price, int videos) {
  World& w = *f.world;
  GameObject& parent = w.createObject("CharParent");
  auto& preview = parent.addComponent<PetChillPreviewControl>();
  // Added in index order, so that the preview at place i is the model named Pet i.
  for (int i = 0; i < kPetCount; ++i) preview.previews.emplace_back(w.createObject("Pet" + std::to_string(i), &parent));
  GameObject& root = w.createObject("PetUI" + std::to_string(number));
  auto& card = root.addComponent<PetUI>();
  card.petNumber = number;
  card.petPrice = price;
  card.petVideosAdsTotal = videos;
  card.adsCountText = w.createObject("adsCountText", &root).addComponent<Text>();
  card.CoinCountText = w.createObject("CoinCountText", &root).addComponent<Text>();
  card.ButtonBuy = w.createObject("ButtonBuy", &root);
  card.ButtonWatchAds = w.createObject("ButtonWatchAds", &root);
  card.Use = w.createObject("Use", &root);
  card.Remove = w.createObject("Remove", &root);
  card.CharParent = parent;
  // Run last, so that the card's first frame finds its number, prices and references filled in.
  w.runFrame();
  return {&preview, &card};
}

void reload(AdsFixture& f) {
  f.world->loadScene("GameScene");
  f.world->runFrames(2);
}

// The pet model in the arena, by name, or "" for none.
std::string petInArena(AdsFixture& f) {
  // Follows holder, follower and model in turn; a missing link at the first two steps also reads
  // as no pet.
  GameObject* holder = f.gm().petFollowerObject.get();
  PetFollow* pf = holder ? holder->getComponent<PetFollow>() : nullptr;
  return pf && pf->PetObject ? pf->PetObject->name() : "";
}

TEST(PetUI, APetBoughtIsChosenThenPutAwayAndChosenAgain) {
  AdsFixture f;
  f.prefs().setInt(keys::coin, 800);
  f.prefs().setInt(keys::totalSpent, 10);
  reload(f);
  // The price equals the balance, so this also checks that the last coin can be spent.
  PetCard p = petCard(f, 3, 800, 4);
  EXPECT_TRUE(p.shown(p.card->ButtonBuy));
  EXPECT_FALSE(p.shown(p.card->Use)) << "a locked pet cannot be chosen";
  p.card->Buy();
  f.world->runFrame();
  EXPECT_EQ(f.prefs().getInt(keys::coin, -1), 0);
  EXPECT_EQ(f.prefs().getInt(keys::totalSpent, -1), 810);
  EXPECT_EQ(f.prefs().getInt(keys::pet(3), 0), 1);
  // The chosen pet is stored as its number plus one, because 0 means none: pet 3 is kept as 4.
  EXPECT_EQ(f.prefs().getInt(keys::petIndex, 0), 4);
  EXPECT_EQ(f.gm().PetIndex, 4);
  EXPECT_EQ(petInArena(f), "Pet3");
  EXPECT_EQ(p.preview->shown(), 3);
  EXPECT_FALSE(p.shown(p.card->ButtonBuy));
  EXPECT_TRUE(p.shown(p.card->Remove));

  // Putting a pet away clears the choice but not the ownership, so Use comes back and not Buy.
  p.card->RemovePet();
  f.world->runFrame();
  EXPECT_EQ(f.prefs().getInt(keys::petIndex, -1), 0);
  EXPECT_EQ(f.gm().PetIndex, 0);
  EXPECT_EQ(petInArena(f), "");
  EXPECT_EQ(p.preview->shown(), -1);
  EXPECT_TRUE(p.shown(p.card->Use));

  p.card->UsePet(3);
  f.world->runFrame();
  EXPECT_EQ(f.prefs().getInt(keys::petIndex, 0), 4);
  EXPECT_EQ(petInArena(f), "Pet3");
  // Bought is kept: the next level starts with it, and it is never paid again.
  reload(f);
  EXPECT_EQ(petInArena(f), "Pet3");
  p = petCard(f, 3, 800, 4);
  EXPECT_FALSE(p.shown(p.card->ButtonBuy));
  p.card->Buy();
  EXPECT_EQ(f.prefs().getInt(keys::totalSpent, -1), 810);
}

TEST(PetUI, ShortOfCoinsOrLockedNothingHappensAndNoNoticeShows) {
  AdsFixture f;
  // One coin short of the price.
  f.prefs().setInt(keys::coin, 799);
  reload(f);
  PetCard p = petCard(f, 1, 800, 4);
  p.card->Buy();
  // Pet 1 is still locked, so choosing it directly must leave the index at 0.
  p.card->UsePet(1);
  f.world->runFrame();
  EXPECT_FALSE(f.gm().noticeNotEnoughMoney->activeSelf());
  EXPECT_EQ(f.prefs().getInt(keys::coin, -1), 799);
  EXPECT_EQ(f.prefs().getInt(keys::pet(1), 0), 0);
  EXPECT_EQ(f.prefs().getInt(keys::petIndex, 0), 0);
  EXPECT_EQ(petInArena(f), "");
}

TEST(PetUI, EachVideoCountsOnlyWhenItsOwnRewardIsEarned) {
  AdsFixture f;
  reload(f);
  PetCard p = petCard(f, 2, 9000, 2);
  EXPECT_EQ(p.card->adsCountText->text, "0/2");
  // Sets how the simulated video ends, before the card asks for one.
  f.sim().ads.setRewardedOutcome(RewardedOutcome::Watch);
  p.card->AdsBuy();
  // Half a second lets the video close and its reward arrive.
  f.world->runFor(0.5);
  EXPECT_EQ(p.card->adsCountText->text, "1/2");
  // A video closed early counts nothing.
  f.sim().ads.setRewardedOutcome(RewardedOutcome::Close);
  p.card->AdsBuy();
  f.world->runFor(0.5);
  EXPECT_EQ(p.card->adsCountText->text, "1/2");
  EXPECT_EQ(f.prefs().getInt(keys::pet(2), 0), 0);
  f.sim().ads.setRewardedOutcome(RewardedOutcome::Watch);
  // The second earned video completes 2 of 2, which unlocks pet 2 and also chooses it, stored as
  // 3.
  p.card->AdsBuy();
  f.world->runFor(0.5);
  EXPECT_EQ(f.prefs().getInt(keys::pet(2), 0), 1);
  EXPECT_EQ(f.prefs().getInt(keys::petIndex, 0), 3);
  EXPECT_EQ(petInArena(f), "Pet2");
  // Videos are not coins, so the spending total stays where it was.
  EXPECT_EQ(f.prefs().getInt(keys::totalSpent, 0), 0);
}

}  // namespace
}  // namespace bf
