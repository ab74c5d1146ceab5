// The skin and pet screens as a player meets them: opened from the menu and
// left again, a grid of cards big enough for a thumb with nothing over
// anything else, each card saying whether it is locked (its price and videos),
// owned or in use, and every card's buttons reaching that card's own item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/pref_keys.h"
#include "content/pet_templates.h"
#include "content/shop_catalog.h"
#include "economy/pet_chill_preview_control.h"
#include "economy/skins_child_control.h"
#include "flow/game_manager.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;
using test::overlap;
using test::rectOf;

// A finger down and up on the middle of `g`, then the frame that runs the press.
void tapOn(GameFixture& f, GameObject& g) {
  ASSERT_TRUE(g.activeInHierarchy()) << g.name() << " is not on screen";
  const Vec2 p = rectOf(g).center();
  Input& in = Input::of(*f.world);
  in.pointerDown(p);
  in.pointerUp(p);
  f.world->runFrames(2);
}

GameObject* childNamed(GameObject& g, const std::string& name) {
  for (GameObject* c : g.children())
    if (c->name() == name) return c;
  return nullptr;
}

GameObject& part(GameObject& card, const std::string& name) {
  GameObject* g = childNamed(card, name);
  if (!g) throw std::runtime_error(card.name() + " has no " + name);
  return *g;
}

// The texts shown on or under `g`.
std::vector<std::string> shownTexts(GameObject& g) {
  std::vector<std::string> out;
  if (!g.activeInHierarchy()) return out;
  if (const Text* t = g.getComponent<Text>(); t && !t->text.empty()) out.push_back(t->text);
  for (GameObject* c : g.children())
    for (std::string& s : shownTexts(*c)) out.push_back(std::move(s));
  return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

std::vector<GameObject*> shownButtons(GameObject& root) {
  std::vector<GameObject*> out;
  if (!root.activeInHierarchy()) return out;
  if (const Button* b = root.getComponent<Button>(); b && b->interactable) out.push_back(&root);
  for (GameObject* c : root.children())
    for (GameObject* b : shownButtons(*c)) out.push_back(b);
  return out;
}

// The screen's preview: the object its cards know as CharParent.
template <class Preview>
Preview& previewIn(GameFixture& f) {
  const auto list = f.world->componentsOfClass(Preview::kClassName);
  if (list.size() != 1) throw std::runtime_error(std::string("not one ") + Preview::kClassName);
  return static_cast<Preview&>(*list.front());
}

int previewShown(GameFixture& f, bool skins) {
  return skins ? previewIn<SkinsChildControl>(f).shown() : previewIn<PetChillPreviewControl>(f).shown();
}

GameObject& previewObject(GameFixture& f, bool skins) {
  return skins ? previewIn<SkinsChildControl>(f).gameObject() : previewIn<PetChillPreviewControl>(f).gameObject();
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

struct ScreenCase {
  const char* name;
  const char* menuButton;
  const char* screen;
  const char* cardPrefix;
  int cards;
  int perPage;
  std::vector<const char*> pages;  // shown one at a time, in order
  const char* next;                // the next page's button on page N: next + N
};

const std::vector<ScreenCase>& screens() {
  static const std::vector<ScreenCase> all = {
      {"skins", "SkinButton", "SkinShop", "SkinCard", keys::kCharacterCount, 12, {"SkinPage1", "SkinPage2", "SkinPage3"},
       "SkinPageNext"},
      {"pets", "ShopButton", "PetShop", "PetCard", kPetCount, kPetCount, {"PetPage"}, nullptr},
  };
  return all;
}

// Every item owned, so each card shows its USE: what a tap must reach.
void ownEverything(GameFixture& f) {
  for (int n = 1; n < keys::kCharacterCount; ++n) f.prefs().setInt(keys::character(n), 1);
  for (int k = 0; k < kPetCount; ++k) f.prefs().setInt(keys::pet(k), 1);
}

TEST(ShopScreens, TheMenuOpensEachInItsPlaceAndBackReturnsToTheMenu) {
  for (const ScreenCase& c : screens()) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    f.prefs().setInt("level", 3);
    f.startLevel();
    GameObject& menu = f.object("Menu");
    GameObject& screen = f.object(c.screen);
    EXPECT_FALSE(screen.activeInHierarchy()) << "closed until asked for";
    tapOn(f, f.object(c.menuButton));
    EXPECT_TRUE(screen.activeInHierarchy());
    EXPECT_FALSE(menu.activeInHierarchy()) << "in the menu's place";
    // The coin bar above the screen stays in view and the screen leaves it alone.
    EXPECT_FALSE(overlap(rectOf(f.object("CoinBar")), rectOf(f.object(std::string(c.screen) + "Background"))));
    tapOn(f, f.object(std::string("Close") + c.screen));
    EXPECT_FALSE(screen.activeInHierarchy());
    EXPECT_TRUE(menu.activeInHierarchy());
    // Again, as often as the player likes.
    tapOn(f, f.object(c.menuButton));
    EXPECT_TRUE(screen.activeInHierarchy());
  }
}

TEST(ShopScreens, EveryCardLiesOnTheScreenWithThumbSizedButtonsAndNothingOverAnother) {
  for (const ScreenCase& c : screens()) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    f.prefs().setInt("level", 3);
    f.startLevel();
    tapOn(f, f.object(c.menuButton));
    const Rect screenRect = rectOf(f.object(std::string(c.screen) + "Background"));
    const Rect preview = rectOf(previewObject(f, std::string(c.screen) == "SkinShop"));
    int cardsSeen = 0;
    for (std::size_t p = 0; p < c.pages.size(); ++p) {
      SCOPED_TRACE(c.pages[p]);
      if (p > 0) tapOn(f, f.object(c.next + std::to_string(p)));
      GameObject& page = f.object(c.pages[p]);
      ASSERT_TRUE(page.activeInHierarchy());
      for (std::size_t q = 0; q < c.pages.size(); ++q)
        if (q != p) {
          EXPECT_FALSE(f.object(c.pages[q]).activeInHierarchy()) << "one page at a time";
        }
      std::vector<GameObject*> cards;
      for (GameObject* g : page.children())
        if (g->name().starts_with(c.cardPrefix)) cards.push_back(g);
      cardsSeen += static_cast<int>(cards.size());
      for (std::size_t i = 0; i < cards.size(); ++i) {
        const Rect r = rectOf(*cards[i]);
        EXPECT_TRUE(inside(r, screenRect)) << cards[i]->name();
        EXPECT_FALSE(overlap(r, preview)) << cards[i]->name() << " and the preview";
        for (std::size_t j = i + 1; j < cards.size(); ++j)
          EXPECT_FALSE(overlap(r, rectOf(*cards[j]))) << cards[i]->name() << " and " << cards[j]->name();
        // A locked card's two buttons side by side, each within the card.
        const Rect buy = rectOf(part(*cards[i], "ButtonBuy")), ads = rectOf(part(*cards[i], "ButtonWatchAds"));
        EXPECT_TRUE(inside(buy, r) && inside(ads, r)) << cards[i]->name();
        EXPECT_FALSE(overlap(buy, ads)) << cards[i]->name();
        EXPECT_FALSE(overlap(buy, rectOf(part(*cards[i], std::string(cards[i]->name()) + "Picture"))));
      }
      // Whatever a finger may press here: big enough for a thumb, and clear of
      // the others unless it lies on its own card (the card previews, its
      // buttons buy or select).
      const std::vector<GameObject*> buttons = shownButtons(f.object(c.screen));
      for (GameObject* b : buttons) {
        const Rect r = rectOf(*b);
        EXPECT_GE(r.size().x, 110) << b->name();
        EXPECT_GE(r.size().y, 110) << b->name();
        EXPECT_TRUE(inside(r, screenRect)) << b->name();
      }
      for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
          const bool sameCard = buttons[j]->parent() == buttons[i] || buttons[i]->parent() == buttons[j];
          if (!sameCard) {
            EXPECT_FALSE(overlap(rectOf(*buttons[i]), rectOf(*buttons[j])))
                << buttons[i]->name() << " and " << buttons[j]->name();
          }
        }
    }
    EXPECT_EQ(cardsSeen, c.cards) << "every item has its card";
  }
}

// What one card says about its item, at a glance.
enum class Shown { Locked, Owned, InUse };

Shown stateOf(GameObject& card) {
  const bool buy = part(card, "ButtonBuy").activeInHierarchy(), ads = part(card, "ButtonWatchAds").activeInHierarchy();
  const bool use = part(card, "Use").activeInHierarchy(), remove = part(card, "Remove").activeInHierarchy();
  EXPECT_EQ(buy, ads) << card.name() << ": a locked card offers both ways to unlock";
  EXPECT_LE(int(buy) + int(use) + int(remove), 1) << card.name() << ": one state at a time";
  if (remove) {
    EXPECT_TRUE(has(shownTexts(card), "IN USE")) << card.name();
    return Shown::InUse;
  }
  return use ? Shown::Owned : Shown::Locked;
}

TEST(SkinScreen, EachCardSaysLockedWithItsPriceAndVideosOwnedOrInUse) {
  GameFixture f;
  f.prefs().setInt("level", 3);
  f.prefs().setInt("5", 1);
  f.prefs().setInt("20", 1);
  f.prefs().setInt("playerIndex", 20);
  f.prefs().setInt("characterVideosAds12", 2);
  f.startLevel();
  tapOn(f, f.object("SkinButton"));
  struct Case {
    int skin;
    Shown state;
    int page;  // 1..3
  };
  for (const Case& c : {Case{0, Shown::Owned, 1}, Case{1, Shown::Locked, 1}, Case{5, Shown::Owned, 1},
                        Case{12, Shown::Locked, 2}, Case{20, Shown::InUse, 2}, Case{31, Shown::Locked, 3}}) {
    SCOPED_TRACE("skin " + std::to_string(c.skin));
    for (int p = 1; p <= 3; ++p) {
      GameObject& page = f.object("SkinPage" + std::to_string(p));
      page.setActive(p == c.page);
    }
    f.world->runFrames(1);
    GameObject& card = f.object("SkinCard" + std::to_string(c.skin));
    EXPECT_EQ(stateOf(card), c.state);
    const std::vector<std::string> texts = shownTexts(card);
    const ShopOffer offer = skinOffer(c.skin);
    const int watched = c.skin == 12 ? 2 : 0;
    EXPECT_EQ(has(texts, std::to_string(offer.price)), c.state == Shown::Locked) << "the price, while locked";
    EXPECT_EQ(has(texts, std::to_string(watched) + "/" + std::to_string(offer.videos)), c.state == Shown::Locked)
        << "the videos watched of those needed";
    EXPECT_EQ(has(texts, "USE"), c.state == Shown::Owned);
  }
}

TEST(ShopScreens, EachCardsButtonsReachItsOwnItem) {
  for (const ScreenCase& c : screens()) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    f.prefs().setInt("level", 3);
    ownEverything(f);
    f.startLevel();
    tapOn(f, f.object(c.menuButton));
    const bool skins = std::string(c.screen) == "SkinShop";
    for (int n = 0; n < c.cards; ++n) {
      SCOPED_TRACE(n);
      if (n > 0 && n % c.perPage == 0) tapOn(f, f.object(c.next + std::to_string(n / c.perPage)));
      GameObject& card = f.object(c.cardPrefix + std::to_string(n));
      // The picture previews the item, whatever is worn.
      tapOn(f, part(card, card.name() + "Picture"));
      EXPECT_EQ(previewShown(f, skins), n);
      // The starting skin is worn from the first launch; every other item waits for its USE.
      if (n > 0 || !skins) tapOn(f, part(card, "Use"));
      EXPECT_EQ(f.prefs().getInt(skins ? "playerIndex" : "petIndex", 0), skins ? n : n + 1);
      EXPECT_EQ(stateOf(card), Shown::InUse);
    }
    // The one in use takes it off: the starting character, or no pet.
    GameObject& last = f.object(c.cardPrefix + std::to_string(c.cards - 1));
    tapOn(f, part(last, "Remove"));
    EXPECT_EQ(f.prefs().getInt(skins ? "playerIndex" : "petIndex", -1), 0);
    EXPECT_EQ(stateOf(last), Shown::Owned);
  }
}

TEST(ShopScreens, ACoinButtonPaysForItsOwnCardOnly) {
  struct Case {
    const char* screen;
    const char* menuButton;
    std::string card;
    int price;
    const char* key;
  };
  for (const Case& c : {Case{"skin 13", "SkinButton", "SkinCard13", skinOffer(13).price, "13"},
                        Case{"pet 6", "ShopButton", "PetCard6", petOffer(6).price, "p6"}}) {
    SCOPED_TRACE(c.screen);
    GameFixture f;
    f.prefs().setInt("level", 3);
    f.prefs().setInt("coin", c.price);
    f.startLevel();
    tapOn(f, f.object(c.menuButton));
    GameObject& card = f.object(c.card);
    if (!card.activeInHierarchy()) tapOn(f, f.object("SkinPageNext1"));
    tapOn(f, part(card, "ButtonBuy"));
    EXPECT_EQ(f.prefs().getInt(c.key, 0), 1);
    EXPECT_EQ(f.prefs().getInt("coin", -1), 0);
    EXPECT_EQ(f.prefs().getInt("totalSpent", -1), c.price);
    EXPECT_EQ(stateOf(card), Shown::InUse) << "bought is worn";
    // Nothing else was unlocked with it.
    int unlocked = 0;
    for (int n = 1; n < keys::kCharacterCount; ++n) unlocked += f.prefs().getInt(keys::character(n), 0);
    for (int k = 0; k < kPetCount; ++k) unlocked += f.prefs().getInt(keys::pet(k), 0);
    EXPECT_EQ(unlocked, 1);
  }
}

}  // namespace
}  // namespace bf
