// Animator: state machine, parameters, and event timing.
//
// A frame's time is spent in hops: from the state time now, up to the first
// exit-time transition that falls due, or to the end of the frame. Each hop
// fires its events in time order (every loop of a looping clip), then the
// transition enters the next state at its start with the time left over. An
// event may play a state, hide the object or destroy it: the run for this
// frame ends there, and the new state starts moving next frame.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "host/animation/animation_system.h"
#include "host/world_impl.h"
#include "platform/world.h"

namespace bf {

namespace {

constexpr int kMaxHopsPerFrame = 16;  // exit-time chains that loop back stop here

std::string_view kindName(ParameterKind k) {
  switch (k) {
    case ParameterKind::Float: return "float";
    case ParameterKind::Bool: return "bool";
    case ParameterKind::Trigger: return "trigger";
  }
  return "?";
}

// A clip of no length (reported at wake) plays as a single moment.
bool loops(const AnimationClip& c) { return c.loop && c.length > 0; }

}  // namespace

void Animator::reflect(ClassBuilder<Animator>& /*b*/) {}

// The controller is shared and read-only. Parameter values, the current state and the resolved
// indices belong to this animator, so two objects with one controller run independently.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
  assert(controller_ && "an animator needs a controller");
}

// play or a setter may have resolved the animator before it woke. Resolving again would reset the
// state and the values they set.
void Animator::awake() {
  if (!resolved_) resolve();
  AnimationSystem::of(world()).add(*this);
}

void Animator::onEnable() {
  // Shown again after being hidden: back to the default state with default
  // parameters (a praise banner restarts its animation when shown again).
  if (wasDisabled_) reset();
  wasDisabled_ = false;
}

// The reset waits until the object is shown again, so pose still tells where the animation
// stopped. Whatever is played or set while hidden is overwritten by that reset.
void Animator::onDisable() { wasDisabled_ = true; }

// Turns the controller's names into indices once, so that a frame need not search for transitions'
// states and parameters. Mistakes are reported as content errors, and the tables are filled so
// that a broken entry is passed over. Ends by entering the default state.
void Animator::resolve() {
  resolved_ = true;
  const AnimatorController& c = *controller_;
  const std::string where = "animator controller '" + c.name + "' on object '" + gameObject().name() + "'";
  auto stateIndex = [&](const std::string& n) {
    for (std::size_t i = 0; i < c.states.size(); ++i)
      if (c.states[i].name == n) return static_cast<int>(i);
    return -1;
  };

  eventOrder_.assign(c.states.size(), {});
  for (std::size_t i = 0; i < c.states.size(); ++i) {
    const AnimatorStateInfo& s = c.states[i];
    // Written as a negation so that a NaN length is reported too.
    if (!(s.clip.length > 0)) world().contentError(where + ": state '" + s.name + "' has a clip of length <= 0");
    auto& order = eventOrder_[i];
    for (std::size_t e = 0; e < s.clip.events.size(); ++e) {
      const double t = s.clip.events[e].time;
      // Times 0 and exactly the clip's length are accepted. An event outside is left out of the
      // order and so does not fire.
      if (t < 0 || t > s.clip.length) {
        world().contentError(where + ": event '" + s.clip.events[e].operation + "' of state '" + s.name +
                             "' lies outside its clip");
        continue;
      }
      order.push_back(static_cast<int>(e));
    }
    // The order holds indices into the clip's events, sorted by time; events at the same time keep
    // the order they are listed in.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return s.clip.events[a].time < s.clip.events[b].time; });
    // Called for its error report; stateSpeed looks the parameter up by name itself.
    if (!s.speedParameter.empty()) findParameter(s.speedParameter, ParameterKind::Float, "speed of state " + s.name);
  }

  transitionFrom_.clear();
  transitionTo_.clear();
  conditionParam_.clear();
  // Conditions of all transitions lie in one flat list, and transition i owns the entries from
  // conditionStart_[i] up to conditionStart_[i + 1]. Transitions with 2, 0 and 1 conditions give
  // the starts 0, 2, 2, 3.
  conditionStart_.assign(1, 0);
  for (const AnimatorTransition& t : c.transitions) {
    // An empty source means any state and is kept as -1, which is why an unusable transition gets
    // -2 further down.
    int from = t.from.empty() ? -1 : stateIndex(t.from);
    int to = stateIndex(t.to);
    if (!t.from.empty() && from < 0) world().contentError(where + ": transition from unknown state '" + t.from + "'");
    if (to < 0) world().contentError(where + ": transition to unknown state '" + t.to + "'");
    if (t.conditions.empty() && !t.exitTime)
      world().contentError(where + ": transition to '" + t.to + "' has neither conditions nor an exit time");
    for (const TransitionCondition& cond : t.conditions) {
      const bool wantsFloat = cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less;
      int p = -1;
      for (std::size_t i = 0; i < c.parameters.size(); ++i)
        if (c.parameters[i].name == cond.parameter) p = static_cast<int>(i);
      // Added even when the parameter is unknown, so the flat list stays in step with the
      // conditions. conditionsHold then fails on the -1.
      conditionParam_.push_back(p);
      if (p < 0) {
        world().contentError(where + ": transition to '" + t.to + "' tests unknown parameter '" + cond.parameter + "'");
      } else if (wantsFloat != (c.parameters[p].kind == ParameterKind::Float) ||
                 (cond.mode == ConditionMode::IfNot && c.parameters[p].kind == ParameterKind::Trigger)) {
        world().contentError(where + ": transition to '" + t.to + "' tests " + std::string(kindName(c.parameters[p].kind)) +
                             " parameter '" + cond.parameter + "' in a way that does not fit its kind");
      }
    }
    // A broken transition is kept unreachable so that indices stay aligned.
    const bool usable = to >= 0 && (t.from.empty() || from >= 0);
    transitionFrom_.push_back(usable ? from : -2);
    transitionTo_.push_back(usable ? to : -1);
    conditionStart_.push_back(static_cast<std::uint32_t>(conditionParam_.size()));
  }

  if (c.states.empty()) world().contentError(where + ": has no states");
  if (!c.defaultState.empty() && stateIndex(c.defaultState) < 0)
    world().contentError(where + ": unknown default state '" + c.defaultState + "'");
  reset();
}

// Puts the parameters back to their defaults and enters the default state from its start. A
// trigger starts cleared, whatever defaultBool says.
void Animator::reset() {
  const AnimatorController& c = *controller_;
  params_.assign(c.parameters.size(), {});
  for (std::size_t i = 0; i < c.parameters.size(); ++i) {
    params_[i].f = c.parameters[i].defaultFloat;
    params_[i].b = c.parameters[i].kind == ParameterKind::Bool && c.parameters[i].defaultBool;
  }
  int def = c.defaultState.empty() ? 0 : findState(c.defaultState);
  // An unknown default state, reported by resolve, falls back to the first state.
  enter(def < 0 && !c.states.empty() ? 0 : def);
}

int Animator::findState(std::string_view name) const {
  const auto& states = controller_->states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns -1 after reporting an unknown name or a parameter of another kind; the setters then
// change nothing and the getters give 0 or false.
int Animator::findParameter(std::string_view name, ParameterKind kind, std::string_view use) const {
  const auto& ps = controller_->parameters;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (ps[i].name != name) continue;
    if (ps[i].kind == kind) return static_cast<int>(i);
    world().contentError("animator parameter '" + std::string(name) + "' of object '" + gameObject().name() +
                         "' is a " + std::string(kindName(ps[i].kind)) + ", used as a " + std::string(kindName(kind)) +
                         " (" + std::string(use) + ")");
    return -1;
  }
  world().contentError("unknown animator parameter '" + std::string(name) + "' on object '" + gameObject().name() +
                       "' (controller '" + controller_->name + "', " + std::string(use) + ")");
  return -1;
}

void Animator::play(std::string_view state) {
  if (!resolved_) resolve();
  int s = findState(state);
  if (s < 0) {
    world().contentError("unknown animation state '" + std::string(state) + "' on object '" + gameObject().name() +
                         "' (controller '" + controller_->name + "')");
    return;
  }
  // Playing the current state again lets it run on from where it is, so callers may ask for the
  // same state every frame.
  if (s != state_) enter(s);
}

// The trigger stays set until a transition that tests it is taken, resetTrigger clears it or the
// animator is reset.
void Animator::setTrigger(std::string_view name) {
  if (!resolved_) resolve();
  if (int p = findParameter(name, ParameterKind::Trigger, "setTrigger"); p >= 0) params_[p].b = true;
}

void Animator::resetTrigger(std::string_view name) {
  if (!resolved_) resolve();
  if (int p = findParameter(name, ParameterKind::Trigger, "resetTrigger"); p >= 0) params_[p].b = false;
}

void Animator::setFloat(std::string_view name, float value) {
  if (!resolved_) resolve();
  if (int p = findParameter(name, ParameterKind::Float, "setFloat"); p >= 0) params_[p].f = value;
}

float Animator::getFloat(std::string_view name) const {
  int p = findParameter(name, ParameterKind::Float, "getFloat");
  // A const getter cannot resolve, so before that params_ is still empty and the size test makes
  // the answer 0.
  return p >= 0 && static_cast<std::size_t>(p) < params_.size() ? params_[p].f : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
  if (!resolved_) resolve();
  if (int p = findParameter(name, ParameterKind::Bool, "setBool"); p >= 0) params_[p].b = value;
}

bool Animator::getBool(std::string_view name) const {
  int p = findParameter(name, ParameterKind::Bool, "getBool");
  return p >= 0 && static_cast<std::size_t>(p) < params_.size() && params_[p].b;
}

std::string_view Animator::currentState() const {
  return state_ >= 0 ? std::string_view(controller_->states[state_].name) : std::string_view();
}

bool Animator::isInState(std::string_view state) const { return state_ >= 0 && currentState() == state; }

AnimatorPose Animator::pose() const {
  AnimatorPose p;
  if (state_ < 0) return p;
  p.state = controller_->states[state_].name;
  p.timeInState = timeInState_;
  const double len = controller_->states[state_].clip.length;
  // Not wrapped for loops: 2.5 seconds into a clip of 1 second gives 2.5, whose whole part counts
  // the finished loops.
  p.normalizedTime = len > 0 ? timeInState_ / len : 0;
  return p;
}

void Animator::enter(int state) {
  state_ = state;
  timeInState_ = 0;
  // Counts entries, not states, so fireEvents also notices when an event re-enters the state it
  // fired from.
  ++entries_;
}

double Animator::stateSpeed() const {
  const AnimatorStateInfo& s = controller_->states[state_];
  double m = static_cast<double>(s.speed);
  if (!s.speedParameter.empty()) {
    const auto& ps = controller_->parameters;
    for (std::size_t i = 0; i < ps.size(); ++i)
      if (ps[i].name == s.speedParameter && ps[i].kind == ParameterKind::Float) m *= static_cast<double>(params_[i].f);
  }
  return m;
}

// All conditions have to hold. An empty list holds at once, which lets a transition depend on its
// exit time alone.
bool Animator::conditionsHold(std::size_t transition) const {
  const auto& conditions = controller_->transitions[transition].conditions;
  const std::uint32_t first = conditionStart_[transition];
  for (std::size_t k = 0; k < conditions.size(); ++k) {
    const TransitionCondition& c = conditions[k];
    const int p = conditionParam_[first + k];
    if (p < 0) return false;
    const ParamValue& v = params_[static_cast<std::size_t>(p)];
    switch (c.mode) {
      case ConditionMode::If: if (!v.b) return false; break;
      case ConditionMode::IfNot: if (v.b) return false; break;
      case ConditionMode::Greater: if (!(v.f > c.threshold)) return false; break;
      case ConditionMode::Less: if (!(v.f < c.threshold)) return false; break;
    }
  }
  return true;
}

// Clears just the triggers this transition tests; others stay set for a later one.
void Animator::consumeTriggers(std::size_t transition) {
  const auto& ps = controller_->parameters;
  for (std::uint32_t k = conditionStart_[transition]; k < conditionStart_[transition + 1]; ++k) {
    const int p = conditionParam_[k];
    if (p >= 0 && ps[static_cast<std::size_t>(p)].kind == ParameterKind::Trigger) params_[static_cast<std::size_t>(p)].b = false;
  }
}

// Takes the first fitting transition in the controller's order, so that order is their priority.
// Those with an exit time are left to exitTransitionIn.
bool Animator::takeConditionTransition() {
  const auto& ts = controller_->transitions;
  for (std::size_t i = 0; i < ts.size(); ++i) {
    if (ts[i].exitTime) continue;
    const int from = transitionFrom_[i];
    const int to = transitionTo_[i];
    if (to < 0 || (from >= 0 && from != state_)) continue;
    // Without this, an any-state transition on a bool that stays true would restart its own state
    // every frame.
    if (from == -1 && to == state_ && !ts[i].canTransitionToSelf) continue;
    if (!conditionsHold(i)) continue;
    consumeTriggers(i);
    enter(to);
    return true;
  }
  return false;
}

// Finds the transition that falls due first between from and to, and writes its time to `at`. On a
// tie the earlier one in the list wins; with none due it returns -1 and leaves `at` alone.
int Animator::exitTransitionIn(double from, double to, double& at) const {
  const auto& ts = controller_->transitions;
  const AnimationClip& clip = controller_->states[state_].clip;
  int best = -1;
  for (std::size_t i = 0; i < ts.size(); ++i) {
    if (!ts[i].exitTime || transitionTo_[i] < 0) continue;
    const int src = transitionFrom_[i];
    if (src >= 0 ? src != state_ : (src != -1 || (transitionTo_[i] == state_ && !ts[i].canTransitionToSelf))) continue;
    if (!conditionsHold(i)) continue;
    const double exit = *ts[i].exitTime;
    double due;
    if (loops(clip)) {
      // The first loop's exit point at or after `from`.
      const double k = std::max(0.0, std::ceil(from / clip.length - exit));
      // With a length of 2 and an exit time of 0.75 the exit points are 1.5, 3.5, 5.5. From 3 the
      // sum is 1.5 - 0.75 = 0.75, rounded up to k = 1, so it is due at 3.5. The max keeps an exit
      // time above 1 from being moved to an earlier loop.
      due = (exit + k) * clip.length;
    } else {
      // Once a clip that does not loop is past its exit point, the transition is due at once, for
      // instance when its conditions come true late.
      due = std::max(from, exit * clip.length);
    }
    if (due <= to && (best < 0 || due < at)) {
      best = static_cast<int>(i);
      at = due;
    }
  }
  return best;
}

void Animator::advance(double scaledSeconds) {
  if (!resolved_ || state_ < 0) return;
  double remaining = scaledSeconds * static_cast<double>(speed_);
  // A speed of 0, a negative one or NaN stops the animator here, before condition transitions are
  // looked at.
  if (!(remaining > 0)) return;
  // Taken before time is spent, so the new state receives the whole frame. This happens once a
  // frame; later hops follow exit times.
  takeConditionTransition();
  for (int hop = 0; hop < kMaxHopsPerFrame && remaining > 0; ++hop) {
    const double mult = stateSpeed();
    if (!(mult > 0)) return;
    const double from = timeInState_;
    // State time runs mult times as fast as the frame's remaining time.
    const double to = from + remaining * mult;
    double at = to;
    const int t = exitTransitionIn(from, to, at);
    // When an event cut the run short, the state time is not written: the event may have entered
    // another state, whose time must stay 0.
    if (!fireEvents(from, at, t >= 0)) return;
    timeInState_ = at;
    if (t < 0) return;
    // Back from state time to frame time. With mult 2, 0.1 left and an exit at 1.0 reached from
    // 0.9, the hop costs 0.05 and the next state gets the other 0.05.
    remaining -= (at - from) / mult;
    consumeTriggers(static_cast<std::size_t>(t));
    enter(transitionTo_[t]);
  }
}

// Fires the current state's events in the window and returns false once one of them has changed
// the state or hidden or destroyed the object. The end is normally left out because the next hop
// starts at that same time and would fire the event twice. It is included when a transition leaves
// the state there.
bool Animator::fireEvents(double from, double to, bool inclusiveEnd) {
  const AnimatorStateInfo& s = controller_->states[state_];
  const auto& order = eventOrder_[state_];
  if (order.empty()) return true;
  const std::uint64_t entry = entries_;
  auto inWindow = [&](double t) { return t >= from && (t < to || (inclusiveEnd && t == to)); };
  auto fire = [&](const AnimationEvent& e) {
    fireEvent(e);
    return entries_ == entry && !isDestroyed() && isActiveAndEnabled();
  };
  if (!loops(s.clip)) {
    for (int i : order)
      if (inWindow(s.clip.events[i].time) && !fire(s.clip.events[i])) return false;
    return true;
  }
  const double len = s.clip.length;
  // A window can span several loops. With a length of 1, from 0.8 to 2.1 covers loops 0 to 2, and
  // an event at 0.5 is tried at 0.5, 1.5 and 2.5, of which 1.5 fires.
  const double firstLoop = std::floor(from / len);
  const double lastLoop = std::floor(to / len);
  for (double k = firstLoop; k <= lastLoop; k += 1) {
    for (int i : order) {
      const double t = s.clip.events[i].time + k * len;
      if (inWindow(t) && !fire(s.clip.events[i])) return false;
    }
  }
  return true;
}

// Calls the operation on every live component of the object that has it, not just the first. A
// receiver that plays another state or hides the object does not keep the rest from being called;
// fireEvents looks at that afterwards.
void Animator::fireEvent(const AnimationEvent& e) {
  // Recorded before the calls, so the record names the state the event belongs to even if a
  // receiver changes it.
  AnimationSystem::of(world()).recordEvent(*this, e);
  bool received = false;
  // The object's own list, by index and no further than its length now: an
  // event fires several times a second per fighter, and a copy of the list
  // would be a heap allocation each time. Nothing leaves the list before cleanup.
  auto& list = WorldInternals::componentList(gameObject());
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i].get();
    if (c->isDestroyed() || !c->classInfo().findOperation(e.operation)) continue;
    received = true;
    c->call(e.operation, e.arg);
  }
  if (!received)
    world().contentError("animation event '" + e.operation + "' of state '" + std::string(currentState()) +
                         "' has no receiver on object '" + gameObject().name() + "'");
}

}  // namespace bf
