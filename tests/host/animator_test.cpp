/*
 * Runs animators built on a small hand-made controller and checks state changes, clip events,
 * timing, error reports and recording. A Rig holds a world, one object, a Fighter that receives
 * the events and the Animator under test. Tests set parameters or call play(), advance the world
 * by frames, and then compare the Fighter's trace and frame numbers with the clip times. Long
 * frames, made with a time scale of 12, put several loops or states into one step. World frames
 * are 1/60 s unless a test passes its own length.
 */
#include <gtest/gtest.h>

#include <functional>

#include "host/animation/animation_json.h"
#include "host/animation/animation_system.h"
#include "platform/animation.h"
#include "support/test_world.h"

namespace bf {
namespace {

using test::Trace;

// The receiver of the attack clip's events, as a fighter would be.
class Fighter final : public Component {
 public:
  static constexpr const char* kClassName = "Fighter";
  // Clips name their events as text, and these registrations tie each name to a method. An event
  // whose name no component on the object has registered is a content error.
  static void reflect(ClassBuilder<Fighter>& b) {
    b.op("ActiveHitBoxAttack", &Fighter::ActiveHitBoxAttack)
        .op("DisableHitBoxAttack", &Fighter::DisableHitBoxAttack)
        .op("Breathe", &Fighter::Breathe)
        .op("Step", &Fighter::Step);
  }
  explicit Fighter(Trace& t) : trace(t) {}
  void ActiveHitBoxAttack() { note("ActiveHitBoxAttack"); }
  void DisableHitBoxAttack() {
    // The event is noted before the hook runs, because the hook may hide or destroy this object
    // and the trace must still show that the event arrived.
    note("DisableHitBoxAttack");
    if (onHitBoxOff) onHitBoxOff(*this);
  }
  void Breathe() { note("Breathe"); }
  void Step(int foot) { note("Step" + std::to_string(foot)); }

  // Keeps the event and its frame number side by side, so tests can check the order of events and
  // the exact frame separately.
  void note(const std::string& what) {
    trace.push_back(what);
    frames.push_back(time().frameCount);
  }
  Trace& trace;
  std::vector<std::uint64_t> frames;
  std::function<void(Fighter&)> onHitBoxOff;
};

// A second receiver on the same object: every component with the operation hears it.
class Weapon final : public Component {
 public:
  static constexpr const char* kClassName = "Weapon";
  static void reflect(ClassBuilder<Weapon>& b) { b.op("ActiveHitBoxAttack", &Weapon::ActiveHitBoxAttack); }
  void ActiveHitBoxAttack() { ++hits; }
  int hits = 0;
};

// Event times sit between frame boundaries (k / 60 s) so the frame they fall in is unambiguous.
std::shared_ptr<AnimatorController> fighterController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Fighter";
  // AtkSpeed multiplies the speed of the Attack state and therefore starts at 1; starting at 0
  // would freeze each attack.
  c->parameters = {{"Speed_f", ParameterKind::Float},
                   {"AtkSpeed", ParameterKind::Float, 1},
                   {"Attack", ParameterKind::Trigger},
                   {"Die", ParameterKind::Bool}};
  // Run and Attack list their later event first on purpose, so the tests show that events fire in
  // order of time and not of listing.
  c->states = {
      {"Idle", {"idle", 1.0, true, {{0.5, "Breathe", {}}}}},
      {"Run", {"run", 0.5, true, {{0.205, "Step", 2}, {0.005, "Step", 1}}}},
      {"Attack", {"attack", 0.5, false, {{0.305, "DisableHitBoxAttack", {}}, {0.105, "ActiveHitBoxAttack", {}}}},
       1, "AtkSpeed"},
      {"Die", {"die", 1.0, false, {}}},
      {"victory_2", {"victory", 2.0, true, {}}},
  };
  // Rows with an empty source apply from any state, and an earlier row wins, so Die stands before
  // Attack. Attack leaves for Idle at exit time 1.0, the end of its clip. Both speed conditions
  // are strict: a value of exactly 0.1 moves neither way.
  c->transitions = {
      {"", "Die", {{"Die", ConditionMode::If}}, std::nullopt, false},
      {"", "Attack", {{"Attack", ConditionMode::If}}},
      {"Attack", "Idle", {}, 1.0},
      {"Idle", "Run", {{"Speed_f", ConditionMode::Greater, 0.1f}}},
      {"Run", "Idle", {{"Speed_f", ConditionMode::Less, 0.1f}}},
  };
  c->defaultState = "Idle";
  return c;
}

// Members are initialised in the order of declaration and the later ones use the earlier, so the
// world has to come first and the object before its components.
struct Rig {
  std::unique_ptr<World> world = test::makeWorld();
  Trace trace{};
  GameObject& obj = world->createObject("Player");
  Fighter& fighter = obj.addComponent<Fighter>(trace);
  Animator& anim = obj.addComponent<Animator>(fighterController());
};

TEST(Animator, EventsFireAtTheirClipTimesScaledBySpeed) {
  struct Case {
    const char* name;
    float atkSpeed;
    float animatorSpeed;
    double timeScale;
    std::vector<std::uint64_t> frames;  // frames in which the hit box goes on, then off
  };
  // Frame k covers state time [(k-1)/60, k/60) times the speed.
  const Case cases[] = {
      {"normal speed", 1, 1, 1, {7, 19}},
      {"AtkSpeed 2 plays the clip twice as fast", 2, 1, 1, {4, 10}},
      {"animator at half speed", 1, 0.5f, 1, {13, 37}},
      {"animator speed 0 freezes it", 1, 0, 1, {}},
      {"time scale 0 freezes it", 1, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.anim.setFloat("AtkSpeed", c.atkSpeed);
    r.anim.setSpeed(c.animatorSpeed);
    r.world->setTimeScale(c.timeScale);
    r.anim.play("Attack");
    r.world->runFrames(40);
    // The hit box goes on at 0.105 s, which is 6.3 frames and so falls in the 7th. At double speed
    // it is 3.15 frames, the 4th, and at half speed 12.6, the 13th. Forty frames reach past the
    // latest expected event, in frame 37.
    EXPECT_EQ(r.fighter.frames, c.frames);
    if (c.frames.empty()) {
      EXPECT_TRUE(r.anim.isInState("Attack"));
      // Exactly zero: a frozen animator must not creep forward by even a small amount.
      EXPECT_EQ(r.anim.pose().timeInState, 0.0);
    }
  }
}

TEST(Animator, EveryComponentWithTheOperationReceivesTheEvent) {
  Rig r;
  Weapon& weapon = r.obj.addComponent<Weapon>();
  r.anim.play("Attack");
  // Ten frames include the hit box going on in the 7th but not off in the 19th, so one event is
  // expected.
  r.world->runFrames(10);
  EXPECT_EQ(r.trace, (Trace{"ActiveHitBoxAttack"}));
  EXPECT_EQ(weapon.hits, 1);
}

TEST(Animator, LoopingClipFiresItsEventsOncePerLoopInTimeOrder) {
  Rig r;
  r.world->runFor(2.0);  // Idle, 1 s loop, "Breathe" at 0.5: at 0.5 and 1.5
  EXPECT_EQ(r.trace, (Trace{"Breathe", "Breathe"}));
  // A frame includes its start time but not its end. 0.5 s is exactly 30 frames, so the event
  // belongs to the 31st, and one loop of 60 frames later to the 91st.
  EXPECT_EQ(r.fighter.frames, (std::vector<std::uint64_t>{31, 91}));

  // One long frame spanning several loops of Run (0.5 s, steps listed out of order).
  Rig run;
  run.anim.play("Run");
  // Without this the speed would be 0, below 0.1, and the controller would leave Run for Idle.
  run.anim.setFloat("Speed_f", 2);
  run.world->setTimeScale(12);
  run.world->runFrame(0.1);  // 1.2 s of game time: 2.4 loops
  // Two whole loops give both steps twice. The remaining 0.2 s passes Step 1 at 0.005 but stops
  // short of Step 2 at 0.205.
  EXPECT_EQ(run.trace, (Trace{"Step1", "Step2", "Step1", "Step2", "Step1"}));
  EXPECT_NEAR(run.anim.pose().normalizedTime, 2.4, 1e-9);
}

TEST(Animator, ExitTimeCarriesTheRestOfTheFrameIntoTheNextState) {
  Rig r;
  r.anim.play("Attack");
  r.world->setTimeScale(12);
  r.world->runFrame(0.1);  // 1.2 s: the whole attack (0.5 s), then 0.7 s of Idle
  EXPECT_EQ(r.trace, (Trace{"ActiveHitBoxAttack", "DisableHitBoxAttack", "Breathe"}));
  EXPECT_TRUE(r.anim.isInState("Idle"));
  // The 0.7 s in Idle passes Breathe at 0.5 s once. If the rest of the frame were dropped at the
  // change of state, the time would be 0 and Breathe missing.
  EXPECT_NEAR(r.anim.pose().timeInState, 0.7, 1e-9);
}

TEST(Animator, TransitionsByTriggerBoolFloatAndExitTime) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> setUp;
    int frames;
    const char* state;
  };
  // The attack clip lasts 0.5 s, or 30 frames, so the two middle cases look right before and right
  // after its end.
  const Case cases[] = {
      {"trigger starts the attack", [](Animator& a) { a.setTrigger("Attack"); }, 1, "Attack"},
      {"attack returns to idle at its end", [](Animator& a) { a.setTrigger("Attack"); }, 31, "Idle"},
      {"attack is still on just before its end", [](Animator& a) { a.setTrigger("Attack"); }, 30, "Attack"},
      {"float above the threshold runs", [](Animator& a) { a.setFloat("Speed_f", 2); }, 1, "Run"},
      {"float at the threshold stays", [](Animator& a) { a.setFloat("Speed_f", 0.1f); }, 5, "Idle"},
      {"bool goes to the death state", [](Animator& a) { a.setBool("Die", true); }, 1, "Die"},
      {"death wins over a trigger listed after it",
       [](Animator& a) {
         a.setBool("Die", true);
         a.setTrigger("Attack");
       },
       10, "Die"},
      {"reset trigger cancels the attack",
       [](Animator& a) {
         a.setTrigger("Attack");
         a.resetTrigger("Attack");
       },
       5, "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    c.setUp(r.anim);
    r.world->runFrames(c.frames);
    EXPECT_EQ(r.anim.currentState(), c.state);
  }
}

TEST(Animator, TriggerIsConsumedAndRunStopsWhenSpeedDrops) {
  Rig r;
  r.anim.setTrigger("Attack");
  // One second leaves room for a second attack after the first ends. A trigger that stayed set
  // would start it, and its events would appear in the trace.
  r.world->runFor(1.0);
  EXPECT_TRUE(r.anim.isInState("Idle")) << "a consumed trigger does not attack again";
  EXPECT_EQ(r.trace, (Trace{"ActiveHitBoxAttack", "DisableHitBoxAttack"}));

  r.anim.setFloat("Speed_f", 2);
  r.world->runFrame();
  EXPECT_TRUE(r.anim.isInState("Run"));
  r.anim.setFloat("Speed_f", 0);
  r.world->runFrame();
  EXPECT_TRUE(r.anim.isInState("Idle"));
}

TEST(Animator, PlayingTheCurrentStateDoesNotRestartIt) {
  Rig r;
  r.anim.play("Attack");
  r.world->runFrames(10);
  r.anim.play("Attack");
  EXPECT_NEAR(r.anim.pose().timeInState, 10.0 / 60, 1e-9);
  // A restart at the 10th frame would fire ActiveHitBoxAttack again about 7 frames later, giving
  // three events instead of two.
  r.world->runFrames(20);
  EXPECT_EQ(r.trace, (Trace{"ActiveHitBoxAttack", "DisableHitBoxAttack"}));

  r.anim.play("Die");
  // play() with a different state takes effect at once, before another frame runs, and begins it
  // at time 0.
  EXPECT_TRUE(r.anim.isInState("Die"));
  EXPECT_EQ(r.anim.pose().timeInState, 0.0);
}

TEST(Animator, EventThatChangesTheAnimatorEndsTheFramesEvents) {
  struct Case {
    const char* name;
    std::function<void(Fighter&)> onHitBoxOff;
    const char* state;
  };
  const Case cases[] = {
      {"hides the object", [](Fighter& f) { f.gameObject().setActive(false); }, "Attack"},
      {"destroys the object", [](Fighter& f) { f.world().destroy(f.gameObject()); }, nullptr},
      {"plays another state", [](Fighter& f) { f.getComponent<Animator>()->play("victory_2"); }, "victory_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.fighter.onHitBoxOff = c.onHitBoxOff;
    r.anim.play("Attack");
    // Taken before the frame runs because one case destroys the animator. The reference then turns
    // false, while r.anim would refer to a destroyed object.
    Ref<Animator> anim(r.anim);
    r.world->setTimeScale(12);
    r.world->runFrame(0.1);
    // The exit to Idle and its "Breathe" would follow in this frame otherwise.
    EXPECT_EQ(r.trace, (Trace{"ActiveHitBoxAttack", "DisableHitBoxAttack"}));
    if (c.state) {
      ASSERT_TRUE(anim);
      EXPECT_EQ(anim->currentState(), c.state);
    } else {
      EXPECT_FALSE(anim);
      r.world->runFrames(3);  // and the system forgets it
      EXPECT_TRUE(AnimationSystem::of(*r.world).animators().empty());
    }
  }
}

TEST(Animator, AnimatorWokenByAnEventStartsMovingNextFrame) {
  auto w = test::makeWorld();
  Trace trace;
  GameObject& banner = w->createObject("Great");  // made first, so earlier in creation order
  // Hidden before its animator is added, so that the animator has not woken when the player's
  // attack begins.
  banner.setActive(false);
  Animator& bannerAnim = banner.addComponent<Animator>(fighterController());
  GameObject& player = w->createObject("Player");
  Fighter& f = player.addComponent<Fighter>(trace);
  Animator& anim = player.addComponent<Animator>(fighterController());
  Animator& later = w->createObject("Pet").addComponent<Animator>(fighterController());
  // Waking the banner in the middle of the update adds an animator ahead of the one being run. A
  // walk by position could then run the player twice, which the check on the later animator guards
  // against.
  f.onHitBoxOff = [&](Fighter&) { banner.setActive(true); };
  anim.play("Attack");
  w->runFrames(19);  // the hit box goes off in the 19th frame and shows the banner
  ASSERT_EQ(trace.back(), "DisableHitBoxAttack");
  EXPECT_EQ(bannerAnim.pose().timeInState, 0.0);
  EXPECT_NEAR(later.pose().timeInState, 19.0 / 60, 1e-9) << "the others neither skip nor repeat a frame";
  w->runFrame();
  EXPECT_NEAR(bannerAnim.pose().timeInState, 1.0 / 60, 1e-9);
  ASSERT_EQ(AnimationSystem::of(*w).animators().size(), 3u);
  EXPECT_EQ(AnimationSystem::of(*w).animators()[0], &bannerAnim) << "kept in creation order";
}

TEST(Animator, ShowingAgainRestartsFromTheDefaultState) {
  Rig r;
  r.anim.play("victory_2");
  r.anim.setFloat("Speed_f", 2);
  r.world->runFrames(5);
  r.obj.setActive(false);
  r.world->runFrames(5);
  r.obj.setActive(true);
  // Checked without running a frame: showing the object is itself what resets the state, and the
  // parameters go back to their defaults with it.
  EXPECT_TRUE(r.anim.isInState("Idle"));
  EXPECT_EQ(r.anim.getFloat("Speed_f"), 0.0f);
}

TEST(Animator, BadNamesAreContentErrors) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> act;
    const char* mentions;
  };
  const Case cases[] = {
      {"unknown state", [](Rig& r) { r.anim.play("Dance"); }, "Dance"},
      {"unknown parameter", [](Rig& r) { r.anim.setFloat("speed", 1); }, "speed"},
      {"parameter of another kind", [](Rig& r) { r.anim.setTrigger("Die"); }, "Die"},
      {"event nobody receives",
       [](Rig& r) {
         r.world->destroy(r.fighter);  // the attack's events now have no receiver
         r.anim.play("Attack");
         // Ten frames reach the event at 0.105 s but not the one at 0.305 s, so exactly one error
         // is recorded.
         r.world->runFrames(10);
       },
       "ActiveHitBoxAttack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // Test worlds treat content errors as fatal by default, so the same mistake that is just
      // recorded further down throws here.
      Rig fatal;
      EXPECT_THROW(c.act(fatal), ContentError);
    }
    // In play the error is logged and recorded, and the animator goes on.
    WorldConfig config = test::testConfig();
    config.contentErrorsFatal = false;
    // Supplying a world replaces the default one, and the object and components that follow are
    // then created in it.
    Rig r{std::make_unique<World>(config)};
    c.act(r);
    ASSERT_EQ(r.world->contentErrors().size(), 1u);
    EXPECT_NE(r.world->contentErrors()[0].find(c.mentions), std::string::npos) << r.world->contentErrors()[0];
    EXPECT_NE(r.world->contentErrors()[0].find("Player"), std::string::npos) << r.world->contentErrors()[0];
    r.world->runFrames(3);
  }
}

TEST(Animator, BrokenControllerIsReportedWhenTheAnimatorWakes) {
  WorldConfig config = test::testConfig();
  config.contentErrorsFatal = false;
  World w(config);
  auto c = fighterController();
  // Four faults are planted: a clip without length, a target state that does not exist, a numeric
  // comparison on a bool, and a transition with neither a condition nor an exit time. They are
  // reported with the state first and then the transitions in the order listed.
  c->states[3].clip.length = 0;  // Die
  c->transitions.push_back({"Run", "Fly", {{"Speed_f", ConditionMode::Greater, 1}}});
  c->transitions.push_back({"Idle", "Run", {{"Die", ConditionMode::Less, 1}}});
  c->transitions.push_back({"Idle", "Run", {}});
  w.createObject("Boss").addComponent<Animator>(c);
  // Read before a frame has run, so the checks happen as the animator wakes and not when a broken
  // transition is first tried.
  const auto& errors = w.contentErrors();
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("length"), std::string::npos);
  EXPECT_NE(errors[1].find("Fly"), std::string::npos);
  EXPECT_NE(errors[2].find("Die"), std::string::npos);
  EXPECT_NE(errors[3].find("neither"), std::string::npos);
  w.runFrames(5);  // and nothing breaks in play
}

TEST(Animator, RecordingListsStatesAndFiredEvents) {
  Rig r;
  auto& system = AnimationSystem::of(*r.world);
  r.world->runFrames(5);
  EXPECT_TRUE(system.events().empty()) << "recording is off by default";
  system.setRecording(true);
  r.anim.play("Attack");
  r.world->runFrames(10);
  ASSERT_EQ(system.events().size(), 1u);
  const AnimationEventRecord& e = system.events()[0];
  EXPECT_EQ(e.object, "Player");
  EXPECT_EQ(e.state, "Attack");
  EXPECT_EQ(e.operation, "ActiveHitBoxAttack");
  EXPECT_EQ(e.frame, 12u);  // 5 frames in Idle, then the 7th frame of the attack

  // Added after the last frame, so the second animator is still in its default state.
  r.world->createObject("Pet").addComponent<Animator>(fighterController()).setSpeed(0.5f);
  auto snap = system.snapshot();
  ASSERT_EQ(snap.size(), 2u);
  EXPECT_EQ(snap[0].object, "Player");
  EXPECT_EQ(snap[0].state, "Attack");
  // Ten frames are 1/6 s, a third of the 0.5 s clip. The 5 frames spent in Idle do not count.
  EXPECT_NEAR(snap[0].normalizedTime, (10.0 / 60) / 0.5, 1e-9);
  EXPECT_EQ(snap[1].object, "Pet");
  EXPECT_EQ(snap[1].state, "Idle");
  EXPECT_EQ(snap[1].speed, 0.5f);

  // The JSON keeps the order of the snapshot and of the recorded events, so index 0 is the player
  // and index 1 the pet.
  const auto json = animationJson(system);
  EXPECT_EQ(json["animators"][0]["state"], "Attack");
  EXPECT_EQ(json["animators"][1]["object"], "Pet");
  EXPECT_EQ(json["events"][0]["operation"], "ActiveHitBoxAttack");
  EXPECT_EQ(json["events"][0]["frame"], 12);
}

}  // namespace
}  // namespace bf
