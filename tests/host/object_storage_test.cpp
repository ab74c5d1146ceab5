// Freed objects and components are kept and reused: what a reused one may
// carry over (nothing but memory) and what a template made again costs (no
// allocation once warm).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/physics/physics_test_support.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "support/alloc_counter.h"
#include "support/test_world.h"

namespace bf {
namespace {

using test::Trace;

class Marker final : public Component {
 public:
  static constexpr const char* kClassName = "Marker";
  static void reflect(ClassBuilder<Marker>& b) { b.op("Fire", &Marker::Fire); }
  struct Shared {
    int fired = 0;  // by routines and delayed calls of any Marker
  };
  int hp = 3;
  std::string label = "fresh";
  std::vector<int> list{1, 2};

  void Fire() { ++world().shared<Marker>().fired; }
  Routine fireLater() {
    co_await waitSeconds(0.5);
    Fire();
  }
};

// Another class, so that a reused object could show a stale component.
class Extra final : public Component {
 public:
  static constexpr const char* kClassName = "Extra";
};

// Runs a routine from its start; its own members allocate nothing.
class Ticker final : public Component {
 public:
  static constexpr const char* kClassName = "Ticker";
  int ticks = 0;
  void start() override { startRoutine(tick()); }
  Routine tick() {
    for (;;) {
      co_await nextFrame();
      ++ticks;
    }
  }
};

// A root with a Marker and two children, one of which has a Marker too.
void buildThing(GameObject& root) {
  root.addComponent<Marker>();
  World& w = root.world();
  w.createObject("Part", &root).addComponent<Marker>();
  w.createObject("Other", &root);
}

TEST(ObjectStorage, HandlesToAFreedObjectStayNoneAfterItsMemoryIsReused) {
  auto w = test::makeWorld();
  w->registerTemplate("Thing", buildThing);
  GameObject& first = *w->instantiate("Thing");
  GameObject& firstPart = *first.children()[0];
  Marker* firstMarker = firstPart.getComponent<Marker>();
  const ObjectRef root = first, part = firstPart;
  const Ref<Marker> marker = firstMarker;
  Marker* firstRootMarker = first.getComponent<Marker>();
  first.setActive(false);
  w->destroy(first);
  w->runFrame();

  GameObject& again = *w->instantiate("Thing");
  // The same memory in the same roles, or this test shows nothing.
  ASSERT_EQ(&again, &first);
  ASSERT_EQ(again.children()[0], &firstPart);
  // Markers share one class's storage, in whichever order.
  Marker* reused = again.children()[0]->getComponent<Marker>();
  ASSERT_TRUE(reused == firstMarker || reused == firstRootMarker);
  const ObjectRef newRoot = again, newPart = *again.children()[0];
  const Ref<Marker> newMarker = reused;
  struct Case {
    const char* what;
    bool oldReadsNone;
    bool newReadsLive;
    bool distinct;
  };
  const Case cases[] = {
      {"root", root.get() == nullptr && !root, newRoot.get() == &again, !(root == newRoot)},
      {"child", part.get() == nullptr && !part, newPart.get() == again.children()[0], !(part == newPart)},
      {"component", marker.get() == nullptr && !marker, newMarker.get() == reused, !(marker == newMarker)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.oldReadsNone) << c.what;
    EXPECT_TRUE(c.newReadsLive) << c.what;
    EXPECT_TRUE(c.distinct) << c.what;
  }
  EXPECT_TRUE(again.activeSelf() && again.activeInHierarchy()) << "the old copy was hidden";
  // The world lists the new copy once, never the old one beside it.
  EXPECT_EQ(w->componentsOfClass("Marker").size(), 2u);
  EXPECT_EQ(w->objects().size(), 3u);
  EXPECT_NE(again.getComponent<Marker>(), reused);
}

TEST(ObjectStorage, AReusedObjectHasOnlyWhatItsTemplateGives) {
  auto w = test::makeWorld();
  w->registerScene("Empty", [](World&) {});
  w->registerTemplate("Plain", [](GameObject& root) { root.addComponent<Marker>(); });
  GameObject& holder = w->createObject("Holder");
  GameObject& first = *w->instantiate("Plain");
  const std::uint64_t firstOrder = first.creationOrder();
  // Everything a copy can pick up in its life.
  w->keepAcrossLoads(first);
  first.transform().setParent(&holder.transform());
  first.setName("Renamed");
  first.setTag("Enemy");
  first.transform().setLocalPosition({4, 5, 6});
  first.transform().setLocalRotation(glm::angleAxis(1.0f, Vec3(0, 1, 0)));
  first.transform().setLocalScale({2, 2, 2});
  Marker& m = *first.getComponent<Marker>();
  m.hp = 0;
  m.label = "a long label that does not fit in a short string";
  m.list = {7, 8, 9, 10};
  m.startRoutine(m.fireLater());
  m.invoke("Fire", 0.5);
  m.setEnabled(false);  // neither the routine nor the delayed call stops for it
  first.addComponent<Extra>();
  w->createObject("Extra child", &first).setActive(false);
  w->destroy(first);
  w->runFrame();

  GameObject& again = *w->instantiate("Plain");
  ASSERT_EQ(&again, &first) << "the freed object was not reused";
  EXPECT_EQ(again.name(), "Plain");
  EXPECT_EQ(again.tag(), "Untagged");
  EXPECT_EQ(w->findWithTag("Enemy"), nullptr);
  EXPECT_TRUE(again.activeSelf());
  EXPECT_TRUE(again.activeInHierarchy());
  EXPECT_FALSE(again.isDestroyed());
  EXPECT_GT(again.creationOrder(), firstOrder);
  EXPECT_EQ(again.parent(), nullptr);
  EXPECT_TRUE(again.children().empty());
  EXPECT_EQ(again.transform().localPosition(), Vec3(0));
  EXPECT_EQ(again.transform().position(), Vec3(0));
  EXPECT_EQ(again.transform().localRotation(), Quat(1, 0, 0, 0));
  EXPECT_EQ(again.transform().localScale(), Vec3(1));
  ASSERT_EQ(again.components().size(), 1u);
  const Marker* fresh = again.getComponent<Marker>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh, &m) << "the component's storage was not reused";
  EXPECT_EQ(fresh->hp, 3);
  EXPECT_EQ(fresh->label, "fresh");
  EXPECT_EQ(fresh->list, (std::vector<int>{1, 2}));
  EXPECT_TRUE(fresh->enabled());
  EXPECT_EQ(again.getComponent<Extra>(), nullptr);
  // The old routine and delayed call died with the old copy.
  EXPECT_FALSE(fresh->isInvoking("Fire"));
  w->runFor(1);
  EXPECT_EQ(w->shared<Marker>().fired, 0);
  // Not kept across loads as the old one was.
  const ObjectRef ref = again;
  w->loadScene("Empty");
  w->runFrame();
  EXPECT_FALSE(ref);
}

TEST(ObjectStorage, AReusedColliderMeetsWhatItTouchesNowOnly) {
  Trace trace;
  auto w = test::makeWorld();
  test::makeBox(*w, trace, "Sensor", {0, 0, 0}, {2, 2, 2}, true);
  w->registerTemplate("Probe", [&trace](GameObject& root) {
    root.addComponent<SphereCollider>(0.5f);
    root.addComponent<test::ContactTrace>(trace);
  });
  GameObject& first = *w->instantiate("Probe");
  w->runFrame();
  ASSERT_EQ(trace, (Trace{"Sensor<Probe", "Probe<Sensor"}));
  w->destroy(first);
  w->runFrame();
  trace.clear();

  GameObject& again = *w->instantiate("Probe");
  ASSERT_EQ(&again, &first);
  again.transform().setPosition({20, 0, 0});  // far from the sensor the old copy sat in
  w->runFrames(3);
  EXPECT_TRUE(trace.empty()) << trace.front();
  again.transform().setPosition({0, 0, 0});
  w->runFrames(3);
  EXPECT_EQ(trace, (Trace{"Sensor<Probe", "Probe<Sensor"})) << "one new contact, heard once";
}

TEST(ObjectStorage, ACopyMadeAgainTakesItsLastCopysObjectsAndOthersDoNot) {
  auto w = test::makeWorld();
  w->registerTemplate("Thing", buildThing);
  GameObject& first = *w->instantiate("Thing");
  const std::vector<const GameObject*> was{&first, first.children()[0], first.children()[1]};
  w->destroy(first);
  w->runFrame();
  // Plain objects made in between come from elsewhere...
  std::vector<const GameObject*> plain;
  for (int i = 0; i < 3; ++i) plain.push_back(&w->createObject("Plain" + std::to_string(i)));
  for (const GameObject* p : plain)
    for (const GameObject* t : was) EXPECT_NE(p, t) << p->name();
  // ...and the copy gets its own back, root first.
  GameObject& again = *w->instantiate("Thing");
  EXPECT_EQ((std::vector<const GameObject*>{&again, again.children()[0], again.children()[1]}), was);
  EXPECT_EQ(again.children()[0]->name(), "Part");
  EXPECT_EQ(again.children()[1]->name(), "Other");
}

TEST(ObjectStorage, AWarmTemplateCopyAllocatesNothing) {
  auto w = test::makeWorld();
  GameObject& holder = w->createObject("a holder with a name too long to be short");
  // Longer names than a short string holds, children, and several classes.
  w->registerTemplate("a template with a long name", [](GameObject& root) {
    root.addComponent<Ticker>();
    root.addComponent<Extra>();
    for (int i = 0; i < 6; ++i) {
      GameObject& part = root.world().createObject("a part with a long name", &root);
      part.addComponent<Extra>();
      part.addComponent<Ticker>();
    }
  });
  const Template& t = *w->findTemplate("a template with a long name");
  auto cycle = [&] {
    GameObject& copy = w->instantiate(t, &holder);
    copy.transform().setPosition({1, 2, 3});
    w->runFrames(2);
    EXPECT_GT(copy.getComponent<Ticker>()->ticks, 0) << "the copy runs";
    w->destroy(copy);
    w->runFrame();
  };
  for (int i = 0; i < 3; ++i) cycle();
  const std::size_t before = test::heapAllocations();
  for (int i = 0; i < 20; ++i) cycle();
  EXPECT_EQ(test::heapAllocations() - before, 0u);
  EXPECT_EQ(holder.children().size(), 0u);
}

// Counts its lifecycle calls in the world's shared values, allocating nothing.
class Woken final : public Component {
 public:
  static constexpr const char* kClassName = "Woken";
  struct Shared {
    int awake = 0, enable = 0, start = 0, destroy = 0;
  };
  void awake() override { ++world().shared<Woken>().awake; }
  void onEnable() override { ++world().shared<Woken>().enable; }
  void start() override { ++world().shared<Woken>().start; }
  void onDestroy() override { ++world().shared<Woken>().destroy; }
};

TEST(ObjectStorage, PreparedCopiesRunNothingAndLeaveRoomForPlay) {
  auto w = test::makeWorld();
  GameObject& holder = w->createObject("Holder");
  w->registerTemplate("a template with a long name", [](GameObject& root) {
    root.addComponent<Woken>();
    for (int i = 0; i < 4; ++i) root.world().createObject("a part with a long name", &root).addComponent<Woken>();
  });
  const Template& t = *w->findTemplate("a template with a long name");
  const Woken::Shared& calls = w->shared<Woken>();
  w->prepare(t, 3, &holder);
  EXPECT_EQ(w->find("a template with a long name"), nullptr) << "prepared copies are never seen";
  EXPECT_TRUE(holder.children().empty());
  w->runFrame();
  w->prepare(t, 3, &holder);  // made already: nothing more is built
  w->runFrame();
  EXPECT_EQ(calls.awake + calls.enable + calls.start + calls.destroy, 0);

  // Three at once in play, the first time: from storage.
  std::vector<GameObject*> copies;
  copies.reserve(3);
  const std::size_t before = test::heapAllocations();
  for (int i = 0; i < 3; ++i) copies.push_back(&w->instantiate(t, &holder));
  EXPECT_EQ(test::heapAllocations() - before, 0u);
  w->runFrame();
  EXPECT_EQ(calls.awake, 15);
  EXPECT_EQ(calls.start, 15);
  EXPECT_EQ(holder.children().size(), 3u);
  for (GameObject* c : copies) w->destroy(*c);
  w->runFrame();
  EXPECT_EQ(calls.destroy, 15);
}

}  // namespace
}  // namespace bf
