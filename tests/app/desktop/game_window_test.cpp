// The window's events as a player makes them, pushed into SDL's queue: the
// mouse and a finger both land where they were on the reference screen, and
// both work the stick and the buttons alike.
#include "app/desktop/game_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/desktop/desktop_input.h"
#include "app/game_world.h"
#include "base/pref_keys.h"
#include "content/pet_templates.h"
#include "platform/prefs.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace bf::desktop {
namespace {

using test::Counter;

// A 540 x 960 window: a window pixel is two reference pixels, y flipped.
struct Fixture {
  GameWindow window;
  std::unique_ptr<World> w = test::makeWorld();
  Input& in = Input::of(*w);
  DesktopInput desk{*w};
  Counter& counter = w->createObject("logic").addComponent<Counter>();
  bool opened = false;
  std::string error;

  Fixture() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    opened = window.open({}, error);
    w->createObject("Joyst").addComponent<Joystick>().radius = 100;
    // A button over the top-left quarter of the reference screen.
    GameObject& g = w->createObject("Go");
    g.addComponent<RectTransform>().place({0, 0}, {0, 960}, {540, 960});
    g.addComponent<Button>().add(ButtonAction::call(counter.gameObject(), "Counter", "Hit"));
    window.pumpEvents(nullptr);  // whatever the window's opening queued
  }

  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.which = 0;
    } else {
      e.button.x = x, e.button.y = y, e.button.which = 0, e.button.button = SDL_BUTTON_LEFT;
    }
    SDL_PushEvent(&e);
  }
  void finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x, e.tfinger.y = y;  // 0..1 of the window
    SDL_PushEvent(&e);
  }
  void frame() {
    ASSERT_TRUE(window.pumpEvents(&desk));
    w->runFrame();
  }
};

TEST(DesktopUi, TheMouseAndAFingerBothSteerTheStickAndPressTheButtons) {
  struct Case {
    const char* name;
    std::function<void(Fixture&, Uint32 kind, float x, float y)> press;
  };
  // kind: 0 down, 1 move, 2 up; x, y in window pixels.
  const Case cases[] = {
      {"mouse",
       [](Fixture& f, Uint32 kind, float x, float y) {
         const Uint32 types[] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP};
         f.mouse(types[kind], static_cast<int>(x), static_cast<int>(y));
       }},
      {"finger",
       [](Fixture& f, Uint32 kind, float x, float y) {
         const Uint32 types[] = {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP};
         f.finger(types[kind], x / 540.0f, y / 960.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    ASSERT_TRUE(f.opened) << f.error;
    // Low on the screen, off the button: the stick appears there.
    c.press(f, 0, 270, 800);
    c.press(f, 1, 295, 800);
    f.frame();
    EXPECT_TRUE(f.in.stickHeld());
    EXPECT_NEAR(f.in.stickOrigin().x, 540, 1);
    EXPECT_NEAR(f.in.stickOrigin().y, 320, 1);
    EXPECT_NEAR(f.in.stickAxes().x, 0.5f, 0.02f);
    c.press(f, 2, 295, 800);
    f.frame();
    EXPECT_FALSE(f.in.stickHeld());
    EXPECT_TRUE(f.in.pointerReleased());
    // On the button: a click, and no stick.
    c.press(f, 0, 100, 100);
    f.frame();
    EXPECT_FALSE(f.in.stickHeld());
    c.press(f, 2, 100, 100);
    f.frame();
    EXPECT_EQ(f.counter.hits, 1);
  }
}

// A turned button takes the clicks and taps that land on it as drawn, not
// where it would lie upright.
TEST(DesktopUi, TheMouseAndAFingerPressATurnedButtonWhereItIsDrawn) {
  const std::function<void(Fixture&, bool down, int x, int y)> presses[] = {
      [](Fixture& f, bool down, int x, int y) { f.mouse(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, x, y); },
      [](Fixture& f, bool down, int x, int y) {
        f.finger(down ? SDL_FINGERDOWN : SDL_FINGERUP, static_cast<float>(x) / 540.0f, static_cast<float>(y) / 960.0f);
      },
  };
  for (const auto& press : presses) {
    Fixture f;
    ASSERT_TRUE(f.opened) << f.error;
    // 600 x 100 about its middle (800, 700), turned upright by a quarter turn.
    GameObject& g = f.w->createObject("Turned");
    auto& rt = g.addComponent<RectTransform>();
    rt.place({0, 0}, {800, 700}, {600, 100});
    rt.pivot = {0.5f, 0.5f};
    g.transform().setLocalRotation(math::euler(0, 0, 90));
    g.addComponent<Button>().add(ButtonAction::call(f.counter.gameObject(), "Counter", "Hit"));
    // Reference (1000, 700): inside it upright only.
    press(f, true, 500, 610);
    press(f, false, 500, 610);
    f.frame();
    EXPECT_EQ(f.counter.hits, 0);
    // Reference (800, 950): inside it as drawn only.
    press(f, true, 400, 485);
    press(f, false, 400, 485);
    f.frame();
    EXPECT_EQ(f.counter.hits, 1);
  }
}

// The sound switches of the real level scene, in the window: the mouse and a
// finger each open the pause panel and press both.
TEST(DesktopUi, TheMouseAndAFingerWorkTheSoundSwitches) {
  for (const bool byFinger : {false, true}) {
    SCOPED_TRACE(byFinger ? "finger" : "mouse");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GameWindow window;
    std::string error;
    ASSERT_TRUE(window.open({}, error)) << error;
    auto world = app::makeGameWorld({test::testConfig("window"), {}, ServiceThreading::Lockstep});
    DesktopInput desk(*world);
    world->loadScene("GameScene");
    world->runFrames(2);
    window.pumpEvents(nullptr);
    // Reference pixels to window pixels: half scale, rows from the top.
    const auto press = [&](const char* name) {
      const Rect r = test::componentOf<RectTransform>(test::found(world->find(name), name)).screenRect();
      const float x = r.center().x / 2, y = (kReferenceHeight - r.center().y) / 2;
      for (const Uint32 kind : {0u, 2u}) {
        SDL_Event e{};
        if (byFinger) {
          e.type = kind == 0 ? SDL_FINGERDOWN : SDL_FINGERUP;
          e.tfinger.fingerId = 3;
          e.tfinger.x = x / 540, e.tfinger.y = y / 960;
        } else {
          e.type = kind == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
          e.button.x = static_cast<int>(x), e.button.y = static_cast<int>(y), e.button.which = 0;
          e.button.button = SDL_BUTTON_LEFT;
        }
        SDL_PushEvent(&e);
        ASSERT_TRUE(window.pumpEvents(&desk));
        world->runFrame();
      }
    };
    const auto label = [&](const char* name) { return test::componentOf<Text>(test::found(world->find(name))).text; };
    ASSERT_EQ(label("Soundtext"), "MUSIC ON");
    press("TimePause");
    ASSERT_TRUE(test::found(world->find("PausePanel")).activeInHierarchy());
    press("MusicTogger");
    press("SFXTogger");
    EXPECT_EQ(label("Soundtext"), "MUSIC OFF");
    EXPECT_EQ(label("SFXtext"), "SOUND OFF");
    press("SFXTogger");
    EXPECT_EQ(label("SFXtext"), "SOUND ON");
    EXPECT_EQ(world->prefs().getInt("mute", -1), 1);
    EXPECT_EQ(world->prefs().getInt("SFXmute", -1), 0);
  }
}

// The shop in the window: the mouse and a finger each open both screens, turn
// the skin pages, preview a card by its picture and buy the card under them,
// and no other.
TEST(DesktopUi, TheMouseAndAFingerOpenTheShopsAndBuyTheCardUnderThem) {
  for (const bool byFinger : {false, true}) {
    SCOPED_TRACE(byFinger ? "finger" : "mouse");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GameWindow window;
    std::string error;
    ASSERT_TRUE(window.open({}, error)) << error;
    auto world = app::makeGameWorld({test::testConfig("shop_window"), {}, ServiceThreading::Lockstep});
    world->prefs().setInt("level", 3);
    world->prefs().setInt("coin", 1100);
    DesktopInput desk(*world);
    world->loadScene("GameScene");
    world->runFrames(2);
    window.pumpEvents(nullptr);
    const auto object = [&](const std::string& name, const std::string& child = "") -> GameObject& {
      GameObject& g = test::found(world->find(name), name.c_str());
      if (child.empty()) return g;
      for (GameObject* c : g.children())
        if (c->name() == child) return *c;
      throw std::runtime_error(name + " has no " + child);
    };
    // Reference pixels to window pixels: half scale, rows from the top.
    const auto press = [&](GameObject& g) {
      ASSERT_TRUE(g.activeInHierarchy()) << g.name();
      const Rect r = test::componentOf<RectTransform>(g).screenRect();
      const float x = r.center().x / 2, y = (kReferenceHeight - r.center().y) / 2;
      for (const Uint32 kind : {0u, 2u}) {
        SDL_Event e{};
        if (byFinger) {
          e.type = kind == 0 ? SDL_FINGERDOWN : SDL_FINGERUP;
          e.tfinger.fingerId = 3;
          e.tfinger.x = x / 540, e.tfinger.y = y / 960;
        } else {
          e.type = kind == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
          e.button.x = static_cast<int>(x), e.button.y = static_cast<int>(y), e.button.which = 0;
          e.button.button = SDL_BUTTON_LEFT;
        }
        SDL_PushEvent(&e);
        ASSERT_TRUE(window.pumpEvents(&desk));
        world->runFrame();
      }
      world->runFrame();
    };
    PrefStore& prefs = world->prefs();
    press(object("SkinButton"));
    ASSERT_TRUE(object("SkinShop").activeInHierarchy());
    press(object("SkinCard1", "ButtonBuy"));
    EXPECT_EQ(prefs.getInt("1", 0), 1);
    EXPECT_EQ(prefs.getInt("playerIndex", -1), 1);
    EXPECT_EQ(prefs.getInt("coin", -1), 600);
    EXPECT_TRUE(object("SkinCard1", "Remove").activeInHierarchy()) << "bought is worn";
    press(object("SkinPageNext1"));
    press(object("SkinCard13", "SkinCard13Picture"));
    EXPECT_TRUE(object("SkinPreview13").activeInHierarchy());
    EXPECT_EQ(prefs.getInt("13", 0), 0) << "a look buys nothing";
    press(object("CloseSkinShop"));
    press(object("ShopButton"));
    ASSERT_TRUE(object("PetShop").activeInHierarchy());
    press(object("PetCard0", "ButtonBuy"));
    EXPECT_EQ(prefs.getInt("p0", 0), 1);
    EXPECT_EQ(prefs.getInt("petIndex", -1), 1);
    EXPECT_EQ(prefs.getInt("coin", -1), 0);
    int unlocked = 0;
    for (int n = 1; n < keys::kCharacterCount; ++n) unlocked += prefs.getInt(keys::character(n), 0);
    for (int k = 0; k < kPetCount; ++k) unlocked += prefs.getInt(keys::pet(k), 0);
    EXPECT_EQ(unlocked, 2) << "only the cards pressed";
  }
}

}  // namespace
}  // namespace bf::desktop
