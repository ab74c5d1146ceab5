/*
 * Drives one shop card through its two ways to unlock a skin, coins and rewarded videos, and
 * through selecting and removing an owned skin. Each test fills the store, loads the level scene
 * and only then builds a card with its preview, because both read their state as they start.
 * Results are checked in the store, in the game controller and on the card's buttons, which have
 * to agree. The notice for too few coins has its own tests, for its timing and for running on real
 * time.
 */
#include "economy/character_info.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/pref_keys.h"
#include "economy/skins_child_control.h"
#include "platform/ui_text.h"
#include "services/ads_fixture.h"

namespace bf {
namespace {

using test::AdsFixture;

// A skin screen of one card beside its preview of every skin, as the scene wires it.
struct SkinCard {
  // Borrowed pointers: the fixture's world owns both components, so a SkinCard must not outlive
  // its fixture.
  SkinsChildControl* preview;
  CharacterInfo* card;
  bool shown(const ObjectRef& o) const { return o.get() && o->activeSelf(); }
  std::string count() const { return card->adsCountText->text; }
};

SkinCard skinCard(AdsFixture& f, int number, int price, int videos) {
  World& w = *f.world;
  GameObject& parent = w.createObject("CharParent");
  auto& preview = parent.addComponent<SkinsChildControl>();
  // Filled in skin order, so that a place in the list is the skin's number, which is what the
  // tests compare shown() with.
  for (int i = 0; i < keys::kCharacterCount; ++i)
    preview.previews.emplace_back(w.createObject("Skin" + std::to_string(i), &parent));
  GameObject& root = w.createObject("CharacterInfo" + std::to_string(number));
  auto& card = root.addComponent<CharacterInfo>();
  // Every field is set before the frame at the end runs, since the card's first frame fills its
  // labels and picks its buttons from them.
  card.characterNumber = number;
  card.characterPrice = price;
  card.characterVideosAdsTotal = videos;
  card.adsCountText = w.createObject("adsCountText", &root).addComponent<Text>();
  card.CoinCountText = w.createObject("CoinCountText", &root).addComponent<Text>();
  card.ButtonBuy = w.createObject("ButtonBuy", &root);
  card.ButtonWatchAds = w.createObject("ButtonWatchAds", &root);
  card.Use = w.createObject("Use", &root);
  card.Remove = w.createObject("Remove", &root);
  card.CharParent = parent;
  w.runFrame();  // the card and the preview start
  return {&preview, &card};
}

// A fresh level scene over what the store holds now: a relaunch, as far as the shop sees.
void reload(AdsFixture& f) {
  // Whatever a test wants the scene to start with must be in the store before this call.
  f.world->loadScene("GameScene");
  f.world->runFrames(2);
}

// The spawned player's name must end in exactly this number. For skin 2, a name ending in "12" is
// refused because a digit stands before the suffix. Requiring a longer name than the suffix
// guarantees there is such a character to look at.
bool playerWears(AdsFixture& f, int skin) {
  GameObject* p = f.gm().PlayerObject.get();
  if (!p) return false;
  const std::string n = p->name();
  const std::string suffix = std::to_string(skin);
  return n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0 &&
         !std::isdigit(static_cast<unsigned char>(n[n.size() - suffix.size() - 1]));
}

TEST(CharacterInfo, ACoinPurchasePaysOnceFromWhatIsOwnedAndWearsTheSkin) {
  struct Case {
    int coins;
    bool bought;
  };
  // Exactly the price, one coin short, and more than enough: 500 leaves 0, 499 stays 499 and 2000
  // leaves 1500.
  for (const Case c : {Case{500, true}, Case{499, false}, Case{2000, true}}) {
    AdsFixture f;
    f.prefs().setInt(keys::coin, c.coins);
    // A total that is not zero shows that the price is added to it, 40 + 500 = 540, rather than
    // written over it.
    f.prefs().setInt(keys::totalSpent, 40);
    reload(f);
    SkinCard s = skinCard(f, 12, 500, 3);
    EXPECT_EQ(s.card->CoinCountText->text, "500");
    s.card->Buy();
    f.world->runFrame();
    const int left = c.bought ? c.coins - 500 : c.coins;
    // The fallback of -1 tells a stored 0 from a missing key, which matters when 500 coins are
    // spent down to nothing.
    EXPECT_EQ(f.prefs().getInt(keys::coin, -1), left) << c.coins;
    EXPECT_EQ(f.gm().ownedCoins(), left) << c.coins;
    EXPECT_EQ(f.prefs().getInt(keys::totalSpent, -1), c.bought ? 540 : 40) << c.coins;
    EXPECT_EQ(f.prefs().getInt(keys::character(12), 0), c.bought ? 1 : 0) << c.coins;
    EXPECT_EQ(f.prefs().getInt(keys::playerIndex, 0), c.bought ? 12 : 0) << c.coins;
    EXPECT_EQ(f.gm().playerIndex, c.bought ? 12 : 0) << c.coins;
    EXPECT_TRUE(playerWears(f, c.bought ? 12 : 0)) << c.coins << ": " << f.gm().PlayerObject->name();
    EXPECT_EQ(s.shown(s.card->ButtonBuy), !c.bought) << c.coins;
    EXPECT_EQ(s.shown(s.card->ButtonWatchAds), !c.bought) << c.coins;
    EXPECT_EQ(s.shown(s.card->Remove), c.bought) << c.coins;
    EXPECT_FALSE(s.shown(s.card->Use)) << c.coins << ": worn, or locked";
    EXPECT_EQ(s.preview->shown(), c.bought ? 12 : 0) << c.coins;
    // A second tap on an owned skin pays nothing.
    s.card->Buy();
    f.world->runFor(1.2);
    EXPECT_EQ(f.prefs().getInt(keys::coin, -1), left) << c.coins;
    EXPECT_EQ(f.prefs().getInt(keys::totalSpent, -1), c.bought ? 540 : 40) << c.coins;
  }
}

TEST(CharacterInfo, FiveQuickTapsItCannotPayShowTheNoticeOnce) {
  AdsFixture f;
  f.prefs().setInt(keys::coin, 100);
  reload(f);
  SkinCard s = skinCard(f, 5, 500, 3);
  GameObject& notice = *f.gm().noticeNotEnoughMoney;
  ASSERT_FALSE(notice.activeSelf());
  // Taken before the first tap, because the notice moves while it is up.
  const Vec3 home = notice.transform().position();
  // Frames of 1/60 s: taps at 0, 0.2, 0.4, 0.6 and 0.8 s.
  for (int tap = 0; tap < 5; ++tap) {
    // Twelve frames are 0.2 s, so the loop ends at 1.0 s. Three more frames give 1.05 s, when the
    // notice is gone but taps are still held back, and five more give about 1.13 s, just past the
    // 1.1 s gap.
    s.card->Buy();
    EXPECT_TRUE(notice.activeSelf()) << tap;
    f.world->runFrames(12);
  }
  // At 1.05 s one notice has risen for its 1 s and is put back; a second one would still be up.
  f.world->runFrames(3);
  EXPECT_FALSE(notice.activeSelf());
  EXPECT_EQ(notice.transform().position(), home);
  EXPECT_FALSE(s.card->canClick) << "the 1.1 s have not passed";
  f.world->runFrames(5);
  EXPECT_TRUE(s.card->canClick);
  s.card->Buy();
  EXPECT_TRUE(notice.activeSelf()) << "a later tap shows it again";
  EXPECT_EQ(f.prefs().getInt(keys::coin, -1), 100);
}

TEST(CharacterInfo, TheGapBetweenNoticesIsRealTime) {
  AdsFixture f;
  reload(f);
  SkinCard s = skinCard(f, 5, 500, 3);
  // With game time stopped, a gap counted in scaled time would never end and the card would stay
  // locked.
  f.world->setTimeScale(0);
  s.card->Buy();
  ASSERT_FALSE(s.card->canClick);
  f.world->runFor(1.2);
  EXPECT_TRUE(s.card->canClick);
}

TEST(CharacterInfo, ThreeWatchedVideosUnlockAndWearTheSkinAndTheCountOutlivesALaunch) {
  AdsFixture f;
  reload(f);
  SkinCard s = skinCard(f, 9, 5000, 3);
  EXPECT_EQ(s.count(), "0/3");
  // A video closed early pays nothing and counts nothing.
  f.sim().ads.setRewardedOutcome(RewardedOutcome::Close);
  s.card->AdsBuy();
  f.world->runFor(0.5);
  EXPECT_EQ(s.count(), "0/3");
  f.sim().ads.setRewardedOutcome(RewardedOutcome::Watch);
  s.card->AdsBuy();
  f.world->runFor(0.5);
  EXPECT_EQ(s.count(), "1/3");
  s.card->AdsBuy();
  f.world->runFor(0.5);
  EXPECT_EQ(s.count(), "2/3");
  // Two of three videos are stored as progress only; the skin's own key stays 0 until the last
  // one.
  EXPECT_EQ(f.prefs().getInt(keys::characterVideosAds(9), 0), 2);
  EXPECT_EQ(f.prefs().getInt(keys::character(9), 0), 0);

  reload(f);
  // The new card starts with nothing from the old one, so its "2/3" can only come from the store.
  s = skinCard(f, 9, 5000, 3);
  EXPECT_EQ(s.count(), "2/3");
  s.card->AdsBuy();
  f.world->runFor(0.5);
  EXPECT_EQ(f.prefs().getInt(keys::character(9), 0), 1);
  EXPECT_EQ(f.prefs().getInt(keys::playerIndex, 0), 9);
  EXPECT_EQ(f.gm().playerIndex, 9);
  EXPECT_TRUE(playerWears(f, 9));
  EXPECT_FALSE(s.shown(s.card->ButtonWatchAds));
  EXPECT_EQ(s.preview->shown(), 9);
  EXPECT_EQ(f.prefs().getInt(keys::totalSpent, 0), 0) << "a video unlock spends nothing";
}

TEST(SkinsChildControl, OnlyAnOwnedSkinCanBeSelected) {
  AdsFixture f;
  // Ownership is just this stored flag, set before the cards start so that they show the right
  // buttons.
  f.prefs().setInt(keys::character(4), 1);
  reload(f);
  SkinCard owned = skinCard(f, 4, 500, 3);
  SkinCard locked = skinCard(f, 6, 500, 3);
  f.world->runFrame();
  EXPECT_TRUE(owned.shown(owned.card->Use));
  EXPECT_FALSE(locked.shown(locked.card->Use)) << "a locked skin offers no Use";
  // Calls the preview directly, past the card's hidden button, so the refusal cannot depend on the
  // button being out of reach. Looking at a locked skin is allowed, but the stored choice must
  // stay 0.
  locked.preview->Use(6);
  f.world->runFrame();
  EXPECT_EQ(locked.preview->shown(), 6) << "it is still looked at";
  EXPECT_EQ(f.prefs().getInt(keys::playerIndex, 0), 0);
  owned.preview->Use(4);
  f.world->runFrame();
  EXPECT_EQ(f.prefs().getInt(keys::playerIndex, 0), 4);
  EXPECT_TRUE(owned.shown(owned.card->Remove));
  EXPECT_FALSE(owned.shown(owned.card->Use));
  EXPECT_EQ(f.gm().playerIndex, 0) << "the spawned character waits for the menu";
  owned.preview->Remove();
  f.world->runFrame();
  // Removing goes back to skin 0 and writes it: a missing key would read -1 here. Skin 4 is still
  // owned, so its card offers Use again.
  EXPECT_EQ(f.prefs().getInt(keys::playerIndex, -1), 0);
  EXPECT_EQ(owned.preview->shown(), 0);
  EXPECT_TRUE(owned.shown(owned.card->Use));
}

}  // namespace
}  // namespace bf
