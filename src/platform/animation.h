#pragma once
// Animators: per-object state machines over named states, each playing a clip
// whose events call operations of the object's components by name.
//
// The controller is content data shared by every animator made from it. An
// animator advances once per frame, in the animation step, by the scaled frame
// time times its playback speed; events that fall due fire in time order, and a
// looping clip fires its events once per loop. Transitions are instantaneous:
// headless play has no pose to cross-fade, and the desktop renderer reads the
// current state and its time (pose()).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/reflection.h"

namespace bf {

// Every member of the data below has a default, so content lists only what it sets.

// A named moment of a clip that calls an operation on the object's components.
struct AnimationEvent {
  double time = 0;        // seconds into the clip
  std::string operation{};  // e.g. "ActiveHitBoxAttack"
  OpArg arg{};
};

struct AnimationClip {
  std::string name{};
  double length = 1;  // seconds; must be > 0
  bool loop = false;
  std::vector<AnimationEvent> events{};
};

enum class ParameterKind { Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name{};
  ParameterKind kind = ParameterKind::Float;
  float defaultFloat = 0;
  bool defaultBool = false;
};

struct AnimatorStateInfo {
  std::string name{};
  AnimationClip clip{};
  float speed = 1;
  // A float parameter that multiplies the speed ("AtkSpeed" on attack states); empty for none.
  std::string speedParameter{};
};

enum class ConditionMode {
  If,       // bool is true, or trigger is set
  IfNot,    // bool is false
  Greater,  // float > threshold
  Less,     // float < threshold
};

struct TransitionCondition {
  std::string parameter{};
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from{};  // empty: from any state
  std::string to{};
  std::vector<TransitionCondition> conditions{};  // all must hold
  // Taken only once the state's normalised time reaches this (1 = end of the
  // clip); for a looping clip, each time a loop reaches it.
  std::optional<double> exitTime{};
  // Whether a transition from any state may re-enter the state it leads to.
  bool canTransitionToSelf = true;
};

struct AnimatorController {
  std::string name{};
  std::vector<AnimatorParameter> parameters{};
  std::vector<AnimatorStateInfo> states{};
  std::vector<AnimatorTransition> transitions{};  // checked in this order
  std::string defaultState{};                     // the first state when empty
};

// What a renderer needs of an animator this frame.
struct AnimatorPose {
  std::string_view state{};
  double timeInState = 0;     // scaled seconds since the state was entered
  double normalizedTime = 0;  // loops counted: 2.25 is a quarter into the third loop
};

class Animator final : public Component {
 public:
  static constexpr const char* kClassName = "Animator";
  static void reflect(ClassBuilder<Animator>& b);

  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Enters the state at its start; the state already playing goes on untouched.
  // An unknown state is a content error.
  void play(std::string_view state);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;

  // Playback speed; 0 freezes the animator (no time, no events, no transitions).
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s < 0 ? 0 : s; }

  const AnimatorController& controller() const { return *controller_; }
  AnimatorPose pose() const;
  std::string_view currentState() const;
  bool isInState(std::string_view state) const;

  // Moves the animator on by `scaledSeconds` of game time (the animation step calls this).
  void advance(double scaledSeconds);

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct ParamValue {
    float f = 0;
    bool b = false;
  };

  void resolve();
  void reset();
  int findState(std::string_view name) const;
  int findParameter(std::string_view name, ParameterKind kind, std::string_view use) const;
  bool conditionsHold(std::size_t transition) const;
  void consumeTriggers(std::size_t transition);
  void enter(int state);
  bool takeConditionTransition();
  double stateSpeed() const;
  // The exit-time transition that falls due first in [from, to] (its state
  // time in `at`), or -1.
  int exitTransitionIn(double from, double to, double& at) const;
  // Fires the events of the current state in [from, to) ([from, to] when the
  // state is left at `to`); false when an event changed the state or ended
  // this animator's run for the frame.
  bool fireEvents(double from, double to, bool inclusiveEnd);
  void fireEvent(const AnimationEvent& e);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<int> transitionFrom_;  // per transition: state index, -1 for any state
  std::vector<int> transitionTo_;
  // Each transition's conditions as parameter indices (-1: unknown), from
  // conditionStart_[t] to conditionStart_[t + 1]: no name is compared per frame.
  std::vector<int> conditionParam_;
  std::vector<std::uint32_t> conditionStart_;
  std::vector<std::vector<int>> eventOrder_;  // per state: its clip's events by time
  std::vector<ParamValue> params_;
  int state_ = -1;
  double timeInState_ = 0;
  std::uint64_t entries_ = 0;  // counts state entries: an event that plays a state ends the frame's run
  float speed_ = 1;
  bool resolved_ = false;
  bool wasDisabled_ = false;
};

}  // namespace bf
