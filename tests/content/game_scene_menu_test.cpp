// The level menu as a player meets it: what each button says and shows, that
// none lies over another, the upgrades' labels in every state, and the rate-us
// stars lighting up to the one tapped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

using test::overlap;
using test::rectOf;

// Every text shown on or under `g`.
std::vector<std::string> shownTexts(GameObject& g) {
  std::vector<std::string> out;
  if (!g.activeInHierarchy()) return out;
  if (const Text* t = g.getComponent<Text>(); t && !t->text.empty()) out.push_back(t->text);
  for (GameObject* c : g.children())
    for (std::string& s : shownTexts(*c)) out.push_back(std::move(s));
  return out;
}

// The pictures of the images shown under `g` (not its own face).
std::vector<std::string> shownPictures(GameObject& g) {
  std::vector<std::string> out;
  for (GameObject* c : g.children()) {
    if (!c->activeInHierarchy()) continue;
    if (const Image* i = c->getComponent<Image>(); i && !i->picture.empty()) out.push_back(i->picture.id);
    for (std::string& s : shownPictures(*c)) out.push_back(std::move(s));
  }
  return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The buttons shown in the hierarchy under `root`.
std::vector<GameObject*> shownButtons(GameObject& root) {
  std::vector<GameObject*> out;
  if (!root.activeInHierarchy()) return out;
  if (root.getComponent<Button>()) out.push_back(&root);
  for (GameObject* c : root.children())
    for (GameObject* b : shownButtons(*c)) out.push_back(b);
  return out;
}

TEST(MenuLayout, TheMenusButtonsCarryIconsAndLabelsAndNoneLiesOverAnother) {
  GameFixture f;
  f.prefs().setInt("level", 3);  // the wheel, shop and skins are out, and the upgrades
  f.startLevel();
  for (const char* name : {"SpinButton", "ShopButton", "SkinButton"}) {
    SCOPED_TRACE(name);
    GameObject& b = f.object(name);
    ASSERT_TRUE(b.activeInHierarchy());
    EXPECT_FALSE(shownPictures(b).empty()) << "an icon";
    EXPECT_FALSE(shownTexts(b).empty()) << "a label";
  }
  std::vector<GameObject*> buttons = shownButtons(f.object("Menu"));
  buttons.push_back(&f.object("TimePause"));
  ASSERT_GE(buttons.size(), 9u);  // play, three menu buttons, vibration, three upgrades, pause
  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(overlap(rectOf(*buttons[i]), rectOf(*buttons[j])))
          << buttons[i]->name() << " and " << buttons[j]->name();
  // Play is the one to press: the biggest button, with a face of its own.
  const Rect play = rectOf(f.object("TapPLay"));
  const std::string playFace = test::componentOf<Image>(f.object("TapPLay")).picture.id;
  for (GameObject* b : buttons) {
    if (b->name() == "TapPLay") continue;
    const Rect r = rectOf(*b);
    EXPECT_GT(play.size().x * play.size().y, r.size().x * r.size().y) << b->name();
    EXPECT_NE(test::componentOf<Image>(*b).picture.id, playFace) << b->name();
  }
}

TEST(MenuLayout, EachUpgradeSaysItsStatAndPriceAndItsLevelOnceInEveryState) {
  struct Stat {
    const char* column;
    const char* title;
  };
  const Stat stats[] = {{"SpeedColumn", "SPEED"}, {"SizeColumn", "SIZE"}, {"AtkSpeedColumn", "ATTACK SPEED"}};
  struct Case {
    const char* name;
    int coins;
    int speedLevel;
  };
  for (const Case& c : {Case{"coins to pay", 1000, 0}, Case{"no coins: videos", 0, 0}, Case{"speed at the top", 1000, 19}}) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    f.prefs().setInt("level", 3);
    f.prefs().setInt("coin", c.coins);
    f.prefs().setInt("speedLevel", c.speedLevel);
    f.startLevel();
    for (const Stat& s : stats) {
      SCOPED_TRACE(s.column);
      const std::vector<std::string> texts = shownTexts(f.object(s.column));
      const auto levels = std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("LV"); });
      const bool atTop = c.speedLevel == 19 && std::string(s.column) == "SpeedColumn";
      EXPECT_EQ(levels, atTop ? 0 : 1) << "the level, said once";
      EXPECT_TRUE(has(texts, s.title)) << "the stat it raises";
      if (atTop) {
        EXPECT_TRUE(has(texts, "MAX"));
      } else if (c.coins > 0) {
        EXPECT_TRUE(has(texts, "50")) << "the price";
        EXPECT_TRUE(has(shownPictures(f.object(s.column)), "coin")) << "by a coin";
      } else {
        EXPECT_TRUE(has(texts, "FREE"));
        EXPECT_TRUE(has(shownPictures(f.object(s.column)), "videoBadge"));
      }
    }
  }
}

TEST(RateUsPanel, TheStarsLightUpToTheOneTappedOverABackdrop) {
  GameFixture f;
  f.prefs().setInt("level", 6);  // the panel's level
  GameManager& gm = f.startLevel();
  ASSERT_TRUE(f.object("RateUsPanel").activeInHierarchy());
  EXPECT_EQ(rectOf(f.object("RateUsBackdrop")), referenceScreen());
  std::vector<GameObject*> stars;
  for (GameObject* g : f.world->objects())
    if (g->name() == "NumberOfStar") stars.push_back(g);
  ASSERT_EQ(stars.size(), 5u);
  const auto litCount = [&] {
    int n = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
      GameObject* lit = stars[i]->children().back();
      EXPECT_EQ(test::componentOf<Image>(*lit).picture.id, "starLit");
      if (lit->activeInHierarchy()) {
        EXPECT_EQ(n, static_cast<int>(i)) << "lit stars run from the first";
        ++n;
      }
    }
    return n;
  };
  EXPECT_EQ(litCount(), 0);
  Input& in = Input::of(*f.world);
  for (int tapped : {4, 2, 5, 1}) {
    SCOPED_TRACE(tapped);
    // A finger on the star, as a player taps it.
    const Vec2 p = rectOf(*stars[static_cast<std::size_t>(tapped - 1)]).center();
    in.pointerDown(p);
    in.pointerUp(p);
    f.world->runFrame();
    EXPECT_EQ(gm.NumberOfStartRate, tapped);
    EXPECT_EQ(litCount(), tapped);
  }
}

}  // namespace
}  // namespace bf
