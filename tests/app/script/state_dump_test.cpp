/*
 * Builds small worlds in code, dumps them with StateDump and checks the resulting Json. Most tests
 * go through dumpOf and expectAll, which look values up by dotted path; others read one section or
 * the printed text. Objects and components are listed by name, with #2, #3 and so on for repeats,
 * and parents and object fields refer to those same listed names, so several tests create
 * duplicates on purpose. The last test covers ObjectBuilder alone, an insertion-ordered builder of
 * Json objects.
 */
#include "app/script/state_dump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <variant>

#include "actors/sfx_script.h"
#include "app/script/expectation.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/ui_rect.h"
#include "script_fixture.h"
#include "support/test_world.h"

namespace bf::script {
namespace {

// Six padded digits make text order equal number order: key000009 sorts before key000010, whereas
// key9 would sort after key10. The big test relies on this for its keys, which stay below 100,000.
std::string keyName(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "key%06d", i);
  return buf;
}

// A state far bigger than any level: 100,000 stored keys and 1,000 rivals, each
// with a named child. The dump used to search its object for every key it
// added, which took minutes here; the ctest timeout catches a relapse.
TEST(StateDump, AHugeStateDumpsWholeAndInOrder) {
  constexpr int kKeys = 100'000;
  constexpr int kRivals = 1'000;
  auto world = test::makeWorld();
  // Written from the highest key down, so the ascending order checked below cannot come from the
  // order of writing.
  for (int i = kKeys - 1; i >= 0; --i) world->prefs().setInt(keyName(i), i);
  for (int i = 0; i < kRivals; ++i) {
    GameObject& r = world->createObject("Rival");
    r.setTag("Enemy");
    // The number runs one behind the listed name: rival i + 1 holds count i, which the checks on
    // Probe and Probe#1000 use.
    r.addComponent<test::Probe>().count = i;
    world->createObject("Sight", &r);
  }

  StateDump dump(*world);
  // The clock starts once the world is built and covers both the dump and its printing, not the
  // 100,000 writes above.
  const auto started = std::chrono::steady_clock::now();
  const Json state = dump.build();
  const std::string text = jsonText(state);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The time is recorded in the test report and printed, but no check here depends on it.
  RecordProperty("dump_seconds", std::to_string(seconds));
  std::printf("dump of %d keys and %d rivals: %.3f s, %zu bytes\n", kKeys, kRivals, seconds, text.size());

  const Json& prefs = state["prefs"];
  ASSERT_EQ(prefs.size(), static_cast<std::size_t>(kKeys));
  // Sorted by key whatever the order written, each with its own value.
  int i = 0;
  // The iterator and i advance together, pairing the i-th listed key with keyName(i). Asserting
  // stops at the first mismatch instead of reporting up to 100,000 of them.
  for (auto it = prefs.begin(); it != prefs.end(); ++it, ++i) {
    ASSERT_EQ(it.key(), keyName(i));
    ASSERT_EQ(it.value(), i);
  }

  const Json& objects = state["objects"];
  ASSERT_EQ(objects.size(), static_cast<std::size_t>(2 * kRivals));
  // Objects keep their creation order, so each rival is followed by its own child. Sorting by text
  // would break this walk, putting Rival#10 before Rival#2.
  auto it = objects.begin();
  for (int r = 1; r <= kRivals; ++r) {
    // The first object of a name is listed bare and numbering starts at #2, so there is no
    // "Rival#1".
    const std::string suffix = r == 1 ? "" : "#" + std::to_string(r);
    ASSERT_EQ(it.key(), "Rival" + suffix);
    ++it;
    ASSERT_EQ(it.key(), "Sight" + suffix);
    ++it;
  }

  const Json& components = state["components"];
  // One entry for each rival's Probe: the child objects are given no component and add nothing
  // here.
  ASSERT_EQ(components.size(), static_cast<std::size_t>(kRivals));
  EXPECT_EQ(components["Probe"]["count"], 0);
  EXPECT_EQ(components["Probe#1000"]["count"], kRivals - 1);
  EXPECT_EQ(state["actors"].size(), static_cast<std::size_t>(kRivals));
  EXPECT_NE(text.find("\"Rival#1000\":{"), std::string::npos);
}

// A value the dump must hold at a path: a number (within float noise), a
// text, true or false, or none for a key that must be absent.
struct At {
  // Parts are split at dots. A number picks an array element and count gives the array's length,
  // so objects.Arena.scale.2 is the z scale and scale.count is 3.
  const char* path;
  // Numbers need a decimal point, as in 1.0: a plain int does not pick one alternative, so it
  // would not compile.
  std::variant<std::nullptr_t, double, const char*, bool> want;
};

// Checks each path in turn, with the path in the failure output. A missing path and a stored null
// look alike to a nullptr case, so such a case should stand beside one that proves its object is
// listed.
void expectAll(const Json& state, std::initializer_list<At> cases) {
  for (const At& c : cases) {
    SCOPED_TRACE(c.path);
    const Json v = valueAtPath(state, c.path);
    if (std::holds_alternative<std::nullptr_t>(c.want)) {
      EXPECT_TRUE(v.is_null()) << jsonText(v);
    } else if (auto* d = std::get_if<double>(&c.want)) {
      // Asserted because the next line reads it as a double. A failure leaves this function and
      // skips the remaining cases, but the calling test goes on.
      ASSERT_TRUE(v.is_number()) << jsonText(v);
      EXPECT_NEAR(v.get<double>(), *d, 1e-5);
    } else if (auto* t = std::get_if<const char*>(&c.want)) {
      EXPECT_EQ(v, std::string(*t));
    } else {
      EXPECT_EQ(v, std::get<bool>(c.want));
    }
  }
}

// The Json is returned by value, so it stays valid after the temporary StateDump is gone.
Json dumpOf(World& w) { return StateDump(w).build(); }

TEST(StateDump, ObjectsShowTagParentAndWhereTheyAreInTheWorld) {
  auto world = test::makeWorld();
  GameObject& arena = world->createObject("Arena");
  arena.setTag("Ground");
  arena.transform().setPosition({1, 2, 3});
  arena.transform().setRotation(math::euler(0, 90, 0));
  arena.transform().setLocalScale({2, 2, 2});
  GameObject& arm = world->createObject("Arm", &arena);
  // With the parent's scale and turn this offset becomes (0, 0, -2). Added to the arena's (1, 2,
  // 3), it gives the world position (1, 2, 1) expected below.
  arm.transform().setLocalPosition({1, 0, 0});
  // Reads back as (30, 90, 0) in the world: the parent's quarter turn about y is applied outside
  // this tilt, so the two angles stay separate.
  arm.transform().setLocalRotation(math::euler(30, 0, 0));
  arm.transform().setLocalScale({0.5f, 0.25f, 1});
  // A repeated name: the second arm's parent is the second arena, as listed.
  GameObject& arena2 = world->createObject("Arena");
  // Its arena is left where it was created, so the local height of 5 is also the world height.
  world->createObject("Arm", &arena2).transform().setLocalPosition({0, 5, 0});
  // A parent made after its child, and a child of an object without a name.
  GameObject& early = world->createObject("Early");
  GameObject& late = world->createObject("Late");
  // Late is listed after Early, so the parent's listed name cannot be looked up only among the
  // objects already passed.
  early.transform().setParent(&late.transform());
  GameObject& nameless = world->createObject("");
  // Orphan does have a parent, but one without a name to show, so its parent is expected as none.
  // The check on its active flag proves that Orphan itself is listed.
  world->createObject("Orphan", &nameless);

  expectAll(dumpOf(*world), {
                                {"objects.Arena.tag", "Ground"},
                                {"objects.Arena.parent", nullptr},
                                {"objects.Arena.position.0", 1.0},
                                {"objects.Arena.position.2", 3.0},
                                {"objects.Arena.rotation.1", 90.0},
                                {"objects.Arena.scale.count", 3.0},
                                {"objects.Arena.scale.2", 2.0},
                                // Untagged objects show no tag.
                                {"objects.Arm.tag", nullptr},
                                {"objects.Arm.parent", "Arena"},
                                // World: 2 x (1,0,0) turned a quarter about y lands at -z.
                                {"objects.Arm.position.0", 1.0},
                                {"objects.Arm.position.1", 2.0},
                                {"objects.Arm.position.2", 1.0},
                                {"objects.Arm.rotation.0", 30.0},
                                {"objects.Arm.rotation.1", 90.0},
                                {"objects.Arm.rotation.2", 0.0},
                                // Scale is local: the parent's 2 is not in it.
                                {"objects.Arm.scale.0", 0.5},
                                {"objects.Arm.scale.1", 0.25},
                                {"objects.Arm#2.parent", "Arena#2"},
                                {"objects.Arm#2.position.1", 5.0},
                                {"objects.Early.parent", "Late"},
                                {"objects.Orphan.parent", nullptr},
                                {"objects.Orphan.active", true},
                            });
}

TEST(StateDump, RotationsReadAsTheAnglesSetNotAsFloatNoise) {
  // Angles past a half turn are included because they can come back from a rotation as negative:
  // 338 is the same turn as -22 and must read as 338.
  const float angles[] = {0, 17, 45, 90, 185, 338, 359.5f};
  for (float a : angles) {
    SCOPED_TRACE(a);
    auto world = test::makeWorld();
    // Combines two turns, so its three angles are not known in advance. Only their range is
    // checked below, while Turned is compared as printed text.
    world->createObject("Spun").transform().setRotation(math::euler(a, 0, 0) * math::euler(0, a, 0));
    world->createObject("Turned").transform().setRotation(math::euler(0, a, 0));
    const Json objects = StateDump(*world).section("objects");
    // Printed as the exact angle: no 45.000004, no 359.99998 for 0.
    EXPECT_EQ(jsonText(objects["Turned"]["rotation"]),
              jsonText(Json::array({0.0, static_cast<double>(a), 0.0})));
    // The range is half open: a full turn must read as 0, not 360.
    for (const Json& d : objects["Spun"]["rotation"]) {
      EXPECT_GE(d.get<double>(), 0);
      EXPECT_LT(d.get<double>(), 360);
    }
  }
}

TEST(StateDump, RectanglesShowTheirAnchoredPositionAndSize) {
  auto world = test::makeWorld();
  GameObject& canvas = world->createObject("Canvas");
  // No size is given anywhere: a stretched rectangle at the top fills the reference screen, hence
  // the 1080 by 1920 expected below.
  canvas.addComponent<RectTransform>().stretch();
  GameObject& panel = world->createObject("Panel", &canvas);
  // The arguments are the anchor, the anchored position and the size, and the dump shows the last
  // two as given.
  panel.addComponent<RectTransform>().place({0.5f, 0.5f}, {10, -20}, {300, 200});
  // Stretched over the panel, less 100 across and 50 up.
  GameObject& inset = world->createObject("Inset", &panel);
  auto& r = inset.addComponent<RectTransform>();
  r.stretch();
  // For a stretched rectangle this is added to the parent's size: 300 - 100 gives 200 and 200 - 50
  // gives 150. The dump must show these results, not the deltas.
  r.sizeDelta = {-100, -50};
  r.setAnchoredPosition({4, 6});
  // An object without a RectTransform, which must show neither anchored nor size.
  world->createObject("Crate");

  expectAll(dumpOf(*world), {
                                {"objects.Canvas.anchored.0", 0.0},
                                {"objects.Canvas.size.0", 1080.0},
                                {"objects.Canvas.size.1", 1920.0},
                                {"objects.Panel.anchored.0", 10.0},
                                {"objects.Panel.anchored.1", -20.0},
                                {"objects.Panel.anchored.count", 2.0},
                                {"objects.Panel.size.0", 300.0},
                                {"objects.Panel.size.1", 200.0},
                                {"objects.Inset.anchored.0", 4.0},
                                {"objects.Inset.anchored.1", 6.0},
                                {"objects.Inset.size.0", 200.0},
                                {"objects.Inset.size.1", 150.0},
                                {"objects.Crate.anchored", nullptr},
                                {"objects.Crate.size", nullptr},
                            });
}

TEST(StateDump, AnimatorsShowTheirParametersAndState) {
  // One controller serves both animators, so the checks on Standing also show that Runner's
  // changes stay its own: its speed remains the default 0.5 and its state Idle.
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Speed_f", ParameterKind::Float, 0.5f},
                            {"Attack", ParameterKind::Trigger},
                            {"Die", ParameterKind::Bool}};
  controller->states = {{"Idle", {"idle", 1.0, true, {}}}, {"Run", {"run", 0.5, true, {}}}};
  controller->defaultState = "Idle";

  auto world = test::makeWorld();
  GameObject& runner = world->createObject("Runner");
  Animator& a = runner.addComponent<Animator>(controller);
  world->createObject("Standing").addComponent<Animator>(controller);
  world->createObject("Crate");
  // The frame runs before the setters, not after, so no update comes between them and the dump.
  world->runFrames(1);
  a.setFloat("Speed_f", 2.5f);
  a.setBool("Die", true);
  a.setTrigger("Attack");
  a.play("Run");

  expectAll(dumpOf(*world), {
                                {"objects.Runner.animator.Speed_f", 2.5},
                                {"objects.Runner.animator.Die", true},
                                {"objects.Runner.animator.state", "Run"},
                                // A trigger is an event, not a value.
                                {"objects.Runner.animator.Attack", nullptr},
                                {"objects.Standing.animator.Speed_f", 0.5},
                                {"objects.Standing.animator.Die", false},
                                {"objects.Standing.animator.state", "Idle"},
                                {"objects.Crate.animator", nullptr},
                            });
}

TEST(StateDump, MusicAndEffectsShowWhetherTheirSourcesAreMuted) {
  // All four combinations are tried because the two mixed ones catch a dump that swaps the flags
  // or reads both from one source.
  for (bool music : {false, true})
    for (bool effects : {false, true}) {
      SCOPED_TRACE(std::to_string(music) + " " + std::to_string(effects));
      auto world = test::makeWorld();
      GameObject& bg = world->createObject("Audio");
      bg.addComponent<AudioSource>().setMute(music);
      GameObject& sfx = world->createObject("SFX");
      sfx.addComponent<AudioSource>().setMute(effects);
      sfx.addComponent<SfxScript>();
      world->runFrames(1);
      expectAll(dumpOf(*world), {{"music.muted", music}, {"effects.muted", effects}, {"music.playing", false}});
    }
  // No effects player in the scene: no effects section.
  auto world = test::makeWorld();
  // Asking for the section alone gives null, while the whole dump leaves the key out. A path
  // lookup could not tell these apart, so contains is used for the second.
  EXPECT_TRUE(StateDump(*world).section("effects").is_null());
  EXPECT_FALSE(dumpOf(*world).contains("effects"));
}

// A class with a vector field, an object field and a field holding a component.
class Carrier final : public Component {
 public:
  static constexpr const char* kClassName = "Carrier";
  // The names given here become the keys of the dump and of findField. The kind follows from the
  // member's type: Vec3 gives Vector, while ObjectRef and Ref of a component both give Object.
  static void reflect(ClassBuilder<Carrier>& b) {
    b.field("heading", &Carrier::heading).field("target", &Carrier::target).field("voice", &Carrier::voice);
  }
  // The default shows in the dump too: the second carrier never sets it and must list 1 for z.
  Vec3 heading{0, 0, 1};
  ObjectRef target;
  Ref<AudioSource> voice;
};

TEST(StateDump, VectorAndObjectFieldsShowAsXyzAndTheObjectsListedName) {
  auto world = test::makeWorld();
  GameObject& crate = world->createObject("Crate");
  GameObject& crate2 = world->createObject("Crate");
  GameObject& doomed = world->createObject("Doomed");
  Carrier& first = world->createObject("First").addComponent<Carrier>();
  first.heading = {1.5f, -2, 0.25f};
  first.target = crate2;
  first.voice = &crate.addComponent<AudioSource>();
  Carrier& second = world->createObject("Second").addComponent<Carrier>();
  second.target = doomed;
  // Destroyed while second.target still refers to it, so the reference itself must come to read as
  // none; nothing here clears it.
  world->destroy(doomed);

  expectAll(dumpOf(*world), {
                                {"components.Carrier.heading.count", 3.0},
                                {"components.Carrier.heading.0", 1.5},
                                {"components.Carrier.heading.1", -2.0},
                                {"components.Carrier.heading.2", 0.25},
                                // The second of two crates, as objects lists it.
                                {"components.Carrier.target", "Crate#2"},
                                // A component shows as its object.
                                {"components.Carrier.voice", "Crate"},
                                {"components.Carrier#2.heading.2", 1.0},
                                // Destroyed, or never set: none.
                                {"components.Carrier#2.target", nullptr},
                                {"components.Carrier#2.voice", nullptr},
                            });

  // Through the table both ways: a component field is written as that object's component.
  const ClassInfo& info = first.classInfo();
  const FieldInfo* voice = info.findField("voice");
  const FieldInfo* heading = info.findField("heading");
  ASSERT_TRUE(voice && heading);
  EXPECT_EQ(voice->kind, FieldKind::Object);
  EXPECT_EQ(heading->kind, FieldKind::Vector);
  // Added before the write, since the write finds the component on the object it is given.
  AudioSource& other = crate2.addComponent<AudioSource>();
  // The value names an object, yet the field receives that object's AudioSource. This is the
  // reverse of the dump, where a component shows as its object.
  voice->set(first, FieldValue(ObjectRef(crate2)));
  EXPECT_EQ(first.voice.get(), &other);
  // Writing a destroyed object clears the field: it must not keep the source set just before.
  voice->set(first, FieldValue(ObjectRef(doomed)));
  EXPECT_EQ(first.voice.get(), nullptr);
  // An unset component field still reads as an ObjectRef, only an empty one, so std::get does not
  // throw.
  EXPECT_EQ(std::get<ObjectRef>(voice->get(second)).get(), nullptr);
  heading->set(second, FieldValue(Vec3(3, 4, 5)));
  EXPECT_EQ(second.heading, Vec3(3, 4, 5));
  // Nothing a script writes as text or a number turns into a vector or an object.
  FieldValue out;
  EXPECT_FALSE(convertFieldValue(FieldKind::Vector, FieldValue(std::vector<int>{1, 2, 3}), out));
  EXPECT_FALSE(convertFieldValue(FieldKind::Object, FieldValue(std::string("Crate")), out));
  // The accepted case shows that the refusals above come from the value's type and not from the
  // kind.
  EXPECT_TRUE(convertFieldValue(FieldKind::Vector, FieldValue(Vec3(1, 2, 3)), out));
  EXPECT_EQ(fieldKindName(FieldKind::Object), "object");
}

TEST(ObjectBuilder, KeepsTheOrderGivenAndARepeatedKeyKeepsItsPlace) {
  ObjectBuilder b;
  b.set("zeta", 1);
  b.set("alpha", 2);
  b.set("mid", 3);
  // Replaces the value 2 where alpha already stands. It is neither moved behind mid nor added
  // twice, so the size below is 3, not 4.
  b.set("alpha", 20);
  EXPECT_EQ(b.size(), 3u);
  Json built = b.take();
  // The same as an ordered object built key by key.
  Json same = Json::object();
  same["zeta"] = 1;
  same["alpha"] = 2;
  same["mid"] = 3;
  same["alpha"] = 20;
  EXPECT_EQ(jsonText(built), jsonText(same));
  // Checked against a fixed text as well, so a change of order in the Json type itself cannot slip
  // through by affecting both objects alike.
  EXPECT_EQ(jsonText(built), R"({"zeta":1,"alpha":20,"mid":3})");
  // Taken, it starts again empty.
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(jsonText(b.take()), "{}");
  // The built object is independent of its builder: it still answers lookups by key after the
  // builder was emptied and taken again.
  EXPECT_EQ(built.find("mid").value(), 3);
}

}  // namespace
}  // namespace bf::script
