/*
 * Carries out script commands on a world. execute() applies a command at once before the game has
 * started, or if it drives frames or observes; any other is validated and its address queued in
 * the session. applyPending() empties that queue inside the world's input step, in the order
 * written. Both ways end in the overloads of Apply, one for each kind of command. The resolve
 * functions turn names into objects and serve Validate and Apply alike, so a queued command is
 * looked up twice: when it is read, to report faults early, and when it acts, because the world
 * may have changed since.
 */
#include "app/script/commands.h"

#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "app/script/expectation.h"
#include "app/script/state_dump.h"
#include "content/game.h"
#include "host/physics/scripted_contact.h"
#include "host/scene_load_delay.h"
#include "host/services/simulated_services.h"
#include "host/sqlite_pref_store.h"
#include "host/system_calendar.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/log.h"
#include "platform/world.h"

namespace bf::script {

namespace {

// Marked noreturn, so callers can test a pointer, call this and use the pointer afterwards without
// another branch.
[[noreturn]] void fail(const Command& c, const std::string& message) { throw ScriptError(c.line, message); }

std::string named(const std::string& name) { return clippedQuote(name, '\''); }

// Throws at the command's line instead of returning null, so the service commands can chain on the
// result.
SimulatedServices& services(const Command& c, World& w) {
  auto* s = w.service<SimulatedServices>();
  if (!s) fail(c, "this world has no simulated services");
  return *s;
}

// The world may hold another kind of preference store; the cast tells, and the command then fails
// with its line number.
SqlitePrefStore& store(const Command& c, World& w) {
  auto* s = dynamic_cast<SqlitePrefStore*>(&w.prefs());
  if (!s) fail(c, "this world's preferences are not a store scripts can reach");
  return *s;
}

MediatedFormat formatOf(AdFormat f) {
  return f == AdFormat::Rewarded ? MediatedFormat::Rewarded : MediatedFormat::Interstitial;
}

// NAME, or NAME#N for the N-th live object of a repeated name.
GameObject* findObject(World& w, const std::string& name) {
  // The full name is tried first, so an object really called "Crate#2" wins over the second
  // "Crate".
  if (GameObject* g = w.find(name)) return g;
  // The last # splits the name, so "A#1#2" means the second object named "A#1". A # in first place
  // leaves no name and finds nothing.
  const auto hash = name.rfind('#');
  if (hash == std::string::npos || hash == 0) return nullptr;
  int n = 0;
  const std::string digits = name.substr(hash + 1);
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole tail must be a number from 1 up: "Crate#", "Crate#0" and "Crate#2x" find nothing.
  if (ec != std::errc() || p != digits.data() + digits.size() || n < 1) return nullptr;
  const std::string base = name.substr(0, hash);
  // n is counted down on matching names alone, because && skips the decrement for others. For
  // "Crate#2" the first Crate takes n to 1 and the second to 0, which returns it. With too few
  // matches the loop runs out and the result is null.
  for (GameObject* g : w.objects())
    if (g->name() == base && --n == 0) return g;
  return nullptr;
}

GameObject& objectNamed(const Command& c, World& w, const std::string& name) {
  GameObject* g = findObject(w, name);
  if (!g) fail(c, "no object named " + named(name));
  return *g;
}

// Instances are numbered from 1 and the list from 0, so #1 is list[0]. The upper end is checked
// here; that the number is at least 1 is a precondition.
Component& instanceOf(const Command& c, World& w, const Member& m) {
  auto list = w.componentsOfClass(m.className);
  if (list.empty()) fail(c, "no live component of class " + named(m.className));
  if (static_cast<std::size_t>(m.instance) > list.size())
    fail(c, "'" + clipped(m.className) + "#" + std::to_string(m.instance) + "': only " + std::to_string(list.size()) +
                " live");
  return *list[static_cast<std::size_t>(m.instance - 1)];
}

// A `set` value as written: "text" in quotes, true/false, a whole number, a
// number, [1,2,3], or else a bare word as text.
FieldValue writtenValue(const std::string& text, bool quoted) {
  // Quotes settle it first: a quoted "12" or "true" stays text. The tests below run from the
  // narrowest form to the widest, and their order decides the type.
  if (quoted) return text;
  if (text == "true" || text == "false") return text == "true";
  // Whole numbers come before floats, so 3 becomes an int. 3.5 stops at the point and 3000000000
  // does not fit an int; both go on to the float test.
  int i = 0;
  if (auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
      ec == std::errc() && p == text.data() + text.size())
    return i;
  float f = 0;
  // "inf" and "nan" parse as floats but are not finite, so they fall through and end as plain
  // text.
  if (auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
      ec == std::errc() && p == text.data() + text.size() && std::isfinite(f))
    return f;
  // "[]" gives an empty list, as getline finds no part. One bad part spoils the whole: "[1,x]"
  // stays text, and so does "[1, 2]", since from_chars does not skip the blank.
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    std::vector<int> list;
    std::stringstream ss(text.substr(1, text.size() - 2));
    std::string part;
    bool ok = true;
    while (std::getline(ss, part, ',')) {
      int v = 0;
      auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
      ok = ok && ec == std::errc() && p == part.data() + part.size();
      list.push_back(v);
    }
    if (ok) return list;
  }
  return text;
}

std::string comparisonText(const Comparison& c) {
  return clipped(c.path) + " " + std::string(compareOpText(c.op)) + " " + expectValueText(c.value);
}

// Tests the condition before running a frame, so one that already holds costs no game time, and a
// timeout of 0 still gets one look.
void runUntil(const Command& c, const cmd::Until& u, Session& s) {
  const double start = s.world.time().realTime;
  for (;;) {
    const Json actual = stateValueAtPath(s.state, u.comparison.path);
    if (holds(actual, u.comparison.op, u.comparison.value)) return;
    // The small margin absorbs rounding in the summed clock: with a timeout of 2, an elapsed
    // 1.9999999999 counts as reached instead of costing one more frame.
    if (s.world.time().realTime - start + 1e-9 >= u.timeout) {
      std::ostringstream m;
      m << "until timed out after " << u.timeout << " s: " << comparisonText(u.comparison) << " (was "
        << describeActual(actual) << ")";
      throw ExpectFailed(c.line, m.str());
    }
    // Commands queued before the `until` take effect inside this frame, through applyPending in
    // its input step.
    s.world.runFrame();
    // A content error ends the run at once; the runner reports it.
    if (!s.world.contentErrors().empty()) return;
  }
}

// ---- resolving names against the running world ----

struct ResolvedCall {
  // Borrowed pointers, good for immediate use. They are looked up afresh when a queued command
  // runs and are not kept in the queue.
  Component* target;
  const OperationInfo* op;
  std::vector<ArgValue> args;
};

// Shows an argument in error messages as the script would write it. to_chars gives the shortest
// digits that read back the same, so 0.1 prints as 0.1, and that form fits the buffer.
std::string writtenArg(const CallArg& a) {
  if (const double* d = std::get_if<double>(&a)) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *d);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
  }
  if (const bool* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
  if (const std::string* t = std::get_if<std::string>(&a)) return "\"" + clipped(*t) + "\"";
  return "@" + clipped(std::get<ObjectName>(a).name);
}

// Finds the component, then the operation by name, then converts the arguments one by one to the
// declared kinds. Nothing is called here, so Validate can use it without touching the game.
ResolvedCall resolveCall(const Command& c, const cmd::Call& call, World& w) {
  Component& target = instanceOf(c, w, call.target);
  const OperationInfo* op = target.classInfo().findOperation(call.target.name);
  if (!op) fail(c, "class " + named(call.target.className) + " has no operation " + named(call.target.name));
  // Built before the checks because the messages for a wrong count and a wrong kind both begin
  // with it.
  const std::string takes = clipped(call.target.className) + "." + op->name + " takes " + describeParams(*op);
  // The loop below indexes both lists with the same i, so the counts must agree first.
  if (call.args.size() != op->params.size())
    fail(c, takes + ", got " + std::to_string(call.args.size()) + (call.args.size() == 1 ? " argument" : " arguments"));
  std::vector<ArgValue> args;
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    const CallArg& a = call.args[i];
    const ParamInfo& p = op->params[i];
    // fail() throws, so the code after a call of wrong() runs just for arguments that passed. The
    // dereferences of `d` below rely on it.
    auto wrong = [&](const std::string& needs) {
      fail(c, takes + ": argument " + std::to_string(i + 1) + " needs " + needs + ", got " + writtenArg(a));
    };
    const double* d = std::get_if<double>(&a);
    switch (p.kind) {
      case ParamKind::Int:
        // The script has one number type, double. 2.5 differs from its floor and is refused; the
        // range test must precede the cast, because casting 2147483648.0 to an int is undefined.
        if (!d || std::floor(*d) != *d || *d < -2147483648.0 || *d > 2147483647.0)
          wrong("a whole number from -2147483648 to 2147483647");
        args.emplace_back(static_cast<int>(*d));
        break;
      case ParamKind::Float:
        // The limit lies just below the largest float, so a larger double is refused before it
        // could overflow in the cast.
        if (!d || std::abs(*d) > 3.4e38) wrong("a number from -3.4e38 to 3.4e38");
        args.emplace_back(static_cast<float>(*d));
        break;
      case ParamKind::Bool:
        if (!std::holds_alternative<bool>(a)) wrong("true or false");
        args.emplace_back(std::get<bool>(a));
        break;
      case ParamKind::Text:
        if (!std::holds_alternative<std::string>(a)) wrong("a text in double quotes");
        args.emplace_back(std::get<std::string>(a));
        break;
      case ParamKind::Object:
        // Here the argument just has to be written as @NAME. The declared type goes into the
        // message, and the name is looked up on the next line, which fails if there is no such
        // object.
        if (!std::holds_alternative<ObjectName>(a))
          wrong(p.type == "object" ? "@NAME" : "@NAME of an object with a " + p.type);
        args.emplace_back(ObjectRef(&objectNamed(c, w, std::get<ObjectName>(a).name)));
        break;
    }
  }
  // Runs last because it needs the complete list of converted arguments; a returned text is the
  // reason for refusal.
  if (auto why = checkArguments(call.target.className, *op, args)) fail(c, *why);
  return {&target, op, std::move(args)};
}

struct ResolvedSet {
  Component* target;
  const FieldInfo* field;
  FieldValue value;
};

// The value is first typed by its spelling alone and then converted to the field's kind, so the
// same written text can suit fields of different kinds. Like resolveCall it changes nothing in the
// game.
ResolvedSet resolveSet(const Command& c, const cmd::Set& set, World& w) {
  Component& target = instanceOf(c, w, set.target);
  const FieldInfo* f = target.classInfo().findField(set.target.name);
  if (!f) fail(c, "class " + named(set.target.className) + " has no field " + named(set.target.name));
  FieldValue converted;
  if (!convertFieldValue(f->kind, writtenValue(set.value, set.quoted), converted)) {
    // A range is added for the two number kinds, where a value can fail by its size and not just
    // its form.
    const char* range = f->kind == FieldKind::Int     ? " (a whole number from -2147483648 to 2147483647)"
                        : f->kind == FieldKind::Float ? " (a number from -3.4e38 to 3.4e38)"
                                                      : "";
    fail(c, named(set.value) + " is not a value for the " + std::string(fieldKindName(f->kind)) + " field " +
                named(set.target.name) + range);
  }
  return {&target, f, std::move(converted)};
}

// Asks whether the object can be tapped without tapping it, so the question can be put when the
// line is read and again when the tap is due.
GameObject& resolveTap(const Command& c, const cmd::Tap& t, World& w) {
  GameObject& g = objectNamed(c, w, t.object);
  if (auto why = Input::whyNotTappable(g)) fail(c, "cannot tap: " + *why);
  return g;
}

Key resolveKey(const Command& c, const cmd::Key& k) {
  auto key = keyFromName(k.name);
  if (!key) fail(c, "unknown key " + named(k.name) + " (Delete, Insert, Escape, Space, Return, ...)");
  return *key;
}

Collider& colliderOf(const Command& c, World& w, const std::string& name) {
  GameObject& g = objectNamed(c, w, name);
  auto* collider = g.getComponent<Collider>();
  if (!collider) fail(c, "cannot touch: " + named(name) + " has no collider");
  return *collider;
}

// Both colliders of a `touch`: a real overlap never pairs a collider with
// itself, nor two colliders of one body.
std::pair<Collider*, Collider*> resolveTouch(const Command& c, const cmd::Touch& t, World& w) {
  Collider& a = colliderOf(c, w, t.target);
  Collider& b = colliderOf(c, w, t.other);
  // Compares the colliders and not the names, so two spellings of one object, such as "Crate" and
  // "Crate#1", are caught too.
  if (&a == &b) fail(c, "cannot touch: " + named(t.target) + " and " + named(t.other) + " are one collider");
  // The null test matters: two colliders without a body both give null, which would compare equal,
  // yet they are a valid pair.
  if (a.attachedRigidBody() && a.attachedRigidBody() == b.attachedRigidBody())
    fail(c, "cannot touch: " + named(t.target) + " and " + named(t.other) + " are colliders of one body");
  return {&a, &b};
}

// ---- what each command does ----

// When a command acts once the game runs: at once (frames and observing),
// or in the next input step, in the order written; input also reaches the
// game there before the next command.
enum class Timing { Now, Effect, Input };

// A command type not listed here counts as Effect, so a new command that must act at once or feed
// input has to be added to one of the lists.
template <class T>
constexpr Timing timingOf() {
  if constexpr (std::is_same_v<T, cmd::Seed> || std::is_same_v<T, cmd::Start> || std::is_same_v<T, cmd::Wait> ||
                std::is_same_v<T, cmd::Frames> || std::is_same_v<T, cmd::Until> || std::is_same_v<T, cmd::Expect> ||
                std::is_same_v<T, cmd::Dump>)
    return Timing::Now;
  else if constexpr (std::is_same_v<T, cmd::Tap> || std::is_same_v<T, cmd::Stick> ||
                     std::is_same_v<T, cmd::StickRest> || std::is_same_v<T, cmd::Release> ||
                     std::is_same_v<T, cmd::Pointer> || std::is_same_v<T, cmd::Key> || std::is_same_v<T, cmd::App>)
    return Timing::Input;
  else
    return Timing::Effect;
}

// Picks the template above by the type the command's variant holds at run time.
Timing timingOf(const Command& c) {
  return std::visit([](const auto& b) { return timingOf<std::decay_t<decltype(b)>>(); }, c.body);
}

// Carries out a command; `c` is the line, for messages.
struct Apply {
  // References only, built for a single visit. `w` is initialised from `s` and so must stay
  // declared after it.
  const Command& c;
  Session& s;
  World& w = s.world;

  void operator()(const cmd::Seed&) const {}  // the world was made with it
  void operator()(const cmd::Clock& k) const {
    // The callback outlives this Apply, so it captures the world's address by value; capturing
    // `this` would leave it dangling.
    World* world = &w;
    w.setCalendar(std::make_unique<ManualCalendar>(k.local, k.offset, [world] { return world->time().realTime; }));
  }
  void operator()(const cmd::Zone& z) const {
    // The cast succeeds once a `clock` line has installed a ManualCalendar; with another calendar
    // there is no offset to set.
    auto* calendar = dynamic_cast<ManualCalendar*>(&w.calendar());
    if (!calendar) fail(c, "'zone' needs the device clock a 'clock' line sets");
    calendar->setUtcOffset(z.offset);
  }
  void operator()(const cmd::SceneLoadDelay& d) const { setSceneLoadDelay(w, d.seconds); }
  void operator()(const cmd::PrefInt& p) const { store(c, w).setInt(p.key, p.value); }
  void operator()(const cmd::PrefFloat& p) const { store(c, w).setFloat(p.key, p.value); }
  void operator()(const cmd::PrefString& p) const { store(c, w).setString(p.key, p.value); }
  void operator()(const cmd::PrefDelete& p) const { store(c, w).deleteKey(p.key); }
  void operator()(const cmd::PrefDeleteAll&) const { store(c, w).deleteAll(); }
  void operator()(const cmd::AdsFill& a) const { services(c, w).ads.setFill(formatOf(a.format), a.ready); }
  void operator()(const cmd::AdsOutcome& a) const {
    services(c, w).ads.setRewardedOutcome(a.outcome == AdOutcome::Watch   ? RewardedOutcome::Watch
                                          : a.outcome == AdOutcome::Close ? RewardedOutcome::Close
                                                                          : RewardedOutcome::Fail);
  }
  void operator()(const cmd::AdsRewardOrder& a) const {
    services(c, w).ads.setRewardOrder(a.before ? RewardOrder::BeforeHidden : RewardOrder::AfterHidden);
  }
  void operator()(const cmd::AdsLoadFail& a) const { services(c, w).ads.failNextLoads(formatOf(a.format), a.count); }
  // Two separate services run ads, so the duration is given to both.
  void operator()(const cmd::AdsDuration& a) const {
    services(c, w).ads.setAdDuration(a.seconds);
    services(c, w).appOpen.setAdDuration(a.seconds);
  }
  void operator()(const cmd::AdsAppOpenFail& a) const {
    // The set drops repeats: tiers 1, 1, 2 become 1 and 2.
    services(c, w).appOpen.setFailingTiers(std::set<int>(a.tiers.begin(), a.tiers.end()));
  }
  void operator()(const cmd::Remote& r) const { services(c, w).remote.setServerValue(r.key, r.value); }
  void operator()(const cmd::RemoteActive& r) const { services(c, w).remote.setActiveValue(r.key, r.value); }
  void operator()(const cmd::RemoteFetch& r) const {
    services(c, w).remote.setFetchOutcome(r.outcome == RemoteOutcome::Ok         ? FetchOutcome::Ok
                                          : r.outcome == RemoteOutcome::Fail     ? FetchOutcome::Fail
                                          : r.outcome == RemoteOutcome::Throttle ? FetchOutcome::Throttle
                                          : r.outcome == RemoteOutcome::Cancel   ? FetchOutcome::Cancel
                                                                                 : FetchOutcome::Unavailable);
  }
  // The order counts: markStart opens the log, the launch lines are logged after it so that the
  // state shows them, and the scene is launched last.
  void operator()(const cmd::Start& st) const {
    s.state.markStart();
    // What the world reported while it was made (a damaged store moved aside)
    // goes into the log the state shows from here on.
    for (const std::string& line : s.launchLog) w.log().warn(line);
    launchGame(w, st.scene);
  }
  void operator()(const cmd::Wait& x) const { w.runFor(x.seconds); }
  void operator()(const cmd::Frames& f) const { w.runFrames(f.count); }
  void operator()(const cmd::Until& u) const { runUntil(c, u, s); }
  void operator()(const cmd::Tap& t) const {
    // Resolved again, because earlier commands in the same step may have removed the object or
    // made it untappable. tap() can still refuse, and that too is reported at this line.
    GameObject& g = resolveTap(c, t, w);
    if (auto why = Input::of(w).tap(g)) fail(c, "cannot tap: " + *why);
  }
  void operator()(const cmd::Call& call) const {
    // Looked up anew, since the component found at validation may be gone by now.
    ResolvedCall r = resolveCall(c, call, w);
    r.op->callWith(*r.target, r.args);
  }
  void operator()(const cmd::Touch& t) const {
    auto [a, b] = resolveTouch(c, t, w);
    addScriptedContact(w, *a, *b);
  }
  void operator()(const cmd::Show& sh) const { objectNamed(c, w, sh.object).setActive(sh.active); }
  void operator()(const cmd::Set& set) const {
    ResolvedSet r = resolveSet(c, set, w);
    r.field->set(*r.target, r.value);
  }
  void operator()(const cmd::Stick& st) const { Input::of(w).holdStick(st.x, st.y); }
  void operator()(const cmd::StickRest&) const { Input::of(w).restStick(); }
  void operator()(const cmd::Release&) const { Input::of(w).releaseStick(); }
  void operator()(const cmd::Pointer& p) const {
    Input& in = Input::of(w);
    switch (p.phase) {
      case cmd::Pointer::Phase::Down: in.pointerDown({p.x, p.y}); break;
      case cmd::Pointer::Phase::Move: in.pointerMove({p.x, p.y}); break;
      case cmd::Pointer::Phase::Up: in.pointerUp({p.x, p.y}); break;
    }
  }
  void operator()(const cmd::Key& k) const {
    const Key key = resolveKey(c, k);
    // Down and up in the same input step: the frame sees it go down, and the
    // next `key` of the same name goes down again.
    Input::of(w).keyPress(key);
    Input::of(w).keyRelease(key);
  }
  void operator()(const cmd::TimeScale& t) const { w.setTimeScale(t.scale); }
  void operator()(const cmd::App& a) const { Input::of(w).setAppPaused(a.pause); }
  void operator()(const cmd::Expect& e) const {
    // Acts at once, so after `start` a `set` followed directly by `expect` still sees the old
    // value; a frame has to run between them.
    const Json actual = stateValueAtPath(s.state, e.comparison.path);
    if (!holds(actual, e.comparison.op, e.comparison.value))
      throw ExpectFailed(c.line,
                         "expect failed: " + comparisonText(e.comparison) + " (was " + describeActual(actual) + ")");
  }
  void operator()(const cmd::Dump&) const { s.out << jsonText(s.state.build()) << "\n"; }
};

// What can be checked when an effect is queued is checked then, so a fault is
// reported at its line even when no frame follows.
struct Validate {
  // Runs the same lookups as Apply and drops the results. Its caller uses it for commands about to
  // be queued, after `start`.
  const Command& c;
  World& w;
  void operator()(const cmd::Tap& t) const { resolveTap(c, t, w); }
  void operator()(const cmd::Call& call) const { resolveCall(c, call, w); }
  void operator()(const cmd::Set& set) const { resolveSet(c, set, w); }
  void operator()(const cmd::Key& k) const { resolveKey(c, k); }
  void operator()(const cmd::Touch& t) const { resolveTouch(c, t, w); }
  void operator()(const cmd::Show& sh) const { objectNamed(c, w, sh.object); }
  // The catch-all for commands without an early check. Their faults, such as a preference store
  // that cannot be reached, come up when they are applied, still with their own line.
  void operator()(const auto&) const {}
};

}  // namespace

// The queue stores the command's address and not a copy, so the caller must keep the command alive
// and in place until applyPending has run.
void execute(const Command& c, Session& s) {
  if (s.started && timingOf(c) != Timing::Now) {
    std::visit(Validate{c, s.world}, c.body);
    s.pending.push_back(&c);
    return;
  }
  std::visit(Apply{c, s}, c.body);
  // Set after Apply has returned, so a `start` that throws leaves the session unstarted.
  if (c.as<cmd::Start>()) s.started = true;
}

void applyPending(Session& s) {
  // The queue is taken over and emptied before the first command runs. If one throws, the rest are
  // dropped and do not run again in the next frame.
  auto pending = std::move(s.pending);
  s.pending.clear();
  for (const Command* c : pending) {
    std::visit(Apply{*c, s}, c->body);
    // Input reaches the game now, before the next command, as written.
    if (timingOf(*c) == Timing::Input) Input::of(s.world).applyNow();
    // A content error a deferred command runs into belongs to its own line.
    const auto& errors = s.world.contentErrors();
    // reportedContentErrors is the count already known. With 2 known and 3 present, errors[2] is
    // the new one and is blamed on the command just run.
    if (errors.size() > s.reportedContentErrors) {
      std::string message = "content error: " + errors[s.reportedContentErrors];
      // Raised before the throw so the same error is not reported twice. If several errors came at
      // once, the message names the first and the count covers them all.
      s.reportedContentErrors = errors.size();
      throw ScriptError(c->line, message);
    }
  }
}

}  // namespace bf::script
