// Trigger-begin contacts: when they start, who hears them, and what takes no part.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/world.h"
#include "host/physics/physics_test_support.h"

namespace bf::test {
namespace {

// A trigger sphere of radius 1 moved along x past a static 1 m box at the
// origin: they overlap while |x| < 1.5. Each row lists the positions of
// successive steps and the steps (0-based) that must report a contact.
struct PathCase {
  const char* name;
  std::vector<float> xs;
  std::vector<int> enterSteps;
};

GameObject& makeSilentSphere(World& w, const std::string& name, Vec3 pos, float radius, bool trigger) {
  GameObject& g = w.createObject(name);
  g.transform().setPosition(pos);
  g.addComponent<SphereCollider>(radius).setTrigger(trigger);
  return g;
}

class ContactPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ContactPaths, ReportOncePerStartOfOverlap) {
  auto w = makeWorld();
  Trace t;
  GameObject& s = makeSphere(*w, t, "S", {-5, 0, 0}, 1.0f, true);
  makeBox(*w, t, "B", {0, 0, 0}, {1, 1, 1}, false);
  std::vector<int> got;
  for (std::size_t i = 0; i < GetParam().xs.size(); ++i) {
    s.transform().setPosition({GetParam().xs[i], 0, 0});
    t.clear();
    w->runFrame();
    if (!t.empty()) {
      EXPECT_EQ(t, (Trace{"S<B", "B<S"})) << "step " << i;
      got.push_back(static_cast<int>(i));
    }
  }
  EXPECT_EQ(got, GetParam().enterSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactPaths,
    ::testing::Values(PathCase{"enter_stay", {-3, -1.4f, -1, 0, 1}, {1}},
                      PathCase{"touching_is_not_overlapping", {-3, -1.5f, -1.5f, -1.49f}, {3}},
                      PathCase{"exit_and_reenter", {-1, 0, 1.6f, 1.4f, 3, -1}, {0, 3, 5}},
                      PathCase{"just_outside_the_far_side", {-1, 1.51f, 1.52f, 1.53f}, {0}},
                      // Teleports: in, out to just outside (still in the broadphase), in again.
                      PathCase{"teleport_in_out_in", {-9, 0.2f, 1.505f, 1.505f, -0.3f, 9, 0}, {1, 4, 6}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Contacts, ComponentsOnTheColliderObjectHearNotTheParent) {
  auto w = makeWorld();
  Trace t;
  GameObject& fighter = w->createObject("Fighter");
  fighter.addComponent<ContactTrace>(t);
  makeBox(*w, t, "HitBox", {0, 0, 0}, {1, 1, 1}, true, &fighter);
  GameObject& victim = makeSphere(*w, t, "Victim", {0.5f, 0, 0}, 0.5f, false);
  victim.setTag("Enemy");
  w->runFrame();
  EXPECT_EQ(t, (Trace{"HitBox<Victim", "Victim<HitBox"}));
  const auto& rec = physics::lastContacts(*w);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0].objectA->name(), "HitBox");
  EXPECT_EQ(rec[0].b->gameObject().tag(), "Enemy");
  EXPECT_EQ(rec[0].a->gameObject().parent(), &fighter);
  w->runFrame();
  EXPECT_TRUE(physics::lastContacts(*w).empty());
}

TEST(Contacts, TwoSolidsDoNotReport) {
  auto w = makeWorld();
  Trace t;
  makeBox(*w, t, "A", {0, 0, 0}, {1, 1, 1}, false);
  makeSphere(*w, t, "B", {0.2f, 0, 0}, 0.5f, false);
  w->runFrames(2);
  EXPECT_TRUE(t.empty());
}

TEST(Contacts, DeliveryOrderFollowsCreationOrder) {
  auto w = makeWorld();
  Trace t;
  // Created in an order unlike their positions; pairs come out sorted by creation.
  makeSphere(*w, t, "C", {0, 0, 0}, 1, true);
  makeSphere(*w, t, "A", {0.5f, 0, 0}, 0.2f, false);
  makeSphere(*w, t, "B", {-0.5f, 0, 0}, 0.2f, false);
  w->runFrame();
  EXPECT_EQ(t, (Trace{"C<A", "A<C", "C<B", "B<C"}));
}

// Enough colliders far off that the grid lays out cells: a trigger's
// partners then come out of the cells in the order the cells are scanned
// (rows of z, then x), here the reverse of their creation.
TEST(Contacts, OnTheGridDeliveryAndListsFollowCreationOrder) {
  auto w = makeWorld();
  Trace t;
  GameObject& s = makeSphere(*w, t, "S", {0, 0, 0}, 0.5f, true);
  auto makeSolid = [&](const char* name, Vec3 at) -> Collider& {
    return *makeSilentSphere(*w, name, at, 0.5f, false).getComponent<Collider>();
  };
  Collider& a = makeSolid("A", {0.6f, 0, 0.6f});    // met in the cell scanned last
  Collider& b = makeSolid("B", {-0.6f, 0, 0.6f});
  Collider& c = makeSolid("C", {-0.6f, 0, -0.6f});  // ... and first
  for (int i = 0; i < 40; ++i) makeSolid("Far", {100.0f + 3.0f * static_cast<float>(i), 0, 0});
  auto listed = [&] { return std::vector<Collider*>(s.getComponent<Collider>()->overlaps().begin(),
                                                    s.getComponent<Collider>()->overlaps().end()); };
  w->runFrame();  // colliders came: the step merges with the last by creation order
  EXPECT_EQ(t, (Trace{"S<A", "S<B", "S<C"}));
  EXPECT_EQ(listed(), (std::vector<Collider*>{&a, &b, &c}));
  w->runFrame();  // nobody came or went: pairs compare rank by rank
  EXPECT_EQ(t.size(), 3u);
  EXPECT_EQ(listed(), (std::vector<Collider*>{&a, &b, &c}));
  // A newcomer met first of all, and B away and back: new contacts only,
  // in creation order, through both ways of comparing.
  Collider& d = makeSolid("D", {-0.6f, 0, -0.7f});
  b.transform().setPosition({50, 0, 0});
  w->runFrame();
  EXPECT_EQ(t, (Trace{"S<A", "S<B", "S<C", "S<D"}));
  EXPECT_EQ(listed(), (std::vector<Collider*>{&a, &c, &d}));
  b.transform().setPosition({-0.6f, 0, 0.6f});
  w->runFrame();
  EXPECT_EQ(t, (Trace{"S<A", "S<B", "S<C", "S<D", "S<B"}));
  EXPECT_EQ(listed(), (std::vector<Collider*>{&a, &b, &c, &d}));
}

TEST(Contacts, ReenablingOrReshowingStartsANewOverlap) {
  auto w = makeWorld();
  Trace t;
  GameObject& trig = makeSphere(*w, t, "T", {0, 0, 0}, 1, true);
  makeBox(*w, t, "B", {0, 0, 0}, {1, 1, 1}, false);
  w->runFrame();
  ASSERT_EQ(t.size(), 2u);
  auto* col = trig.getComponent<SphereCollider>();

  t.clear();
  col->setEnabled(false);
  w->runFrame();
  EXPECT_TRUE(t.empty()) << "a disabled collider takes part in nothing";
  col->setEnabled(true);
  w->runFrame();
  EXPECT_EQ(t.size(), 2u);

  t.clear();
  col->setEnabled(false);  // off and on between two steps still counts
  col->setEnabled(true);
  w->runFrame();
  EXPECT_EQ(t.size(), 2u);

  t.clear();
  trig.setActive(false);
  w->runFrame();
  EXPECT_TRUE(t.empty()) << "an inactive object takes part in nothing";
  trig.setActive(true);
  w->runFrame();
  EXPECT_EQ(t.size(), 2u);
}

TEST(Contacts, DisabledOrInactiveFromTheStartNeverReport) {
  auto w = makeWorld();
  Trace t;
  GameObject& a = makeSphere(*w, t, "A", {0, 0, 0}, 1, true);
  a.getComponent<SphereCollider>()->setEnabled(false);
  GameObject& parent = w->createObject("Parent");
  parent.setActive(false);
  makeSphere(*w, t, "Hidden", {0, 0, 0}, 1, true, &parent);
  makeBox(*w, t, "B", {0, 0, 0}, {1, 1, 1}, false);
  w->runFrames(3);
  EXPECT_TRUE(t.empty());
}

TEST(Contacts, CollidersOfOneBodyNeverMeet) {
  auto w = makeWorld();
  Trace t;
  GameObject& body = makeBox(*w, t, "Body", {0, 0, 0}, {1, 2, 1}, false);
  auto& rb = body.addComponent<RigidBody>();
  rb.setUseGravity(false);
  GameObject& sight = makeSphere(*w, t, "Sight", {0, 0, 0}, 3, true, &body);
  GameObject& arm = w->createObject("Arm", &body);
  makeSphere(*w, t, "Fist", {0, 0, 1}, 0.3f, true, &arm);  // grandchild: still this body
  w->runFrames(2);
  EXPECT_TRUE(t.empty());
  ASSERT_NE(sight.getComponent<SphereCollider>()->attachedRigidBody(), nullptr);

  makeSphere(*w, t, "Other", {2, 0, 0}, 0.5f, false);
  w->runFrame();
  EXPECT_EQ(t, (Trace{"Sight<Other", "Other<Sight"}));
}

TEST(Contacts, ScaledCollidersGrowWithTheirObject) {
  auto w = makeWorld();
  Trace t;
  GameObject& fighter = w->createObject("Fighter");
  GameObject& sight = makeSphere(*w, t, "Sight", {0, 0, 0}, 1, true, &fighter);
  makeSphere(*w, t, "Far", {2.5f, 0, 0}, 0.1f, false);  // 2.5 away: outside radius 1, inside 3
  w->runFrame();
  EXPECT_TRUE(t.empty());
  fighter.transform().setLocalScale({3, 3, 3});
  w->runFrame();
  EXPECT_EQ(t, (Trace{"Sight<Far", "Far<Sight"}));
  ASSERT_EQ(sight.getComponent<SphereCollider>()->overlaps().size(), 1u);

  // A box offset by its centre scales its offset too: size 1 at centre z=1.25,
  // scale 2 covers z in [1.5, 3.5].
  t.clear();
  GameObject& holder = w->createObject("Holder");
  holder.transform().setPosition({10, 0, 0});
  GameObject& hb = makeBox(*w, t, "Hb", {10, 0, 0}, {1, 1, 1}, true, &holder);
  hb.getComponent<BoxCollider>()->setCenter({0, 0, 1.25f});
  makeSphere(*w, t, "Target", {10, 0, 3.3f}, 0.1f, false);
  w->runFrame();
  EXPECT_TRUE(t.empty());
  holder.transform().setLocalScale({2, 2, 2});
  w->runFrame();
  EXPECT_EQ(t, (Trace{"Hb<Target", "Target<Hb"}));
}

TEST(Contacts, CollidersOnChildrenSitWhereTheirTransformsSay) {
  // Siblings under one parent, then children of other parents and a grandchild,
  // each under its own rotation and scale: a tiny trigger on each meets a tiny
  // marker put where its Transform says it is, and nothing else. E and F sit
  // at their parents' origins, between and before siblings that do not.
  auto w = makeWorld();
  Trace t;
  GameObject& p1 = w->createObject("P1");
  p1.transform().setPosition({5, 0, 0});
  p1.transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  p1.transform().setLocalScale({2, 2, 2});
  GameObject& p2 = w->createObject("P2");
  p2.transform().setPosition({-5, 1, 3});
  p2.transform().setRotation(glm::angleAxis(glm::radians(30.0f), Vec3(1, 0, 0)));
  p2.transform().setLocalScale({1, 3, 1});
  GameObject& a = makeSphere(*w, t, "A", {0, 0, 0}, 0.02f, true, &p1);
  GameObject& e = w->createObject("E", &p1);
  e.addComponent<SphereCollider>(0.02f).setTrigger(true);
  e.addComponent<ContactTrace>(t);
  GameObject& b = makeSphere(*w, t, "B", {0, 0, 0}, 0.02f, true, &p1);
  GameObject& f = w->createObject("F", &p2);
  f.addComponent<SphereCollider>(0.02f).setTrigger(true);
  f.addComponent<ContactTrace>(t);
  GameObject& c = makeSphere(*w, t, "C", {0, 0, 0}, 0.02f, true, &p2);
  GameObject& d = makeSphere(*w, t, "D", {0, 0, 0}, 0.02f, true, &c);
  a.transform().setLocalPosition({1, 0, 0});
  b.transform().setLocalPosition({0, 0, 1.5f});
  c.transform().setLocalPosition({0, 1, 0});
  d.transform().setLocalPosition({0.5f, 0.5f, 0});
  d.transform().setLocalRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 0, 1)));
  for (GameObject* g : {&a, &b, &c, &d, &e, &f})
    makeSphere(*w, t, "at" + g->name(), g->transform().position(), 0.02f, false);
  w->runFrame();
  std::sort(t.begin(), t.end());
  EXPECT_EQ(t, (Trace{"A<atA", "B<atB", "C<atC", "D<atD", "E<atE", "F<atF", "atA<A", "atB<B", "atC<C", "atD<D",
                      "atE<E", "atF<F"}));
}

// A collider whose own transform is never touched, under a chain of parents,
// 3 m from a marker: each change below brings it onto the marker, and the
// next step must test it where it now is, not where it was last placed.
TEST(Contacts, AStillColliderIsPlacedAgainWhenAnythingItHangsFromChanges) {
  using Chain = std::vector<GameObject*>;
  struct Case {
    const char* name;
    int parents;
    std::function<void(Chain& chain, GameObject& elsewhere, SphereCollider& probe)> change;
  } cases[] = {
      {"its radius", 3, [](Chain&, GameObject&, SphereCollider& p) { p.setRadius(3.5f); }},
      {"its centre", 3, [](Chain&, GameObject&, SphereCollider& p) { p.setCenter({3, 0, 0}); }},
      {"its parent", 3, [](Chain& c, GameObject&, SphereCollider&) { c[2]->transform().setLocalPosition({3, 0, 0}); }},
      {"a grandparent's scale", 3,
       [](Chain& c, GameObject&, SphereCollider&) { c[1]->transform().setLocalScale(Vec3(6)); }},
      {"the root", 3, [](Chain& c, GameObject&, SphereCollider&) { c[0]->transform().setPosition({3, 0, 0}); }},
      {"a grandparent put under another object", 3,
       [](Chain& c, GameObject& elsewhere, SphereCollider&) { c[1]->transform().setParent(&elsewhere.transform(), false); }},
      {"the root, six parents up", 6,
       [](Chain& c, GameObject&, SphereCollider&) { c[0]->transform().setPosition({3, 0, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = makeWorld();
    Trace t;
    Chain chain;
    for (int i = 0; i < c.parents; ++i)
      chain.push_back(&w->createObject(std::string(1, 'P').append(std::to_string(i)), i ? chain.back() : nullptr));
    GameObject& elsewhere = w->createObject("Elsewhere");
    elsewhere.transform().setPosition({3, 0, 0});
    GameObject& probe = makeSphere(*w, t, "Probe", {0, 0, 0}, 0.5f, true, chain.back());
    makeSphere(*w, t, "Marker", {3, 0, 0}, 0.1f, false);
    w->runFrames(3);
    ASSERT_TRUE(t.empty());
    c.change(chain, elsewhere, *probe.getComponent<SphereCollider>());
    w->runFrame();
    EXPECT_EQ(t, (Trace{"Probe<Marker", "Marker<Probe"}));
  }
}

// A component that destroys something when its object hears a contact.
class DestroyOnContact final : public Component {
 public:
  static constexpr const char* kClassName = "DestroyOnContact";
  enum class What { Self, Other, DisableOwnCollider };
  explicit DestroyOnContact(What what) : what_(what) {}
  void onTriggerEnter(Collider& other) override {
    switch (what_) {
      case What::Self: world().destroy(gameObject()); break;
      case What::Other: world().destroy(other.gameObject()); break;
      case What::DisableOwnCollider: getComponent<SphereCollider>()->setEnabled(false); break;
    }
  }

 private:
  What what_;
};

struct DestroyCase {
  const char* name;
  DestroyOnContact::What what;
  Trace expected;
};

class DestroyInCallback : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyInCallback, NoFurtherCallbacksInThatStep) {
  auto w = makeWorld();
  Trace t;
  // Mine is a trigger overlapping A and B; it writes down a contact, then reacts.
  GameObject& mine = w->createObject("Mine");
  mine.addComponent<SphereCollider>(1.0f).setTrigger(true);
  mine.addComponent<ContactTrace>(t);
  mine.addComponent<DestroyOnContact>(GetParam().what);
  makeSphere(*w, t, "A", {0.5f, 0, 0}, 0.2f, false);
  makeSphere(*w, t, "B", {-0.5f, 0, 0}, 0.2f, false);
  w->runFrame();
  EXPECT_EQ(t, GetParam().expected);
  t.clear();
  w->runFrames(2);
  EXPECT_TRUE(t.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DestroyInCallback,
    ::testing::Values(DestroyCase{"destroys_itself", DestroyOnContact::What::Self, {"Mine<A"}},
                      // A is gone, so A never hears of Mine; (Mine, B) still runs.
                      DestroyCase{"destroys_the_other", DestroyOnContact::What::Other, {"Mine<A", "Mine<B"}},
                      DestroyCase{"disables_its_collider", DestroyOnContact::What::DisableOwnCollider, {"Mine<A"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Contacts, DestroyedColliderPairsVanishAndOverlapsForgetIt) {
  auto w = makeWorld();
  Trace t;
  GameObject& s = makeSphere(*w, t, "S", {0, 0, 0}, 1, true);
  GameObject& a = makeSphere(*w, t, "A", {0.5f, 0, 0}, 0.2f, false);
  w->runFrame();
  ASSERT_EQ(s.getComponent<SphereCollider>()->overlaps().size(), 1u);
  w->destroy(a);
  w->runFrame();  // freed at the end of this frame
  EXPECT_TRUE(s.getComponent<SphereCollider>()->overlaps().empty());
  t.clear();
  makeSphere(*w, t, "A2", {0.5f, 0, 0}, 0.2f, false);
  w->runFrame();
  EXPECT_EQ(t, (Trace{"S<A2", "A2<S"}));
}

// Freed after the step that listed it: the lists the step left must drop it at
// once, keep the others in creation order, and a collider reusing the freed
// record starts its own overlaps.
TEST(Contacts, ColliderFreedBetweenStepsLeavesEveryListAndItsRecordStartsAfresh) {
  auto w = makeWorld();
  Trace t;
  GameObject& s1 = makeSphere(*w, t, "S1", {0, 0, 0}, 1, true);
  GameObject& a = makeSphere(*w, t, "A", {0.5f, 0, 0}, 0.2f, false);
  GameObject& b = makeSphere(*w, t, "B", {-0.5f, 0, 0}, 0.2f, false);
  GameObject& s2 = makeSphere(*w, t, "S2", {-0.6f, 0, 0}, 1, true);
  GameObject& c = makeSphere(*w, t, "C", {0, 0.5f, 0}, 0.2f, false);
  auto* sight1 = s1.getComponent<SphereCollider>();
  auto* sight2 = s2.getComponent<SphereCollider>();
  std::vector<Collider*> want{a.getComponent<Collider>(), b.getComponent<Collider>(), sight2,
                              c.getComponent<Collider>()};
  w->runFrame();
  auto listed = [](const Collider* x) { return std::vector<Collider*>(x->overlaps().begin(), x->overlaps().end()); };
  ASSERT_EQ(listed(sight1), want);
  bool destroyNow = true;
  w->addFrameHook(FrameStep::DelayedCalls, [&] {
    if (destroyNow) w->destroy(b);
    destroyNow = false;
  });
  w->runFrame();  // B goes after this frame's step, in its cleanup
  want.erase(want.begin() + 1);
  EXPECT_EQ(listed(sight1), want);
  EXPECT_EQ(listed(sight2), (std::vector<Collider*>{sight1, a.getComponent<Collider>(), c.getComponent<Collider>()}));
  t.clear();
  GameObject& b2 = makeSphere(*w, t, "B2", {-0.5f, 0, 0}, 0.2f, false);
  w->runFrame();
  EXPECT_EQ(t, (Trace{"S1<B2", "B2<S1", "S2<B2", "B2<S2"}));
  EXPECT_EQ(listed(sight1).back(), b2.getComponent<Collider>());
}

// Lists are kept only for colliders whose overlaps() has been asked: one
// asked for the first time, late, between steps, must still see its earlier
// and later partners in creation order, follow them from then on, and a
// collider in a record freed since the step must see none of that step.
TEST(Contacts, OverlapsAskedLateAreWholeAndStayCurrent) {
  auto w = makeWorld();
  Trace t;
  GameObject& a = makeSphere(*w, t, "A", {0.5f, 0, 0}, 0.2f, false);
  GameObject& mid = makeSphere(*w, t, "Mid", {0, 0, 0}, 1, true);
  GameObject& b = makeSphere(*w, t, "B", {-0.5f, 0, 0}, 0.2f, false);
  GameObject& other = makeSphere(*w, t, "Other", {0, 0.5f, 0}, 1, true);
  auto listed = [](const Collider* x) { return std::vector<Collider*>(x->overlaps().begin(), x->overlaps().end()); };
  auto* ca = a.getComponent<Collider>();
  auto* cb = b.getComponent<Collider>();
  auto* cm = mid.getComponent<Collider>();
  auto* co = other.getComponent<Collider>();
  w->runFrame();
  EXPECT_EQ(listed(co), (std::vector<Collider*>{ca, cm, cb}));  // builds every list once
  w->runFrame();
  w->runFrame();
  EXPECT_EQ(listed(cm), (std::vector<Collider*>{ca, cb, co}));  // first asked now: only Other was listed
  b.transform().setPosition({50, 0, 0});
  w->runFrame();
  EXPECT_EQ(listed(cm), (std::vector<Collider*>{ca, co}));
  EXPECT_EQ(listed(co), (std::vector<Collider*>{ca, cm}));
  // A, never asked, freed between steps; then a new collider takes its record.
  w->addFrameHook(FrameStep::DelayedCalls, [&, once = true]() mutable {
    if (once) w->destroy(a);
    once = false;
  });
  w->runFrame();
  GameObject& a2 = makeSphere(*w, t, "A2", {0.5f, 0, 0}, 0.2f, false);
  EXPECT_TRUE(a2.getComponent<Collider>()->overlaps().empty());
  EXPECT_EQ(listed(cm), (std::vector<Collider*>{co}));
  EXPECT_EQ(listed(cb), (std::vector<Collider*>{}));  // first asked after the free
  w->runFrame();
  EXPECT_EQ(listed(cm), (std::vector<Collider*>{co, a2.getComponent<Collider>()}));
}

struct MaskCase {
  int layerA;
  std::uint32_t maskA;
  int layerB;
  std::uint32_t maskB;
  bool meet;
};

class LayerMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(LayerMasks, EitherSideDetectingTheOtherIsEnough) {
  auto w = makeWorld();
  Trace t;
  const MaskCase& c = GetParam();
  GameObject& a = makeSphere(*w, t, "A", {0, 0, 0}, 1, true);
  GameObject& b = makeSphere(*w, t, "B", {0.5f, 0, 0}, 1, false);
  auto* ca = a.getComponent<SphereCollider>();
  auto* cb = b.getComponent<SphereCollider>();
  ca->setLayer(c.layerA);
  ca->setDetectMask(c.maskA);
  cb->setLayer(c.layerB);
  cb->setDetectMask(c.maskB);
  w->runFrame();
  EXPECT_EQ(!t.empty(), c.meet);
}

INSTANTIATE_TEST_SUITE_P(Table, LayerMasks,
                         ::testing::Values(MaskCase{0, kAllLayers, 0, kAllLayers, true},
                                           MaskCase{2, layerBit(1), 1, 0, true},
                                           MaskCase{2, 0, 1, layerBit(2), true},
                                           MaskCase{2, layerBit(3), 1, layerBit(3), false},
                                           MaskCase{31, 0, 0, 0, false}));

TEST(Contacts, MaskChangedWhileOverlappingIsSeen) {
  auto w = makeWorld();
  Trace t;
  GameObject& a = makeSphere(*w, t, "A", {0, 0, 0}, 1, true);
  makeSphere(*w, t, "B", {0.5f, 0, 0}, 1, false);
  auto* ca = a.getComponent<SphereCollider>();
  ca->setLayer(1);
  ca->setDetectMask(0);
  // B detects everything by default: detect nothing on both sides first.
  w->find("B")->getComponent<SphereCollider>()->setDetectMask(0);
  w->runFrame();
  EXPECT_TRUE(t.empty());
  ca->setDetectMask(kAllLayers);
  w->runFrame();
  EXPECT_EQ(t.size(), 2u);
}

TEST(Contacts, BadLayerIsAContentError) {
  auto w = makeWorld();
  GameObject& g = w->createObject("G");
  auto& c = g.addComponent<BoxCollider>();
  EXPECT_THROW(c.setLayer(32), ContentError);
  EXPECT_EQ(c.layer(), 0);
}

TEST(Contacts, TimeScaleZeroChangesNothing) {
  auto w = makeWorld();
  Trace t;
  GameObject& s = makeSphere(*w, t, "S", {-5, 0, 0}, 1, true);
  makeBox(*w, t, "B", {0, 0, 0}, {1, 1, 1}, false);
  GameObject& ball = w->createObject("Ball");
  ball.transform().setPosition({20, 5, 0});
  ball.addComponent<SphereCollider>(0.5f);
  auto& rb = ball.addComponent<RigidBody>();
  rb.setVelocity({1, 0, 0});
  w->setTimeScale(0);
  s.transform().setPosition({0, 0, 0});
  w->runFrames(3);
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(ball.transform().position(), Vec3(20, 5, 0));
  w->setTimeScale(1);
  w->runFrame();
  EXPECT_EQ(t.size(), 2u);
  EXPECT_LT(ball.transform().position().y, 5.0f);
}

// On its first contact, gives another object a listener of its own.
class Recruiter final : public Component {
 public:
  static constexpr const char* kClassName = "Recruiter";
  Recruiter(Trace& t, GameObject& recruit) : trace_(&t), recruit_(&recruit) {}
  void onTriggerEnter(Collider& other) override {
    trace_->push_back(gameObject().name() + "<" + other.gameObject().name());
    if (recruit_) recruit_->addComponent<ContactTrace>(*trace_);
    recruit_ = nullptr;
  }

 private:
  Trace* trace_;
  GameObject* recruit_;
};

TEST(Contacts, OnlyHandlersHearAndOnlyHeardContactsAreRecorded) {
  auto w = makeWorld();
  Trace t;
  makeSilentSphere(*w, "T", {0, 0, 0}, 2, true);
  makeSphere(*w, t, "A", {0.5f, 0, 0}, 0.2f, false);
  GameObject& b = makeSilentSphere(*w, "B", {-0.5f, 0, 0}, 0.2f, false);
  b.addComponent<RigidBody>().setKinematic(true);  // components that handle nothing
  makeSphere(*w, t, "C", {0, 0.5f, 0}, 0.2f, false);
  w->runFrame();
  EXPECT_EQ(t, (Trace{"A<T", "C<T"}));
  const auto& rec = physics::lastContacts(*w);
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0].objectB->name(), "A");
  EXPECT_EQ(rec[1].objectB->name(), "C");
}

TEST(Contacts, AListenerAddedDuringDeliveryHearsTheLaterContacts) {
  auto w = makeWorld();
  Trace t;
  // Pairs in creation order: (L, T) then (L, T2). L has nobody listening when
  // the first is delivered; T's handler gives it a listener for the second.
  GameObject& l = makeSilentSphere(*w, "L", {0, 0, 0}, 1, false);
  GameObject& trig = makeSilentSphere(*w, "T", {-1.5f, 0, 0}, 1, true);
  trig.addComponent<Recruiter>(t, l);
  makeSilentSphere(*w, "T2", {1.5f, 0, 0}, 1, true);
  w->runFrame();
  EXPECT_EQ(t, (Trace{"T<L", "L<T2"}));
  // Both pairs go on overlapping: neither starts again.
  w->runFrame();
  EXPECT_EQ(t, (Trace{"T<L", "L<T2"}));
}

TEST(Contacts, AListenerAddedInALaterStepHearsOnlyTheNewContacts) {
  auto w = makeWorld();
  Trace t;
  // L and T3 overlap from the start, with nobody listening; a later step
  // brings T and T2 in, and T's handler gives L a listener: it hears T2, not T3.
  GameObject& l = makeSilentSphere(*w, "L", {0, 0, 0}, 1, false);
  makeSilentSphere(*w, "T3", {0, 1.5f, 0}, 1, true);
  GameObject& trig = makeSilentSphere(*w, "T", {-10, 0, 0}, 1, true);
  trig.addComponent<Recruiter>(t, l);
  GameObject& t2 = makeSilentSphere(*w, "T2", {10, 0, 0}, 1, true);
  w->runFrame();
  w->runFrame();
  EXPECT_TRUE(t.empty());
  trig.transform().setPosition({-1.5f, 0, 0});
  t2.transform().setPosition({1.5f, 0, 0});
  w->runFrame();
  EXPECT_EQ(t, (Trace{"T<L", "L<T2"}));
  w->runFrame();
  EXPECT_EQ(t, (Trace{"T<L", "L<T2"}));
}

}  // namespace
}  // namespace bf::test
