#include "app/desktop/desktop_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/joystick.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace bf::desktop {
namespace {

// Stands in for the game controller's pause operations.
class Pauser final : public Component {
 public:
  static constexpr const char* kClassName = "GameManager";
  static void reflect(ClassBuilder<Pauser>& b) {
    b.op("TimePause", &Pauser::TimePause).op("TimeResume", &Pauser::TimeResume).op("Hit", &Pauser::Hit);
  }
  void TimePause() { world().setTimeScale(0); }
  void TimeResume() { world().setTimeScale(1); }
  void Hit() { ++hits; }
  int hits = 0;
};

// A 1000 x 960 window: the reference screen is 540 x 960 from x = 230, half
// scale, so a window pixel is two reference pixels. A button fills the bottom-left
// 200 x 200 reference pixels: window x 230..330, y 860..960.
struct Fixture {
  std::unique_ptr<World> w = test::makeWorld();
  Input& in = Input::of(*w);
  Pauser& pauser = w->createObject("logic").addComponent<Pauser>();
  DesktopInput desk{*w};

  Fixture() {
    w->createObject("Joyst").addComponent<Joystick>().radius = 100;
    button("Go", {100, 100}, "Hit");
    desk.setGeometry(fitLetterbox(1000, 960), 960, 1);
  }

  Button& button(const std::string& name, Vec2 centre, const std::string& op) {
    GameObject& g = w->createObject(name);
    g.addComponent<RectTransform>().place({0, 0}, centre, {200, 200});
    auto& b = g.addComponent<Button>();
    b.add(ButtonAction::call(pauser.gameObject(), "GameManager", op));
    return b;
  }
};

TEST(DesktopInput, TheMouseIsTheFloatingStickInReferencePixels) {
  Fixture f;
  f.desk.pointerDown(500, 480);  // the window's centre: the reference centre
  f.desk.pointerMove(525, 480);  // 25 window px = 50 reference px = half the radius
  f.w->runFrame();
  EXPECT_EQ(f.in.stickOrigin(), Vec2(540, 960));
  EXPECT_FLOAT_EQ(f.in.stickAxes().x, 0.5f);
  f.desk.pointerMove(500, 430);  // up on screen is +y
  f.w->runFrame();
  EXPECT_FLOAT_EQ(f.in.stickAxes().y, 1.0f);
  EXPECT_FALSE(f.in.pointerReleased());
  f.desk.pointerUp(500, 430);
  f.w->runFrame();
  EXPECT_TRUE(f.in.pointerReleased());  // lifting swings
  EXPECT_FALSE(f.in.stickHeld());
}

TEST(DesktopInput, PressesOnTheBarsLandOnTheScreenEdge) {
  Fixture f;
  EXPECT_EQ(f.desk.toScreen(10, 0), Vec2(0, 1920));
  EXPECT_EQ(f.desk.toScreen(990, 959.9f).x, 1080);
}

TEST(DesktopInput, AClickOnAButtonPressesItAndIsNoSwing) {
  Fixture f;
  f.desk.pointerDown(280, 910);
  f.desk.pointerUp(280, 910);
  f.w->runFrame();
  EXPECT_EQ(f.pauser.hits, 1);
  EXPECT_FALSE(f.in.pointerReleased());
}

TEST(DesktopInput, APressTakenByAnAdScreenNeverReachesTheGame) {
  Fixture f;
  bool adUp = true;
  std::vector<Vec2> taken;
  f.desk.setPressTaker([&](Vec2 p) {
    if (adUp) taken.push_back(p);
    return adUp;
  });
  // On the button, under the ad: no press, no swing, no stick.
  f.desk.pointerDown(280, 910);
  f.desk.pointerMove(400, 500);
  adUp = false;  // the ad closes while the finger is still down
  f.desk.pointerUp(400, 500);
  f.w->runFrame();
  EXPECT_EQ(f.pauser.hits, 0);
  EXPECT_FALSE(f.in.pointerReleased());
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0], f.desk.toScreen(280, 910));
  // With the ad gone, the next click is the game's again.
  f.desk.pointerDown(280, 910);
  f.desk.pointerUp(280, 910);
  f.w->runFrame();
  EXPECT_EQ(f.pauser.hits, 1);
}

TEST(DesktopInput, SteeringKeysHoldTheStickAndLettingGoRestsItWithoutASwing) {
  Fixture f;
  f.desk.keyDown(Key::W);
  f.desk.keyDown(Key::D);
  f.w->runFrame();
  EXPECT_NEAR(f.in.stickAxes().x, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(f.in.stickAxes().y, std::sqrt(0.5f), 1e-6f);
  f.desk.keyUp(Key::W);
  f.desk.keyDown(Key::Left);  // right and left cancel out: the stick rests
  f.w->runFrame();
  EXPECT_EQ(f.in.stickAxes(), Vec2(0, 0));
  EXPECT_FALSE(f.in.stickHeld());
  EXPECT_FALSE(f.in.pointerReleased());
  f.desk.keyUp(Key::Left);  // D alone steers right again
  f.w->runFrame();
  EXPECT_FLOAT_EQ(f.in.stickAxes().x, 1.0f);
  f.desk.keyUp(Key::D);
  f.w->runFrame();
  EXPECT_FALSE(f.in.stickHeld());
  EXPECT_FALSE(f.in.pointerReleased());
  // The keys gave the stick back: a click reaches the button again.
  f.desk.pointerDown(280, 910);
  f.desk.pointerUp(280, 910);
  f.w->runFrame();
  EXPECT_EQ(f.pauser.hits, 1);
}

TEST(DesktopInput, SpaceSwingsAndHeldKeysSteerOnAfterIt) {
  Fixture f;
  f.desk.keyDown(Key::Up);
  f.w->runFrame();
  f.desk.keyDown(Key::Space);
  f.w->runFrame();
  EXPECT_TRUE(f.in.pointerReleased());
  EXPECT_TRUE(f.in.keyDown(Key::Space));
  EXPECT_FLOAT_EQ(f.in.stickAxes().y, 1.0f);
  f.desk.keyUp(Key::Space);
  f.w->runFrame();
  EXPECT_FALSE(f.in.pointerReleased());
}

TEST(DesktopInput, EscapeGoesThroughThePauseButtonsOrStraightToTheController) {
  Fixture f;
  // No buttons: the controller's operations.
  f.desk.keyDown(Key::Escape);
  f.desk.keyUp(Key::Escape);
  EXPECT_EQ(f.w->time().timeScale, 0);
  f.desk.keyDown(Key::Escape);
  f.desk.keyUp(Key::Escape);
  EXPECT_EQ(f.w->time().timeScale, 1);
  // With the buttons: a press of each, in the next frame.
  f.button("TimePause", {900, 1800}, "TimePause");
  f.button("TimeResume", {540, 960}, "TimeResume");
  f.desk.keyDown(Key::Escape);
  f.desk.keyUp(Key::Escape);
  EXPECT_EQ(f.w->time().timeScale, 1);
  f.w->runFrame();
  EXPECT_EQ(f.w->time().timeScale, 0);
  f.desk.keyDown(Key::Escape);
  f.w->runFrame();
  EXPECT_EQ(f.w->time().timeScale, 1);
}

TEST(DesktopInput, LosingTheFocusSendsTheAppAwayAndOnlyItsReturnBringsItBack) {
  Fixture f;
  f.desk.setForeground(false);
  f.w->runFrame();
  EXPECT_TRUE(f.w->inBackground());
  f.desk.setForeground(false);  // minimised after losing the focus: still once
  f.desk.setForeground(true);
  f.w->runFrame();
  EXPECT_FALSE(f.w->inBackground());
  // Sent away by something else (an ad screen): the focus coming back leaves it there.
  f.in.setAppPaused(true);
  f.w->runFrame();
  f.desk.setForeground(false);
  f.desk.setForeground(true);
  f.w->runFrame();
  EXPECT_TRUE(f.w->inBackground());
}

// A recorder hears exactly what was handed to the game, in order: nothing of a
// press an ad screen took, nor a key's repeat, nor a second backgrounding.
TEST(DesktopInput, TheListenerHearsWhatReachedTheGameInOrder) {
  Fixture f;
  std::vector<std::string> heard;
  f.desk.setListener([&](const FedInput& in) {
    static const char* kinds[] = {"down", "move", "up", "stick", "rest", "release",
                                  "key", "tap", "call", "pause", "resume"};
    std::string line = kinds[static_cast<int>(in.kind)];
    if (in.kind <= FedInput::Kind::Stick)
      line += " " + std::to_string(static_cast<int>(in.point.x)) + "," + std::to_string(static_cast<int>(in.point.y));
    if (in.kind == FedInput::Kind::Key) line += " " + std::string(keyName(in.key));
    if (!in.name.empty()) line += " " + in.name;
    heard.push_back(line);
  });
  bool adUp = false;
  f.desk.setPressTaker([&](Vec2) { return adUp; });
  f.desk.pointerDown(280, 910);
  f.desk.pointerMove(290, 900);
  f.desk.pointerUp(290, 900);
  adUp = true;
  f.desk.pointerDown(400, 500);
  f.desk.pointerMove(410, 500);
  f.desk.pointerUp(410, 500);
  adUp = false;
  f.desk.keyDown(Key::W);
  f.desk.keyDown(Key::W);  // held: a repeat
  f.desk.keyUp(Key::W);
  f.desk.keyDown(Key::Space);
  f.desk.keyDown(Key::Escape);  // no pause buttons: the controller, at once
  f.desk.keyUp(Key::Escape);
  f.button("TimeResume", {540, 960}, "TimeResume");
  f.desk.keyDown(Key::Escape);
  f.desk.setForeground(false);
  f.desk.setForeground(false);
  f.desk.setForeground(true);
  const std::vector<std::string> want = {"down 100,100", "move 120,120", "up 120,120", "key W", "stick 0,1", "rest",
                                         "key Space", "release", "key Escape", "call GameManager.TimePause",
                                         "key Escape", "tap TimeResume", "pause", "resume"};
  EXPECT_EQ(heard, want);
}

}  // namespace
}  // namespace bf::desktop
