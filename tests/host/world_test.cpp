/*
 * Runs small worlds through object lifetime, lookup, transforms, scene loads, reflection, threads,
 * preferences and contact traits. Life is the probe for much of this: its callbacks append to a
 * Trace owned by the test, so one comparison checks both which callbacks ran and in what order.
 * Destruction and scene loads are asked for in one place but finish at the end of a frame, which
 * is why several tests check once before runFrame and again after it. Values shared by a class
 * hang on the world, and the isolation test depends on that.
 */
#include <gtest/gtest.h>

#include <functional>

#include <thread>
#include <unistd.h>

#include <filesystem>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "support/test_world.h"

namespace bf {
namespace {

using test::Trace;

// Records its callbacks and offers fields of several kinds, so lifecycle and reflection tests can
// use the same class. The names given in reflect are strings that tests look up, so changing one
// there fails at run time, not at compile time.
class Life final : public Component {
 public:
  static constexpr const char* kClassName = "Life";
  static void reflect(ClassBuilder<Life>& b) {
    // instanceCount is no member of Life itself: the lambda goes through the component's world to
    // the shared struct, so two instances in one world read the same number. The other fields
    // belong to the instance.
    b.field("hp", &Life::hp)
        .field("speed", &Life::speed)
        .field("alive", &Life::alive)
        .field("label", &Life::label)
        .field("list", &Life::list)
        .shared("instanceCount", [](Life& l) -> int& { return l.world().shared<Life>().instanceCount; })
        .op("Hit", &Life::Hit)
        .op("Say", &Life::Say);
  }
  struct Shared {
    int instanceCount = 0;
  };

  Life() = default;
  explicit Life(Trace* t) : trace(t) {}
  // Not owned, and null for a default-built Life. The Trace must outlive the world, since a late
  // callback may still write to it; tests therefore declare it before the world.
  Trace* trace = nullptr;
  int hp = 3;
  float speed = 1.5f;
  bool alive = true;
  std::string label = "x";
  std::vector<int> list{1, 2};

  // Does nothing without a trace. The object's name goes in front, so object "g" waking with hp 3
  // gives "g:awake hp=3".
  void note(const std::string& s) {
    if (trace) trace->push_back(gameObject().name() + ":" + s);
  }
  // Counting here and not in the constructor leaves out components whose object was never shown.
  // Nothing lowers the count again. The hp in the note shows which field values awake saw.
  void awake() override {
    ++world().shared<Life>().instanceCount;
    note("awake hp=" + std::to_string(hp));
  }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void Hit(int n) { hp -= n; }
  void Say(const std::string& s) { label = s; }
};

TEST(Objects, HierarchyAndActiveFlags) {
  Trace trace;
  auto w = test::makeWorld();
  auto& root = w->createObject("root");
  auto& child = w->createObject("child", &root);
  auto& grand = w->createObject("grand", &child);
  grand.addComponent<Life>(&trace);
  EXPECT_EQ(root.transform().childCount(), 1);
  EXPECT_EQ(&root.transform().child(0)->gameObject(), &child);
  EXPECT_EQ(grand.parent(), &child);

  // Hiding the root leaves grand's own flag set and changes only the effective state. Of the four
  // flag changes here, two alter what grand effectively is: the first hides it and the last shows
  // it. The two between leave it hidden, so they add nothing to the trace.
  root.setActive(false);
  EXPECT_TRUE(grand.activeSelf());
  EXPECT_FALSE(grand.activeInHierarchy());
  child.setActive(false);
  root.setActive(true);
  EXPECT_FALSE(grand.activeInHierarchy());  // its parent is still hidden
  child.setActive(true);
  EXPECT_TRUE(grand.activeInHierarchy());
  EXPECT_EQ(trace, (Trace{"grand:awake hp=3", "grand:onEnable", "grand:onDisable", "grand:onEnable"}));
}

// Both callbacks are put off while the object is hidden, then run in the order awake, onEnable.
TEST(Objects, ComponentOnInactiveObjectWakesWhenFirstShown) {
  Trace trace;
  auto w = test::makeWorld();
  auto& g = w->createObject("g");
  g.setActive(false);
  g.addComponent<Life>(&trace);
  EXPECT_TRUE(trace.empty());
  g.setActive(true);
  EXPECT_EQ(trace, (Trace{"g:awake hp=3", "g:onEnable"}));
}

TEST(Objects, TemplatesHoldAwakeUntilBuiltAndCarryTheTemplateName) {
  Trace trace;
  auto w = test::makeWorld();
  // The builder fills the new root before any awake runs; were awake called inside addComponent,
  // the trace would say hp=3, the default. The Weapon is hidden before its Life is added, so it
  // stays asleep and leaves no line in the trace.
  w->registerTemplate("Fighter", [&trace](GameObject& root) {
    auto& life = root.addComponent<Life>(&trace);
    life.hp = 10;  // a field set by the builder is seen by awake
    auto& weapon = root.world().createObject("Weapon", &root);
    weapon.setActive(false);
    weapon.addComponent<Life>(&trace);
  });
  auto& parent = w->createObject("arena");
  GameObject* copy = w->instantiate("Fighter", &parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Fighter");
  EXPECT_EQ(copy->parent(), &parent);
  EXPECT_EQ(trace, (Trace{"Fighter:awake hp=10", "Fighter:onEnable"}));
  EXPECT_THROW(w->instantiate("NoSuchTemplate"), ContentError);
}

TEST(Objects, GetComponentQueries) {
  auto w = test::makeWorld();
  auto& root = w->createObject("root");
  auto& a = w->createObject("a", &root);
  auto& b = w->createObject("b", &a);
  auto& c = w->createObject("c", &root);
  auto& lb = b.addComponent<Life>();
  auto& lc = c.addComponent<Life>();
  // getComponent looks at the object alone, while the InChildren forms go down the tree. b is
  // deeper than c but comes first, because a's whole branch is walked before c.
  EXPECT_EQ(root.getComponent<Life>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Life>(), &lb);  // depth first
  EXPECT_EQ(root.getComponentsInChildren<Life>(), (std::vector<Life*>{&lb, &lc}));
  // Hiding a takes b out of the default searches although b's own flag is unchanged. Passing true
  // brings hidden objects back in.
  a.setActive(false);
  EXPECT_EQ(root.getComponentInChildren<Life>(), &lc);
  EXPECT_EQ(root.getComponentInChildren<Life>(true), &lb);
  EXPECT_EQ(root.getComponentsInChildren<Life>().size(), 1u);
  EXPECT_EQ(lb.getComponent<Life>(), &lb);
}

TEST(Objects, FindByNameAndTag) {
  auto w = test::makeWorld();
  auto& e1 = w->createObject("enemy");
  auto& e2 = w->createObject("enemy");
  auto& p = w->createObject("hero");
  e2.setTag("Enemy");
  e1.setTag("Enemy");  // tagged later, still first in creation order
  p.setTag("Player");
  EXPECT_EQ(w->find("enemy"), &e1);
  EXPECT_EQ(w->findWithTag("Enemy"), &e1);
  EXPECT_EQ(w->findAllWithTag("Enemy"), (std::vector<GameObject*>{&e1, &e2}));
  e1.setActive(false);  // tag queries see active objects only; names see all
  EXPECT_EQ(w->findWithTag("Enemy"), &e2);
  EXPECT_EQ(w->find("enemy"), &e1);
  // Setting another tag replaces the old one, so the Player lookup must stop finding the hero. A
  // tag nobody carries gives null, not an error.
  p.setTag("Untagged");
  EXPECT_EQ(w->findWithTag("Player"), nullptr);
  EXPECT_EQ(w->findWithTag("Nobody"), nullptr);
}

// Destroying an object takes its whole subtree along. Handles turn empty at the call, while the
// callbacks wait for the end of the frame, so a handle tells whether an object still counts and a
// raw pointer does not.
TEST(Objects, DestroyDetachesAtOnceAndFreesAtFrameEnd) {
  Trace trace;
  auto w = test::makeWorld();
  auto& parent = w->createObject("parent");
  auto& victim = w->createObject("victim", &parent);
  auto& child = w->createObject("child", &victim);
  victim.setTag("Enemy");
  auto& life = child.addComponent<Life>(&trace);
  ObjectRef victimRef = victim;
  ObjectRef childRef = child;
  Ref<Life> lifeRef = life;
  ASSERT_TRUE(victimRef && childRef && lifeRef);

  w->destroy(victim);
  // Detached and unreachable at once...
  EXPECT_EQ(parent.transform().childCount(), 0);
  EXPECT_EQ(w->find("victim"), nullptr);
  EXPECT_EQ(w->find("child"), nullptr);
  EXPECT_EQ(w->findWithTag("Enemy"), nullptr);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(lifeRef.get(), nullptr);
  // ...but still in memory, without its onDestroy, until the frame ends.
  EXPECT_EQ(trace, (Trace{"child:awake hp=3", "child:onEnable"}));
  w->runFrame();
  // onDisable comes before onDestroy, even though the object was never hidden by a flag.
  EXPECT_EQ(trace, (Trace{"child:awake hp=3", "child:onEnable", "child:onDisable", "child:onDestroy"}));
}

TEST(Objects, HandlesNeverAnswerForAReusedSlot) {
  auto w = test::makeWorld();
  auto& a = w->createObject("a");
  ObjectRef ra = a;
  w->destroy(a);
  // The frame has to end first: until then a still holds its slot, b would get a different one,
  // and the reuse this test is about would not happen.
  w->runFrame();
  auto& b = w->createObject("b");  // reuses a's slot
  ObjectRef rb = b;
  EXPECT_FALSE(ra);
  EXPECT_EQ(rb.get(), &b);
  EXPECT_NE(ra, rb);
}

TEST(Objects, DestroyingAComponentAloneLeavesTheObject) {
  Trace trace;
  auto w = test::makeWorld();
  auto& g = w->createObject("g");
  auto& life = g.addComponent<Life>(&trace);
  // The same two stages as for objects: lookups miss the component at once, and onDestroy follows
  // at the end of the frame.
  w->destroy(life);
  EXPECT_EQ(g.getComponent<Life>(), nullptr);
  w->runFrame();
  EXPECT_EQ(trace.back(), "g:onDestroy");
  EXPECT_TRUE(g.components().empty());
  EXPECT_EQ(w->find("g"), &g);
}

TEST(Objects, TransformsComposeThroughParents) {
  auto w = test::makeWorld();
  auto& p = w->createObject("p");
  auto& c = w->createObject("c", &p);
  p.transform().setPosition({10, 0, 0});
  p.transform().setRotation(math::euler(0, 90, 0));
  p.transform().setLocalScale({2, 2, 2});
  c.transform().setLocalPosition({0, 0, 1});
  // The child's offset (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0,
  // 0), then moved by the parent's (10, 0, 0), which gives x = 12.
  Vec3 pos = c.transform().position();
  EXPECT_NEAR(pos.x, 12, 1e-5);
  EXPECT_NEAR(pos.z, 0, 1e-5);
  EXPECT_NEAR(c.transform().lossyScale().x, 2, 1e-6);
  c.transform().setPosition({0, 0, 0});
  EXPECT_NEAR(c.transform().localPosition().x, 0, 1e-5);
  EXPECT_NEAR(c.transform().localPosition().z, -5, 1e-5);  // 10 m behind, at scale 2
  // Re-parenting keeps the world pose.
  c.transform().setParent(nullptr);
  EXPECT_NEAR(c.transform().position().x, 0, 1e-5);
  // With no parent left to scale it, the object takes the factor 2 into its own local scale, so
  // its size in the world stays the same.
  EXPECT_NEAR(c.transform().localScale().x, 2, 1e-5);
  // A cycle is refused.
  c.transform().setParent(&p.transform());
  EXPECT_THROW(p.transform().setParent(&c.transform()), ContentError);
}

// World poses are kept between changes: every change above a transform must
// reach it, however deep and in whatever order the poses were last read.
TEST(Objects, WorldPosesFollowEveryChangeAboveThem) {
  auto w = test::makeWorld();
  auto& a = w->createObject("a");
  auto& b = w->createObject("b", &a);
  auto& c = w->createObject("c", &b);
  auto& other = w->createObject("other");
  b.transform().setLocalPosition({1, 0, 0});
  c.transform().setLocalPosition({0, 0, 1});
  auto near = [](Vec3 got, Vec3 want) { return glm::length(got - want) < 1e-5f; };
  EXPECT_TRUE(near(c.transform().position(), {1, 0, 1}));  // read: the chain is now kept
  struct Step {
    const char* what;
    std::function<void()> change;
    Vec3 want;
  };
  // Each step builds on the ones before, so their order matters. After the turn the leaf is at 10
  // + 1 + 1 = 12; doubling the root's scale doubles both offsets but not the root's own position,
  // so 10 + 2 + 2 = 14. Passing false to setParent keeps the local position, so the leaf jumps to
  // (0, 0, 1) under the new parent.
  const Step steps[] = {
      {"root moved", [&] { a.transform().setLocalPosition({10, 0, 0}); }, {11, 0, 1}},
      {"middle turned", [&] { b.transform().setLocalRotation(math::euler(0, 90, 0)); }, {12, 0, 0}},
      {"root scaled", [&] { a.transform().setLocalScale({2, 2, 2}); }, {14, 0, 0}},
      {"middle placed in the world", [&] { b.transform().setPosition({0, 0, 0}); }, {2, 0, 0}},
      {"leaf moved under another", [&] { c.transform().setParent(&other.transform(), false); }, {0, 0, 1}},
      {"new parent moved", [&] { other.transform().setPosition({0, 5, 0}); }, {0, 5, 1}},
  };
  for (const Step& s : steps) {
    // The middle is read before the change, so the leaf's pose is the stale one to catch.
    (void)b.transform().position();
    s.change();
    EXPECT_TRUE(near(c.transform().position(), s.want))
        << s.what << ": " << c.transform().position().x << "," << c.transform().position().y << ","
        << c.transform().position().z;
    // Column 3 of the matrix holds the translation, so this checks that the matrix and the
    // position agree after the change.
    EXPECT_TRUE(near(Vec3(c.transform().localToWorldMatrix()[3]), s.want)) << s.what;
  }
  EXPECT_NEAR(glm::dot(c.transform().rotation(), other.transform().rotation()), 1, 1e-5);
}

TEST(Objects, LookAtTurnsForwardAndKeepsRotationOnItself) {
  auto w = test::makeWorld();
  auto& g = w->createObject("g");
  g.transform().lookAt({5, 0, 0});
  EXPECT_NEAR(g.transform().forward().x, 1, 1e-5);
  Quat before = g.transform().rotation();
  // A target at the object's own position gives no direction to face, so the rotation must stay
  // exactly as it was.
  g.transform().lookAt(g.transform().position());
  EXPECT_EQ(g.transform().rotation(), before);
}

// ---- scenes ----

TEST(Scenes, LoadDestroysAllButSurvivorsThenBuilds) {
  Trace trace;
  auto w = test::makeWorld();
  int builds = 0;
  w->registerScene("Game", [&](World& world) {
    ++builds;
    world.createObject("level").addComponent<Life>(&trace);
  });
  auto& keeper = w->createObject("ads");
  auto& keeperChild = w->createObject("banner", &keeper);
  w->keepAcrossLoads(keeperChild);  // marks its root
  w->createObject("menu");
  w->loadScene("Game");
  EXPECT_EQ(builds, 0);  // at the end of the frame
  w->runFrame();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(w->activeScene(), "Game");
  EXPECT_EQ(w->find("menu"), nullptr);
  EXPECT_EQ(w->find("ads"), &keeper);
  EXPECT_EQ(w->find("banner"), &keeperChild);
  ASSERT_NE(w->find("level"), nullptr);

  ObjectRef oldLevel = w->find("level");
  w->loadScene("Game");
  w->runFrame();
  EXPECT_FALSE(oldLevel);
  EXPECT_NE(w->find("level"), nullptr);
  EXPECT_EQ(w->sceneLoads(), 2);
  EXPECT_EQ(trace, (Trace{"level:awake hp=3", "level:onEnable", "level:onDisable", "level:onDestroy",
                          "level:awake hp=3", "level:onEnable"}));
  EXPECT_THROW(w->loadScene("Nowhere"), ContentError);
}

TEST(Scenes, BackgroundLoadWaitsForActivation) {
  auto w = test::makeWorld();
  w->registerScene("Game", [](World& world) { world.createObject("level"); });
  auto op = w->loadSceneAsync("Game");
  // Must be cleared before the first frame runs, or the load could finish. While it is held back,
  // progress stops at 0.9 however many frames pass; one frame after release completes it.
  op->allowSceneActivation = false;
  w->runFrames(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(w->find("level"), nullptr);
  op->allowSceneActivation = true;
  w->runFrame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(w->activeScene(), "Game");
  EXPECT_NE(w->find("level"), nullptr);
}

TEST(Scenes, ClassWideValuesSurviveLoads) {
  auto w = test::makeWorld();
  w->registerScene("Game", [](World& world) { world.createObject("x").addComponent<Life>(); });
  w->loadScene("Game");
  w->runFrame();
  w->loadScene("Game");
  w->runFrame();
  // One Life wakes per load, so two loads give 2. A count reset by the second load would read 1.
  EXPECT_EQ(w->shared<Life>().instanceCount, 2);
}

// ---- reflection ----

TEST(Reflection, FieldsAndOperationsByName) {
  auto w = test::makeWorld();
  auto& life = w->createObject("g").addComponent<Life>();
  const ClassInfo* info = w->findClass("Life");
  ASSERT_NE(info, nullptr);
  const FieldInfo* hp = info->findField("hp");
  ASSERT_NE(hp, nullptr);
  EXPECT_EQ(hp->kind, FieldKind::Int);
  EXPECT_EQ(std::get<int>(hp->get(life)), 3);

  // An int widens to a float, but 2.5 is not cut down to an int, and a number becomes neither a
  // bool nor a string.
  FieldValue v;
  ASSERT_TRUE(convertFieldValue(FieldKind::Float, FieldValue(2), v));
  test::found(info->findField("speed")).set(life, v);
  EXPECT_FLOAT_EQ(life.speed, 2.0f);
  EXPECT_FALSE(convertFieldValue(FieldKind::Int, FieldValue(2.5f), v));
  EXPECT_FALSE(convertFieldValue(FieldKind::Bool, FieldValue(2), v));
  EXPECT_FALSE(convertFieldValue(FieldKind::String, FieldValue(2), v));

  const FieldInfo* count = info->findField("instanceCount");
  ASSERT_NE(count, nullptr);
  EXPECT_TRUE(count->classWide);
  EXPECT_EQ(std::get<int>(count->get(life)), 1);

  // call finds the operation by name and passes the argument on: hp goes from 3 to 3 - 2 = 1. An
  // argument of the wrong kind throws.
  EXPECT_TRUE(life.call("Hit", 2));
  EXPECT_EQ(life.hp, 1);
  EXPECT_TRUE(life.call("Say", std::string("hey")));
  EXPECT_EQ(life.label, "hey");
  EXPECT_THROW(life.call("Hit", std::string("two")), ContentError);
  EXPECT_EQ(w->findComponent<Life>(), &life);
  EXPECT_EQ(w->componentsOfClass("Life").size(), 1u);
}

// ---- isolation ----

class Counter final : public Component {
 public:
  static constexpr const char* kClassName = "Counter";
  struct Shared {
    int total = 0;
  };
  // Adds one per component and frame to a total held by the world, so 50 components over 600
  // frames make 30000.
  void update() override { ++world().shared<Counter>().total; }
  Routine tick() {
    // The loop may run without end because each round suspends at the wait and gives control back
    // to the frame.
    for (;;) {
      co_await waitSeconds(0.1);
      ticks += world().random().intInclusive(0, 1000);
    }
  }
  // A sum of random draws, not a count of rounds, so it depends on the order in which the world's
  // generator is used.
  long ticks = 0;
};

TEST(Isolation, TwoWorldsOnTwoThreadsShareNothing) {
  // The world lives and dies inside the thread that runs it. Results are copied out through the
  // pointers before it goes, and the caller reads them after join.
  auto run = [](std::uint64_t seed, int components, int* total, long* ticks, std::size_t* logLines) {
    auto c = test::testConfig("w" + std::to_string(seed));
    c.seed = seed;
    World w(c);
    std::vector<Counter*> all;
    for (int i = 0; i < components; ++i) {
      auto& k = w.createObject("c").addComponent<Counter>();
      k.startRoutine(k.tick());
      all.push_back(&k);
    }
    for (int f = 0; f < 600; ++f) {
      w.runFrame();
      // Logs at frames 0, 100, 200, 300, 400 and 500, which makes the 6 lines expected below.
      if (f % 100 == 0) w.log().info("frame " + std::to_string(f));
    }
    *total = w.shared<Counter>().total;
    *ticks = 0;
    for (auto* k : all) *ticks += k->ticks;
    *logLines = w.log().lineCount();
  };
  int totalA = 0, totalB = 0, soloA = 0;
  long ticksA = 0, ticksB = 0, soloTicks = 0;
  std::size_t linesA = 0, linesB = 0, soloLines = 0;
  std::thread a(run, 7, 50, &totalA, &ticksA, &linesA);
  std::thread b(run, 8, 80, &totalB, &ticksB, &linesB);
  a.join();
  b.join();
  run(7, 50, &soloA, &soloTicks, &soloLines);
  EXPECT_EQ(totalA, 50 * 600);
  EXPECT_EQ(totalB, 80 * 600);
  EXPECT_EQ(linesA, 6u);
  EXPECT_EQ(linesB, 6u);
  // The same seed alone gives the same draws as beside another world.
  EXPECT_EQ(ticksA, soloTicks);
  // Also rules out that both sums are 0, which would let the comparison above pass without a
  // single draw.
  EXPECT_NE(ticksA, ticksB);
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

TEST(WorldPrefs, LiveInTheDataDirectoryAcrossWorldsAndInMemoryWithout) {
  // The process id keeps test runs going on at the same time apart, and the removal clears what an
  // earlier process with the same id may have left.
  auto dir = std::filesystem::temp_directory_path() / ("bf-world-prefs-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    auto c = test::testConfig();
    // This folder does not exist yet, so saving works only if it gets created on the way. The
    // block then ends the first world before the second one reads the value.
    c.dataDir = dir / "nested";
    World w(c);
    w.prefs().setInt("level", 4);
  }
  {
    auto c = test::testConfig();
    c.dataDir = dir / "nested";
    World w(c);
    EXPECT_EQ(w.prefs().getInt("level"), 4);
  }
  World scratch(test::testConfig());
  EXPECT_EQ(scratch.prefs().getInt("level"), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

// The empty body is enough, since the test asks whether the class overrides the handler, not what
// the handler does.
class ContactListener final : public Component {
 public:
  static constexpr const char* kClassName = "ContactListener";
  void onTriggerEnter(Collider&) override {}
};

// The 3D and 2D handlers are told apart: overriding onTriggerEnter does not make the class a 2D
// receiver. Life overrides neither and reports false.
TEST(ComponentTraits, KnowWhichClassesHandleContacts) {
  auto w = test::makeWorld();
  auto& g = w->createObject("g");
  EXPECT_TRUE(g.addComponent<ContactListener>().receivesTriggers());
  EXPECT_FALSE(test::componentOf<ContactListener>(g).receivesTriggers2D());
  EXPECT_FALSE(g.addComponent<Life>().receivesTriggers());
}

}  // namespace
}  // namespace bf
