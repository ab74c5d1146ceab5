// The fight's display and the screens that come over it: the boosters carry
// their icons and names, titles and banners stay clear of the fight's counters,
// and the lose, win and pause screens lie over every control of the fight; the
// pause panel carries the sound switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "host/ui/ui_tree.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "shell/audio_manager.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

using test::overlap;
using test::rectOf;

Rect grown(const Rect& r, float scale) {
  const Vec2 c = r.center(), h = r.size() * (0.5f * scale);
  return {c - h, c + h};
}

TEST(FightDisplay, TheBoostersCarryIconAndNameAndLieClearOfEachOther) {
  GameFixture f;
  f.startLevel();
  const char* names[] = {"Booster1", "Booster2", "Booster3"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    GameObject& b = f.object(name);
    bool icon = false, label = false;
    for (GameObject* c : b.children()) {
      if (const Image* i = c->getComponent<Image>(); i && !i->picture.empty() && c->activeSelf()) icon = true;
      if (const Text* t = c->getComponent<Text>(); t && !t->text.empty() && c->activeSelf()) label = true;
    }
    EXPECT_TRUE(icon);
    EXPECT_TRUE(label);
    EXPECT_TRUE(referenceScreen().intersect(rectOf(b)) == rectOf(b)) << "wholly on the screen";
  }
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      EXPECT_FALSE(overlap(rectOf(f.object(names[i])), rectOf(f.object(names[j])))) << names[i] << names[j];
}

TEST(FightDisplay, TitlesAndBannersNeverCoverTheCounters) {
  GameFixture f;
  f.startLevel();
  const Rect counters[] = {rectOf(f.object("countEnemyLeftByImage")), rectOf(f.object("PlayerLeftT")),
                           rectOf(f.object("PlayerLeftN"))};
  // Banners pop in a little larger than they rest: their largest size counts.
  struct Over {
    const char* name;
    float scale;
  };
  const Over overs[] = {{"GameOverTitle", 1},       {"GameOverTitleRibbon", 1}, {"GameWinTitle", 1},
                        {"GameWinTitleRibbon", 1},  {"PauseTitle", 1},          {"PauseTitleRibbon", 1},
                        {"StartIn3s", 1.12f},       {"Good", 1.12f},            {"Great", 1.12f},
                        {"Perfect", 1.12f},         {"DoubleKill", 1.12f},      {"Multikill", 1.12f}};
  for (const Over& o : overs)
    for (const Rect& c : counters)
      EXPECT_FALSE(overlap(grown(rectOf(f.object(o.name)), o.scale), c)) << o.name;
}

TEST(ScreensOverTheFight, EachLiesOverEveryControlOfTheFightAndTakesPressesMeantForThem) {
  for (const char* screen : {"GameOverUI", "GameWinUI", "PausePanel"}) {
    SCOPED_TRACE(screen);
    GameFixture f;
    f.startLevel();
    f.object("Menu").setActive(false);
    f.object("GamePlayUI").setActive(true);
    f.object(screen).setActive(true);
    // The screen's backdrop is drawn after every control of the fight.
    const std::vector<UiDrawItem> items = uiDrawList(*f.world);
    std::size_t backdrop = items.size();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].image && items[i].image->picture.id == "backdrop" && items[i].object->parent()->name() == screen)
        backdrop = i;
    ASSERT_LT(backdrop, items.size()) << "the screen has a backdrop";
    for (const char* control : {"Booster1", "Booster2", "Booster3", "TimePause"}) {
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].object->name() == control) {
          EXPECT_LT(i, backdrop) << control;
        }
      // A finger on the control lands on the screen's backdrop, which takes no press.
      Button* hit = buttonAt(*f.world, rectOf(f.object(control)).center());
      ASSERT_NE(hit, nullptr) << control;
      EXPECT_EQ(hit->gameObject().parent()->name(), screen) << control;
      EXPECT_FALSE(hit->acceptsPress()) << control;
    }
  }
}

// The sound switches sit on the pause panel under resume, each with its icon
// and its label, on the screen and clear of each other; the labels are the
// ones the sound settings write.
TEST(PausePanel, TheSoundSwitchesCarryIconAndLabelAndLieClearOfResume) {
  GameFixture f;
  f.startLevel();
  const AudioManager& audio = test::found(f.world->findComponent<AudioManager>(), "AudioManager");
  struct Switch {
    const char* button;
    const char* label;
    const Text* written;
  };
  const Switch switches[] = {{"MusicTogger", "Soundtext", audio.Soundtext.get()},
                             {"SFXTogger", "SFXtext", audio.SFXtext.get()}};
  GameObject& panel = f.object("PausePanel");
  for (const Switch& sw : switches) {
    SCOPED_TRACE(sw.button);
    GameObject& b = f.object(sw.button);
    EXPECT_EQ(b.parent(), &panel);
    EXPECT_EQ(sw.written, f.object(sw.label).getComponent<Text>());
    EXPECT_EQ(f.object(sw.label).parent(), &b);
    const Image* icon = f.object(std::string(sw.button) + "Icon").getComponent<Image>();
    ASSERT_NE(icon, nullptr) << sw.button;
    EXPECT_FALSE(icon->picture.empty()) << sw.button;
    EXPECT_TRUE(referenceScreen().intersect(rectOf(b)) == rectOf(b)) << "wholly on the screen";
    EXPECT_FALSE(overlap(rectOf(b), rectOf(f.object("TimeResume"))));
    EXPECT_FALSE(overlap(rectOf(f.object(std::string(sw.button) + "Icon")), rectOf(f.object(sw.label))))
        << "the icon beside its label";
  }
  EXPECT_FALSE(overlap(rectOf(f.object("MusicTogger")), rectOf(f.object("SFXTogger"))));
}

}  // namespace
}  // namespace bf
