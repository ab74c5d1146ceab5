// The user interface's rectangle contacts (host/ui/rect_contacts): when they
// start, in what order they are heard, and what takes no part.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/physics/physics_test_support.h"
#include "platform/physics.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace bf::test {
namespace {

GameObject& makeRect(World& w, Trace& t, const std::string& name, Vec2 center, Vec2 size) {
  GameObject& g = w.createObject(name);
  g.addComponent<Collider2D>(center, size);
  g.addComponent<ContactTrace>(t);
  return g;
}

TEST(Contacts2D, RectanglesReportOncePerOverlap) {
  auto w = makeWorld();
  Trace t;
  GameObject& needle = w->createObject("Needle");
  auto& n = needle.addComponent<Collider2D>(Vec2{0, 0}, Vec2{10, 100});
  needle.addComponent<ContactTrace>(t);
  GameObject& zone = w->createObject("X3");
  zone.addComponent<Collider2D>(Vec2{50, 0}, Vec2{40, 100});
  zone.addComponent<ContactTrace>(t);
  w->runFrame();
  EXPECT_TRUE(t.empty());
  n.setCenter({26, 0});  // right edge 31 is past the zone's left edge 30
  w->runFrame();
  EXPECT_EQ(t, (Trace{"Needle<<X3", "X3<<Needle"}));
  EXPECT_EQ(physics::lastContacts2D(*w).size(), 1u);
  t.clear();
  n.setCenter({40, 0});
  w->runFrame();
  EXPECT_TRUE(t.empty());
  n.setCenter({0, 0});
  w->runFrame();
  n.setCenter({60, 0});
  w->runFrame();
  EXPECT_EQ(t.size(), 2u);
}

// Records are reused: the fourth rectangle takes the first one's freed
// record, yet it was made last, so its pairs come last and later-side.
TEST(Contacts2D, DeliveryFollowsCreationOrderNotRecords) {
  auto w = makeWorld();
  Trace t;
  GameObject& first = makeRect(*w, t, "First", {500, 0}, {10, 10});
  makeRect(*w, t, "B", {0, 0}, {10, 10});
  makeRect(*w, t, "C", {2, 0}, {10, 10});
  w->runFrame();
  ASSERT_EQ(t, (Trace{"B<<C", "C<<B"}));
  w->destroy(first);
  w->runFrame();
  t.clear();
  makeRect(*w, t, "D", {4, 0}, {10, 10});
  w->runFrame();
  EXPECT_EQ(t, (Trace{"B<<D", "D<<B", "C<<D", "D<<C"}));
  const auto& record = physics::lastContacts2D(*w);
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record[0].objectA->name(), "B");
  EXPECT_EQ(record[1].objectA->name(), "C");
  EXPECT_EQ(record[1].objectB->name(), "D");
}

// What happens to one of two overlapping rectangles between two steps, and
// whether the next step reports the pair again.
struct RectChange {
  const char* name;
  void (*change)(World& w, GameObject& g);
  bool reportsAgain;
};

class RectChanges : public ::testing::TestWithParam<RectChange> {};

TEST_P(RectChanges, OnlyANewStartOfOverlapReportsAgain) {
  auto w = makeWorld();
  Trace t;
  makeRect(*w, t, "A", {0, 0}, {10, 10});
  GameObject& b = makeRect(*w, t, "B", {5, 0}, {10, 10});
  w->runFrame();
  ASSERT_EQ(t, (Trace{"A<<B", "B<<A"}));
  t.clear();
  GetParam().change(*w, b);
  w->runFrame();
  EXPECT_EQ(t, GetParam().reportsAgain ? (Trace{"A<<B", "B<<A"}) : Trace{});
  t.clear();
  w->runFrame();
  EXPECT_TRUE(t.empty()) << "still overlapping: no new start";
}

// The rectangle's collider; the table's changes are made only to objects that
// have one (makeRect adds it).
Collider2D& rectOf(GameObject& g) {
  Collider2D* c = g.getComponent<Collider2D>();
  if (!c) throw std::logic_error(g.name() + " carries no Collider2D");
  return *c;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RectChanges,
    ::testing::Values(
        RectChange{"stays", [](World&, GameObject&) {}, false},
        RectChange{"moves_within_the_overlap",
                   [](World&, GameObject& g) { rectOf(g).setCenter({4, 1}); }, false},
        RectChange{"disabled_and_enabled_between_steps",
                   [](World&, GameObject& g) {
                     rectOf(g).setEnabled(false);
                     rectOf(g).setEnabled(true);
                   },
                   true},
        RectChange{"hidden_and_shown_between_steps",
                   [](World&, GameObject& g) {
                     g.setActive(false);
                     g.setActive(true);
                   },
                   true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Contacts2D, OffHiddenDestroyedOrOnOneObjectNeverReport) {
  auto w = makeWorld();
  Trace t;
  makeRect(*w, t, "Base", {0, 0}, {100, 100});
  GameObject& off = makeRect(*w, t, "Off", {0, 0}, {10, 10});
  off.getComponent<Collider2D>()->setEnabled(false);
  makeRect(*w, t, "Hidden", {0, 0}, {10, 10}).setActive(false);
  GameObject& doomed = makeRect(*w, t, "Doomed", {0, 0}, {10, 10});
  w->destroy(doomed);
  // A second rectangle on Base's own object overlaps Base's first one.
  w->find("Base")->addComponent<Collider2D>(Vec2{1, 1}, Vec2{10, 10});
  w->runFrame();
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(physics::lastContacts2D(*w).empty());
}

// A component that switches the other rectangle off when it hears of it.
class SwitchOtherOff final : public Component {
 public:
  static constexpr const char* kClassName = "SwitchOtherOff";
  void onTriggerEnter2D(Collider2D& other) override { other.setEnabled(false); }
};

// A hears B and switches it off, then C likewise: B and C hear nothing, and
// nothing on A after the switch hears of that pair either.
struct SwitchCase {
  const char* name;
  bool switchFirst;  // A's switch comes before its trace
  Trace expected;
};

class SwitchedOffInACallback : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchedOffInACallback, NoFurtherCallsForThatPair) {
  auto w = makeWorld();
  Trace t;
  GameObject& a = w->createObject("A");
  a.addComponent<Collider2D>(Vec2{0, 0}, Vec2{10, 10});
  if (GetParam().switchFirst) a.addComponent<SwitchOtherOff>();
  a.addComponent<ContactTrace>(t);
  if (!GetParam().switchFirst) a.addComponent<SwitchOtherOff>();
  makeRect(*w, t, "B", {5, 0}, {10, 10});
  makeRect(*w, t, "C", {-5, 0}, {10, 10});
  w->runFrame();
  EXPECT_EQ(t, GetParam().expected);
  EXPECT_EQ(physics::lastContacts2D(*w).size(), 2u) << "a handler was called for each pair";
}

INSTANTIATE_TEST_SUITE_P(Table, SwitchedOffInACallback,
                         ::testing::Values(SwitchCase{"trace_then_switch", false, {"A<<B", "A<<C"}},
                                           SwitchCase{"switch_then_trace", true, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bf::test

namespace bf::test {
namespace {

// A rectangle of the interface that moves (a sweeping arrow) is tested where
// its RectTransform puts it when its collider follows the rectangle, and where
// it was set by hand when it does not.
TEST(Contacts2D, ACollider2DThatFollowsItsRectangleIsTestedWhereItIsDrawn) {
  for (bool follows : {true, false}) {
    auto w = makeWorld();
    Trace t;
    GameObject& arrow = w->createObject("Arrow");
    auto& rect = arrow.addComponent<RectTransform>();
    rect.place({0.5f, 0.5f}, {-300, 0}, {40, 150});
    auto& c = arrow.addComponent<Collider2D>();
    c.followsRect = follows;
    arrow.addComponent<ContactTrace>(t);
    GameObject& zone = w->createObject("Zone");
    zone.addComponent<RectTransform>().place({0.5f, 0.5f}, {300, 0}, {300, 100});
    zone.addComponent<Collider2D>(Vec2{540 + 300, 960}, Vec2{300, 100});
    zone.addComponent<ContactTrace>(t);
    w->runFrame();
    EXPECT_TRUE(t.empty()) << follows;
    rect.setAnchoredPosition({200, 0});  // inside the zone's 150..450
    w->runFrame();
    if (follows) {
      EXPECT_EQ(t, (Trace{"Arrow<<Zone", "Zone<<Arrow"}));
      EXPECT_EQ(c.center(), (Vec2{540 + 200, 960}));
      EXPECT_EQ(c.size(), (Vec2{40, 150}));
    } else {
      EXPECT_TRUE(t.empty()) << "a collider set by hand stays where it was set";
    }
  }
}

}  // namespace
}  // namespace bf::test
