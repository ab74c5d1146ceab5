#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "host/ui/ui_state.h"
#include "host/ui/ui_tree.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace bf {
namespace {

using test::Trace;

// A game component that buttons call into.
class Panel final : public Component {
 public:
  static constexpr const char* kClassName = "Panel";
  static void reflect(ClassBuilder<Panel>& b) {
    b.op("Open", &Panel::Open).op("Pick", &Panel::Pick).op("Say", &Panel::Say);
  }
  explicit Panel(Trace& t) : trace(t) {}
  Trace& trace;
  void Open() { trace.push_back("Open"); }
  void Pick(int n) { trace.push_back("Pick " + std::to_string(n)); }
  void Say(const std::string& s) { trace.push_back("Say " + s); }
};

GameObject& rect(World& w, std::string name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
  GameObject& g = w.createObject(std::move(name), parent);
  g.addComponent<RectTransform>().place({0, 0}, pos, size);
  return g;
}

Button& button(World& w, std::string name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
  return rect(w, std::move(name), pos, size, parent).addComponent<Button>();
}

// Press and lift at a point, through the input step as a finger would.
void tapAt(World& w, Vec2 p) {
  Input::of(w).pointerDown(p);
  Input::of(w).pointerUp(p);
  w.runFrame();
}

TEST(UiLayout, AnchorsPivotAndSizeFollowTheParent) {
  auto w = test::makeWorld();
  GameObject& panel = rect(*w, "panel", {100, 200}, {400, 300});
  // Stretched with 10 px inset on each side, centred pivot.
  GameObject& fill = w->createObject("fill", &panel);
  auto& r = fill.addComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {-20, -20};
  EXPECT_EQ(r.screenRect(), (Rect{{110, 210}, {490, 490}}));
  // Top-right anchored, pivot at its own top right, moved 5 px left.
  GameObject& badge = w->createObject("badge", &panel);
  auto& b = badge.addComponent<RectTransform>();
  b.anchorMin = b.anchorMax = b.pivot = {1, 1};
  b.sizeDelta = {50, 40};
  b.setAnchoredPosition({-5, 0});
  EXPECT_EQ(b.screenRect(), (Rect{{445, 460}, {495, 500}}));
  // The anchored position is the local position: moving the transform moves the rect.
  badge.transform().setLocalPosition({-5, -100, 0});
  EXPECT_EQ(b.screenRect().max, Vec2(495, 400));
}

TEST(UiImage, NativeSizeAndFillClamp) {
  auto w = test::makeWorld();
  GameObject& g = rect(*w, "icon", {0, 0}, {10, 10});
  auto& img = g.addComponent<Image>(Picture{"sword", {128, 64}});
  img.setNativeSize();
  EXPECT_EQ(g.getComponent<RectTransform>()->screenRect().size(), Vec2(128, 64));
  img.fillMethod = FillMethod::Radial360;
  img.setFillAmount(1.7f);
  EXPECT_EQ(img.fillAmount(), 1.0f);
  img.setFillAmount(-0.2f);
  EXPECT_EQ(img.fillAmount(), 0.0f);
}

TEST(UiHitTest, TopmostButtonInsideItsMasks) {
  auto w = test::makeWorld();
  Button& under = button(*w, "under", {0, 0}, {200, 200});
  Button& over = button(*w, "over", {50, 50}, {100, 100});  // later: drawn on top
  EXPECT_EQ(buttonAt(*w, {60, 60}), &over);
  EXPECT_EQ(buttonAt(*w, {10, 10}), &under);
  EXPECT_EQ(buttonAt(*w, {300, 300}), nullptr);

  // A scroll view: a mask of 100 x 100 over a button that sticks out of it.
  GameObject& view = rect(*w, "view", {500, 500}, {100, 100});
  auto& mask = view.addComponent<RectMask>();
  Button& item = button(*w, "item", {0, 0}, {100, 300}, &view);
  EXPECT_EQ(buttonAt(*w, {550, 550}), &item);
  EXPECT_EQ(buttonAt(*w, {550, 700}), nullptr) << "clipped away by the mask";
  mask.setEnabled(false);
  EXPECT_EQ(buttonAt(*w, {550, 700}), &item) << "a disabled mask clips nothing";
}

// A press lands on a rectangle as it is drawn: turned about its pivot, its
// children turned with it.
TEST(UiHitTest, ATurnedButtonTakesPressesWhereItIsDrawn) {
  auto w = test::makeWorld();
  Button& b = button(*w, "turned", {400, 400}, {200, 200});
  auto* rt = b.gameObject().getComponent<RectTransform>();
  rt->pivot = {0.5f, 0.5f};
  rt->setAnchoredPosition({500, 500});
  EXPECT_EQ(buttonAt(*w, {410, 410}), &b) << "upright, its corner";
  b.gameObject().transform().setLocalRotation(math::euler(0, 0, 45));
  EXPECT_EQ(buttonAt(*w, {500, 500}), &b);
  EXPECT_EQ(buttonAt(*w, {410, 410}), nullptr) << "turned away";
  EXPECT_EQ(buttonAt(*w, {500, 630}), &b) << "a turned corner above the upright edge";
  EXPECT_EQ(buttonAt(*w, {500, 650}), nullptr);

  Button& child = button(*w, "child", {0, 0}, {40, 40}, &b.gameObject());
  auto* crt = child.gameObject().getComponent<RectTransform>();
  crt->anchorMin = crt->anchorMax = crt->pivot = {0.5f, 0.5f};
  crt->setAnchoredPosition({120, 0});
  b.gameObject().transform().setLocalRotation(math::euler(0, 0, 90));
  EXPECT_EQ(buttonAt(*w, {500, 620}), &child) << "a quarter turn puts it above the middle";
  EXPECT_EQ(buttonAt(*w, {620, 500}), nullptr) << "not where it lies upright";
}

TEST(UiTurn, MapsAndUndoesAndComposesAboutItsPivots) {
  const UiTurn quarter = UiTurn::about({100, 100}, 90);
  const Vec2 p = quarter.apply({200, 100});
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 200, 1e-3);
  const Vec2 back = quarter.undo(p);
  EXPECT_NEAR(back.x, 200, 1e-3);
  EXPECT_NEAR(back.y, 100, 1e-3);
  // Two quarter turns about different points: a half turn about neither.
  const UiTurn other = UiTurn::about({0, 0}, 90);
  const Vec2 both = other.after(quarter).apply({200, 100});
  const Vec2 stepwise = other.apply(quarter.apply({200, 100}));
  EXPECT_NEAR(both.x, stepwise.x, 1e-3);
  EXPECT_NEAR(both.y, stepwise.y, 1e-3);
  EXPECT_NEAR(both.x, -200, 1e-3);
  EXPECT_NEAR(both.y, 100, 1e-3);
}

TEST(UiHitTest, HiddenParentsAndNonInteractableButtonsTakeNoPress) {
  auto w = test::makeWorld();
  Trace trace;
  auto& panel = w->createObject("logic").addComponent<Panel>(trace);
  Button& below = button(*w, "below", {0, 0}, {300, 300});
  below.add(ButtonAction::call(panel.gameObject(), "Panel", "Pick", 1));
  GameObject& dialog = rect(*w, "dialog", {0, 0}, {300, 300});
  Button& top = button(*w, "top", {0, 0}, {300, 300}, &dialog);
  top.add(ButtonAction::call(panel.gameObject(), "Panel", "Pick", 2));

  tapAt(*w, {10, 10});
  dialog.setActive(false);
  tapAt(*w, {10, 10});  // the hidden dialog's button is not there: the one below gets it
  dialog.setActive(true);
  top.interactable = false;
  tapAt(*w, {10, 10});  // on top but not interactable: swallowed, never passed below
  EXPECT_EQ(trace, (Trace{"Pick 2", "Pick 1"}));
  EXPECT_FALSE(Input::of(*w).pointerReleased());
}

// The topmost enabled button of the draw list whose drawn, clipped rectangle
// holds the point: what the player sees under the finger.
Button* drawnButtonAt(const World& w, Vec2 p) {
  const auto list = uiDrawList(w);
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->button && it->rect.contains(it->turn.undo(p)) && (!it->clip || it->clip->contains(p)))
      return it->button;
  return nullptr;
}

// A crowded screen: overlapping roots, nested and turned masks, a mask lying
// wholly outside its parent's, hidden and disabled parts, a plain object
// between rectangles, one destroyed this frame. Every point of a grid (and
// every rectangle's corners) must find the button drawn on top there, asked
// alone or together with the others.
TEST(UiHitTest, PressesFindTheButtonDrawnOnTopEverywhere) {
  auto w = test::makeWorld();
  Button& back = button(*w, "back", {0, 0}, {600, 600});
  GameObject& panel = rect(*w, "panel", {50, 50}, {300, 300});
  panel.addComponent<RectMask>();
  Button& wide = button(*w, "wide", {-40, 100}, {400, 60}, &panel);  // sticks out of the mask
  Button& turned = button(*w, "turned", {150, 150}, {120, 40}, &panel);
  auto* trt = turned.gameObject().getComponent<RectTransform>();
  trt->pivot = {0.5f, 0.5f};
  turned.gameObject().transform().setLocalRotation(math::euler(0, 0, 30));
  Button& onTurned = button(*w, "onTurned", {80, 0}, {60, 40}, &turned.gameObject());
  // Its mask lies past the panel's right edge: the two clip to a line on that edge.
  GameObject& outside = rect(*w, "outside", {320, -40}, {100, 100}, &panel);
  outside.addComponent<RectMask>();
  Button& edge = button(*w, "edge", {0, 0}, {100, 100}, &outside);
  GameObject& plain = w->createObject("plain", &panel);  // no rectangle: its children still draw
  Button& underPlain = button(*w, "underPlain", {200, 20}, {80, 80}, &plain);
  Button& off = button(*w, "off", {10, 10}, {200, 200}, &panel);
  off.setEnabled(false);  // drawn, takes no press, blocks nothing
  GameObject& hidden = rect(*w, "hidden", {0, 0}, {600, 600});
  button(*w, "hiddenButton", {0, 0}, {600, 600}, &hidden);
  hidden.setActive(false);
  Button& idle = button(*w, "idle", {400, 50}, {150, 150});
  idle.interactable = false;  // still on top: it swallows the press
  Button& gone = button(*w, "gone", {0, 400}, {600, 200});
  GameObject& tilted = rect(*w, "tilted", {380, 380}, {160, 160});
  tilted.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  tilted.transform().setLocalRotation(math::euler(0, 0, -20));
  tilted.addComponent<RectMask>();
  Button& inTilted = button(*w, "inTilted", {-30, -30}, {120, 220}, &tilted);
  w->destroy(gone.gameObject());

  std::vector<Vec2> points;
  for (float x = -10; x <= 610; x += 5)
    for (float y = -10; y <= 610; y += 5) points.push_back({x, y});
  for (const UiDrawItem& item : uiDrawList(*w))
    for (Vec2 c : {item.rect.min, item.rect.max, Vec2{item.rect.min.x, item.rect.max.y}, Vec2{item.rect.max.x, item.rect.min.y}})
      points.push_back(item.turn.apply(c));

  // One at a time, and all in one walk: the walk ends early only once every point has its button.
  std::vector<Button*> together(points.size());
  buttonsAt(*w, points, together);
  std::set<const Button*> found;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec2 p = points[i];
    Button* expected = drawnButtonAt(*w, p);
    EXPECT_EQ(buttonAt(*w, p), expected) << "at " << p.x << ", " << p.y;
    EXPECT_EQ(together[i], expected) << "in one walk, at " << p.x << ", " << p.y;
    found.insert(expected);
  }
  // The fixture reaches every case it sets up.
  for (const Button* b : {&back, &wide, &turned, &onTurned, &edge, &underPlain, &idle, &inTilted})
    EXPECT_TRUE(found.count(b)) << b->gameObject().name() << " never on top";
  EXPECT_FALSE(found.count(&off));
  EXPECT_FALSE(found.count(&gone));
}

TEST(UiButton, ActionsRunInOrderWithTheirArguments) {
  auto w = test::makeWorld();
  Trace trace;
  GameObject& logic = w->createObject("logic");
  logic.addComponent<Panel>(trace);
  GameObject& popup = w->createObject("popup");
  popup.setActive(false);
  GameObject& menu = w->createObject("menu");
  Button& b = button(*w, "TapPLay", {0, 0}, {100, 100});
  b.add(ButtonAction::call(logic, "Panel", "Say", std::string("hi")))
      .add(ButtonAction::show(popup))
      .add(ButtonAction::hide(menu))
      .add(ButtonAction::call(logic, "Panel", "Open"))
      .add(ButtonAction::call(logic, "Panel", "Pick", 7));
  EXPECT_EQ(b.firstOperationName(), "Say");
  ASSERT_FALSE(Input::of(*w).tap(b.gameObject()).has_value());
  EXPECT_TRUE(trace.empty()) << "a tap waits for the next input step";
  w->runFrame();
  EXPECT_EQ(trace, (Trace{"Say hi", "Open", "Pick 7"}));
  EXPECT_TRUE(popup.activeSelf());
  EXPECT_FALSE(menu.activeSelf());
}

TEST(UiButton, BadActionsAreContentErrors) {
  auto w = test::makeWorld();
  Trace trace;
  GameObject& logic = w->createObject("logic");
  logic.addComponent<Panel>(trace);
  struct Case {
    const char* what;
    ButtonAction action;
    const char* expected;
  };
  GameObject& gone = w->createObject("gone");
  const Case cases[] = {
      {"no such class", ButtonAction::call(logic, "Missing", "Open"), "no component Missing"},
      {"no such operation", ButtonAction::call(logic, "Panel", "Nope"), "Nope"},
      {"destroyed target", ButtonAction::show(gone), "is gone"},
  };
  w->destroy(gone);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Button& b = button(*w, "b", {0, 0}, {10, 10});
    b.add(c.action);
    try {
      b.click();
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    w->destroy(b.gameObject());
  }
  EXPECT_TRUE(trace.empty());
}

TEST(UiState, WhatTheDumpReads) {
  auto w = test::makeWorld();
  GameObject& label = rect(*w, "levelText", {0, 0}, {10, 10});
  label.addComponent<ShownCounter>();
  auto& t = label.addComponent<Text>("LEVEL 1");
  t.color = Color{1, 0, 0, 1};
  GameObject& bar = rect(*w, "fillBar", {0, 0}, {10, 10});
  auto& img = bar.addComponent<Image>();
  img.fillMethod = FillMethod::Horizontal;
  img.setFillAmount(0.25f);
  img.color = Color{0, 0, 1, 0.5f};
  Button& b = button(*w, "Revive", {0, 0}, {10, 10});
  b.interactable = false;

  label.setActive(false);
  label.setActive(true);
  label.setActive(true);  // already shown: not another time
  const auto s = uiStateOf(label);
  EXPECT_EQ(s.shown, 2);
  EXPECT_EQ(s.text, "LEVEL 1");
  EXPECT_EQ(toHex(*s.color), "#FF0000FF");
  EXPECT_FALSE(s.interactable.has_value());
  const auto f = uiStateOf(bar);
  EXPECT_EQ(f.fill, 0.25f);
  EXPECT_EQ(toHex(*f.color), "#0000FF80");
  EXPECT_EQ(uiStateOf(b.gameObject()).interactable, false);
}

TEST(UiColor, HexRoundTripAndRejects) {
  EXPECT_EQ(colorFromHex("#3366CC80").value(), (Color{0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f, 0x80 / 255.0f}));
  EXPECT_EQ(toHex(*colorFromHex("#3366CC")), "#3366CCFF");
  for (const char* bad : {"", "3366CC", "#3366C", "#GG66CC", "#3366CC8"}) EXPECT_FALSE(colorFromHex(bad)) << bad;
}

}  // namespace
}  // namespace bf
