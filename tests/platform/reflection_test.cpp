/*
 * Tests calling component methods by name with loosely typed arguments. Rig registers its methods
 * in reflect, and each method leaves a trace in a field, so a test can tell whether it ran and
 * with what. callOperation returns an empty optional on success and a message on refusal, while
 * the older call and invoke paths throw ContentError. The last test covers the float conversions
 * on their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/reflection.h"
#include "support/test_world.h"

namespace bf {
namespace {

// Has no reflect of its own; its method becomes callable by name only because Rig registers it.
class Steady : public Component {
 public:
  void Steady_() { ++steadied; }
  int steadied = 0;
};

// Operations of every parameter kind the game's classes use, one inherited.
class Rig final : public Steady {
 public:
  static constexpr const char* kClassName = "Rig";
  static void reflect(ClassBuilder<Rig>& b) {
    // The last entry is inherited, so its pointer has the type of a Steady member, not a Rig
    // member, and op must accept that. The registered name is free to differ from the method's, as
    // "Steady" does from Steady_.
    b.op("Shake", &Rig::Shake)
        .op("Count", &Rig::Count)
        .op("Say", &Rig::Say)
        .op("Toggle", &Rig::Toggle)
        .op("Follow", &Rig::Follow)
        .op("Team", &Rig::Team)
        .op("Later", &Rig::Later)
        .op("Peek", &Rig::Peek)
        .op("Steady", &Rig::Steady_);
  }
  void Shake(float intensity, float seconds) {
    gain = intensity;
    timer = seconds;
  }
  void Count(int n) { count += n; }
  void Say(const std::string& s) { said = s; }
  void Toggle(bool on) { flag = on; }
  // Records "none" for a null pointer, which keeps such a call distinct from one that never ran
  // and left the string empty.
  void Follow(GameObject* g) { followed = g ? g->name() : "none"; }
  void Team(Rig* other) { followed = other ? "rig on " + other->gameObject().name() : "none"; }
  // A coroutine: gain changes only after the wait, which lets a test tell starting the routine
  // from finishing it.
  Routine Later(float seconds) {
    co_await waitSeconds(seconds);
    gain = -1;
  }
  void Peek() const { ++peeks; }

  float gain = 0, timer = 0;
  int count = 0;
  std::string said, followed;
  bool flag = false;
  // Mutable so that the const method Peek can leave a trace too.
  mutable int peeks = 0;
};

struct RigWorld {
  // Must stay the first member. Members are initialized in declaration order, and the references
  // below are made from this world.
  std::unique_ptr<World> w = test::makeWorld();
  Rig& rig = w->createObject("Camera").addComponent<Rig>();
  Rig& other = w->createObject("Second").addComponent<Rig>();
  GameObject& plain = w->createObject("Plain");
};

TEST(Reflection, CallsAnOperationOfTwoFloatsByName) {
  RigWorld f;
  EXPECT_EQ(callOperation(f.rig, "Shake", {2.0f, 0.1f}), std::nullopt);
  EXPECT_EQ(f.rig.gain, 2.0f);
  EXPECT_EQ(f.rig.timer, 0.1f);
  // Whole numbers go into float parameters.
  EXPECT_EQ(callOperation(f.rig, "Shake", {3, 1}), std::nullopt);
  EXPECT_EQ(f.rig.gain, 3.0f);
  EXPECT_EQ(f.rig.timer, 1.0f);
}

TEST(Reflection, EveryParameterKindArrives) {
  RigWorld f;
  EXPECT_EQ(callOperation(f.rig, "Count", {4}), std::nullopt);
  EXPECT_EQ(callOperation(f.rig, "Say", {std::string("hi there")}), std::nullopt);
  EXPECT_EQ(callOperation(f.rig, "Toggle", {true}), std::nullopt);
  // Object parameters travel as an ObjectRef and reach the method as a GameObject pointer.
  EXPECT_EQ(callOperation(f.rig, "Follow", {ObjectRef(&f.plain)}), std::nullopt);
  EXPECT_EQ(f.rig.count, 4);
  EXPECT_EQ(f.rig.said, "hi there");
  EXPECT_TRUE(f.rig.flag);
  EXPECT_EQ(f.rig.followed, "Plain");
  // The same kind of argument, but Team takes a Rig, so the component is looked up on the object
  // that was passed.
  EXPECT_EQ(callOperation(f.rig, "Team", {ObjectRef(&f.other.gameObject())}), std::nullopt);
  EXPECT_EQ(f.rig.followed, "rig on Second");
  EXPECT_EQ(callOperation(f.rig, "Peek", {}), std::nullopt);
  EXPECT_EQ(callOperation(f.rig, "Steady", {}), std::nullopt);
  EXPECT_EQ(f.rig.peeks, 1);
  EXPECT_EQ(f.rig.steadied, 1);
  // A routine is started and runs on the game clock.
  EXPECT_EQ(callOperation(f.rig, "Later", {0.5f}), std::nullopt);
  // Still the initial value: the call returned at the routine's first wait, before the assignment.
  EXPECT_EQ(f.rig.gain, 0.0f);
  f.w->runFor(0.5);
  EXPECT_EQ(f.rig.gain, -1.0f);
}

struct BadCall {
  const char* operation;
  std::vector<ArgValue> args;
  const char* message;
};

TEST(Reflection, AWrongCountOrKindIsRefusedNamingWhatTheOperationTakes) {
  RigWorld f;
  GameObject& gone = f.w->createObject("Gone");
  // Taken while the object still exists. The reference is then used after the destroy to show that
  // a dead target is noticed and refused.
  const ObjectRef goneRef(&gone);
  f.w->destroy(gone);
  // Conversions go one way: an int fits a float parameter, but 1.5 is refused for an int, and an
  // int for a bool. Argument numbers in the messages start at 1, and the count is worded in
  // singular or plural.
  const std::vector<BadCall> cases = {
      {"Shake", {2.0f}, "Rig.Shake takes (float, float), got 1 argument"},
      {"Shake", {}, "Rig.Shake takes (float, float), got 0 arguments"},
      {"Shake", {1.0f, 2.0f, 3.0f}, "Rig.Shake takes (float, float), got 3 arguments"},
      {"Shake", {1.0f, std::string("x")}, "Rig.Shake takes (float, float): argument 2 is a text"},
      {"Count", {1.5f}, "Rig.Count takes (int): argument 1 is a float"},
      {"Toggle", {1}, "Rig.Toggle takes (bool): argument 1 is an int"},
      {"Say", {ObjectRef(&f.plain)}, "Rig.Say takes (text): argument 1 is an object"},
      {"Peek", {1}, "Rig.Peek takes (), got 1 argument"},
      {"Follow", {goneRef}, "Rig.Follow takes (object): argument 1 is an object that is gone"},
      {"Team", {ObjectRef(&f.plain)}, "Rig.Team takes (Rig): argument 1 is 'Plain', which has no Rig"},
      {"Nope", {}, "class 'Rig' has no operation 'Nope'"},
  };
  for (const BadCall& c : cases) {
    EXPECT_EQ(callOperation(f.rig, c.operation, c.args), std::optional<std::string>(c.message)) << c.operation;
  }
  // None of them ran.
  EXPECT_EQ(f.rig.gain, 0.0f);
  EXPECT_EQ(f.rig.count, 0);
  EXPECT_FALSE(f.rig.flag);
  EXPECT_EQ(f.rig.said, "");
  EXPECT_EQ(f.rig.followed, "");
  EXPECT_EQ(f.rig.peeks, 0);
}

TEST(Reflection, TheTableDescribesEachOperation) {
  RigWorld f;
  const ClassInfo& info = f.rig.classInfo();
  struct Row {
    const char* op;
    const char* params;
    ArgKind arg;
    bool routine;
  };
  // Only int, text and no parameters have an argument kind of their own here. Float, bool, object
  // and component parameters all report Other, as does the two-float Shake.
  for (const Row& r : {Row{"Shake", "(float, float)", ArgKind::Other, false}, Row{"Count", "(int)", ArgKind::Int, false},
                       Row{"Say", "(text)", ArgKind::Text, false}, Row{"Toggle", "(bool)", ArgKind::Other, false},
                       Row{"Follow", "(object)", ArgKind::Other, false}, Row{"Team", "(Rig)", ArgKind::Other, false},
                       Row{"Later", "(float)", ArgKind::Other, true}, Row{"Peek", "()", ArgKind::None, false}}) {
    const OperationInfo& op = test::found(info.findOperation(r.op), r.op);
    EXPECT_EQ(describeParams(op), r.params) << r.op;
    EXPECT_EQ(op.arg, r.arg) << r.op;
    EXPECT_EQ(op.routine, r.routine) << r.op;
  }
}

// Buttons, delayed calls and animation events pass one OpArg: the forms it
// carries work as before, and an operation it cannot carry is a content error.
TEST(Reflection, TheOneArgumentPathsKeepWorking) {
  RigWorld f;
  EXPECT_TRUE(f.rig.call("Count", 3));
  EXPECT_TRUE(f.rig.call("Say", std::string("one")));
  EXPECT_EQ(f.rig.count, 3);
  EXPECT_EQ(f.rig.said, "one");
  // A delay of 0 still needs a frame to run before the effect is checked.
  f.rig.invoke("Peek", 0);
  f.w->runFrame();
  EXPECT_EQ(f.rig.peeks, 1);
  // The single-argument path throws where callOperation would return a message.
  EXPECT_THROW(f.rig.call("Shake", 2), ContentError);
  EXPECT_EQ(f.rig.gain, 0.0f);

  // Kept outside the try block: queuing the call must succeed, and the error must come from the
  // frame that runs it.
  f.rig.invoke("Shake", 0);
  try {
    f.w->runFrame();
    FAIL() << "a delayed call of (float, float) ran with no arguments";
  } catch (const ContentError& e) {
    // Searches for the message inside what(), which leaves room for other text around it.
    EXPECT_NE(std::string(e.what()).find("Rig.Shake takes (float, float), got 0 arguments"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(f.rig.gain, 0.0f);
}

// A float past an int's range has no int: the cast gave -2147483648 for 1e20.
TEST(Reflection, FloatsBecomeIntsOnlyInsideTheIntRange) {
  struct Row {
    float in;
    bool ok;
    int out;
  };
  // The rows sit at the edges a float can represent: 2147483520 is the largest float below 2^31,
  // and -2147483904 is the next one below -2^31. The lower limit itself is a valid int, while 2^31
  // is one too many.
  for (const Row& r : {Row{1e20f, false, 0}, Row{2147483648.0f, false, 0}, Row{-2147483904.0f, false, 0},
                       Row{-2147483648.0f, true, INT32_MIN}, Row{2147483520.0f, true, 2147483520}, Row{-3.0f, true, -3},
                       Row{std::numeric_limits<float>::infinity(), false, 0}}) {
    FieldValue v;
    EXPECT_EQ(convertFieldValue(FieldKind::Int, FieldValue(r.in), v), r.ok) << r.in;
    // The output is read only after a success; a refused row has no int to compare.
    if (r.ok) {
      EXPECT_EQ(std::get<int>(v), r.out) << r.in;
    }
  }
  FieldValue v;
  // Infinity and NaN are refused even when the target is a float and no range is at stake.
  EXPECT_FALSE(convertFieldValue(FieldKind::Float, FieldValue(std::numeric_limits<float>::infinity()), v));
  EXPECT_FALSE(convertFieldValue(FieldKind::Float, FieldValue(std::numeric_limits<float>::quiet_NaN()), v));
}

}  // namespace
}  // namespace bf
