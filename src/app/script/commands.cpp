#include "app/script/commands.h"

#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "app/script/expectation.h"
#include "app/script/state_dump.h"
#include "content/game.h"
#include "host/services/simulated_services.h"
#include "host/sqlite_pref_store.h"
#include "host/system_calendar.h"
#include "platform/input.h"
#include "platform/world.h"

namespace bf::script {

namespace {

[[noreturn]] void fail(const Command& c, const std::string& message) { throw ScriptError(c.line, message); }

SimulatedServices& services(const Command& c, World& w) {
  auto* s = w.service<SimulatedServices>();
  if (!s) fail(c, "this world has no simulated services");
  return *s;
}

SqlitePrefStore& store(const Command& c, World& w) {
  auto* s = dynamic_cast<SqlitePrefStore*>(&w.prefs());
  if (!s) fail(c, "this world's preferences are not a store scripts can reach");
  return *s;
}

MediatedFormat formatOf(const std::string& w) {
  return w == "rewarded" ? MediatedFormat::Rewarded : MediatedFormat::Interstitial;
}

// NAME, or NAME#N for the N-th live object of a repeated name.
GameObject* findObject(World& w, const std::string& name) {
  if (GameObject* g = w.find(name)) return g;
  const auto hash = name.rfind('#');
  if (hash == std::string::npos || hash == 0) return nullptr;
  int n = 0;
  const std::string digits = name.substr(hash + 1);
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || p != digits.data() + digits.size() || n < 1) return nullptr;
  const std::string base = name.substr(0, hash);
  for (GameObject* g : w.objects())
    if (g->name() == base && --n == 0) return g;
  return nullptr;
}

Component& instanceOf(const Command& c, World& w) {
  const std::string& cls = c.words[0];
  auto list = w.componentsOfClass(cls);
  if (list.empty()) fail(c, "no live component of class '" + cls + "'");
  if (static_cast<std::size_t>(c.integer) > list.size())
    fail(c, "'" + cls + "#" + std::to_string(c.integer) + "': only " + std::to_string(list.size()) + " live");
  return *list[static_cast<std::size_t>(c.integer - 1)];
}

// A `set` value as written: "text" in quotes, true/false, a whole number, a
// number, [1,2,3], or else a bare word as text.
FieldValue writtenValue(const std::string& text, bool quoted) {
  if (quoted) return text;
  if (text == "true" || text == "false") return text == "true";
  int i = 0;
  if (auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
      ec == std::errc() && p == text.data() + text.size())
    return i;
  float f = 0;
  if (auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
      ec == std::errc() && p == text.data() + text.size() && std::isfinite(f))
    return f;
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
  return c.path + " " + std::string(compareOpText(c.op)) + " " + expectValueText(c.value);
}

void runUntil(const Command& c, Session& s) {
  const double start = s.world.time().realTime;
  for (;;) {
    const Json actual = stateValueAtPath(s.state, c.comparison.path);
    if (holds(actual, c.comparison.op, c.comparison.value)) return;
    if (s.world.time().realTime - start + 1e-9 >= *c.timeout) {
      std::ostringstream m;
      m << "until timed out after " << *c.timeout << " s: " << comparisonText(c.comparison) << " (was "
        << describeActual(actual) << ")";
      throw ExpectFailed(c.line, m.str());
    }
    s.world.runFrame();
    // A content error ends the run at once; the runner reports it.
    if (!s.world.contentErrors().empty()) return;
  }
}

struct ResolvedCall {
  Component* target;
  const OperationInfo* op;
  OpArg arg;
};

ResolvedCall resolveCall(const Command& c, World& w) {
  Component& target = instanceOf(c, w);
  const OperationInfo* op = target.classInfo().findOperation(c.words[1]);
  if (!op) fail(c, "class '" + c.words[0] + "' has no operation '" + c.words[1] + "'");
  OpArg arg;
  if (c.args.size() > 1) fail(c, "'" + c.words[1] + "' takes at most one argument");
  if (op->arg == ArgKind::None && !c.args.empty()) fail(c, "'" + c.words[1] + "' takes no argument");
  if (op->arg != ArgKind::None && c.args.empty()) fail(c, "'" + c.words[1] + "' needs an argument");
  if (op->arg == ArgKind::Int) {
    const double* d = std::get_if<double>(&c.args[0]);
    if (!d || std::floor(*d) != *d || std::abs(*d) > 2147483647.0)
      fail(c, "'" + c.words[1] + "' needs a whole number");
    arg = static_cast<int>(*d);
  } else if (op->arg == ArgKind::Text) {
    const std::string* t = std::get_if<std::string>(&c.args[0]);
    if (!t) fail(c, "'" + c.words[1] + "' needs a text in double quotes");
    arg = *t;
  }
  return {&target, op, std::move(arg)};
}

struct ResolvedSet {
  Component* target;
  const FieldInfo* field;
  FieldValue value;
};

ResolvedSet resolveSet(const Command& c, World& w) {
  Component& target = instanceOf(c, w);
  const FieldInfo* f = target.classInfo().findField(c.words[1]);
  if (!f) fail(c, "class '" + c.words[0] + "' has no field '" + c.words[1] + "'");
  FieldValue converted;
  if (!convertFieldValue(f->kind, writtenValue(c.words[2], c.flag), converted))
    fail(c, "'" + c.words[2] + "' is not a value for the " + std::string(fieldKindName(f->kind)) + " field '" +
                c.words[1] + "'");
  return {&target, f, std::move(converted)};
}

GameObject& resolveTap(const Command& c, World& w) {
  GameObject* g = findObject(w, c.words[0]);
  if (!g) fail(c, "no object named '" + c.words[0] + "'");
  if (auto why = Input::whyNotTappable(*g)) fail(c, "cannot tap: " + *why);
  return *g;
}

Key resolveKey(const Command& c) {
  auto k = keyFromName(c.words[0]);
  if (!k) fail(c, "unknown key '" + c.words[0] + "' (Delete, Insert, Escape, Space, Return, ...)");
  return *k;
}

// What can be checked when an effect is queued is checked then, so a fault is
// reported at its line even when no frame follows.
void validate(const Command& c, Session& s) {
  switch (c.kind) {
    case CommandKind::Tap: resolveTap(c, s.world); return;
    case CommandKind::Call: resolveCall(c, s.world); return;
    case CommandKind::Set: resolveSet(c, s.world); return;
    case CommandKind::Key: resolveKey(c); return;
    default: return;
  }
}

bool isEffect(CommandKind k) {
  switch (k) {
    case CommandKind::Seed:
    case CommandKind::Start:
    case CommandKind::Wait:
    case CommandKind::Frames:
    case CommandKind::Until:
    case CommandKind::Expect:
    case CommandKind::Dump: return false;
    default: return true;
  }
}

bool isInput(CommandKind k) {
  return k == CommandKind::Tap || k == CommandKind::Stick || k == CommandKind::Release || k == CommandKind::Key ||
         k == CommandKind::App;
}

void apply(const Command& c, Session& s);

}  // namespace

void execute(const Command& c, Session& s) {
  if (s.started && isEffect(c.kind)) {
    validate(c, s);
    s.pending.push_back(&c);
    return;
  }
  apply(c, s);
  if (c.kind == CommandKind::Start) s.started = true;
}

void applyPending(Session& s) {
  auto pending = std::move(s.pending);
  s.pending.clear();
  for (const Command* c : pending) {
    apply(*c, s);
    // Input reaches the game now, before the next command, as written.
    if (isInput(c->kind)) Input::of(s.world).applyNow();
    // A content error a deferred command runs into belongs to its own line.
    const auto& errors = s.world.contentErrors();
    if (errors.size() > s.reportedContentErrors) {
      std::string message = "content error: " + errors[s.reportedContentErrors];
      s.reportedContentErrors = errors.size();
      throw ScriptError(c->line, message);
    }
  }
}

namespace {

void apply(const Command& c, Session& s) {
  World& w = s.world;
  switch (c.kind) {
    case CommandKind::Seed:
      return;  // the world was made with it
    case CommandKind::Clock: {
      World* world = &w;
      w.setCalendar(std::make_unique<ManualCalendar>(*c.clock, TimeSpan{}, [world] { return world->time().realTime; }));
      return;
    }
    case CommandKind::PrefInt: store(c, w).setInt(c.words[0], static_cast<int>(c.integer)); return;
    case CommandKind::PrefFloat: store(c, w).setFloat(c.words[0], static_cast<float>(c.number)); return;
    case CommandKind::PrefString: store(c, w).setString(c.words[0], c.words[1]); return;
    case CommandKind::PrefDelete: store(c, w).deleteKey(c.words[0]); return;
    case CommandKind::PrefDeleteAll: store(c, w).deleteAll(); return;
    case CommandKind::AdsFill: services(c, w).ads.setFill(formatOf(c.words[0]), c.flag); return;
    case CommandKind::AdsOutcome:
      services(c, w).ads.setRewardedOutcome(c.words[0] == "watch"   ? RewardedOutcome::Watch
                                             : c.words[0] == "close" ? RewardedOutcome::Close
                                                                     : RewardedOutcome::Fail);
      return;
    case CommandKind::AdsRewardOrder:
      services(c, w).ads.setRewardOrder(c.words[0] == "before" ? RewardOrder::BeforeHidden : RewardOrder::AfterHidden);
      return;
    case CommandKind::AdsLoadFail:
      services(c, w).ads.failNextLoads(formatOf(c.words[0]), static_cast<int>(c.integer));
      return;
    case CommandKind::AdsDuration:
      services(c, w).ads.setAdDuration(c.number);
      services(c, w).appOpen.setAdDuration(c.number);
      return;
    case CommandKind::AdsAppOpenFail:
      services(c, w).appOpen.setFailingTiers(std::set<int>(c.tiers.begin(), c.tiers.end()));
      return;
    case CommandKind::Remote: services(c, w).remote.setServerValue(c.words[0], c.words[1]); return;
    case CommandKind::RemoteActive: services(c, w).remote.setActiveValue(c.words[0], c.words[1]); return;
    case CommandKind::RemoteFetch: {
      const std::string& o = c.words[0];
      services(c, w).remote.setFetchOutcome(o == "ok"         ? FetchOutcome::Ok
                                            : o == "fail"     ? FetchOutcome::Fail
                                            : o == "throttle" ? FetchOutcome::Throttle
                                            : o == "cancel"   ? FetchOutcome::Cancel
                                                              : FetchOutcome::Unavailable);
      return;
    }
    case CommandKind::Start:
      s.state.markStart();
      launchGame(w, c.words[0]);
      return;
    case CommandKind::Wait: w.runFor(c.number); return;
    case CommandKind::Frames: w.runFrames(static_cast<int>(c.integer)); return;
    case CommandKind::Until: runUntil(c, s); return;
    case CommandKind::Tap: {
      GameObject& g = resolveTap(c, w);
      if (auto why = Input::of(w).tap(g)) fail(c, "cannot tap: " + *why);
      return;
    }
    case CommandKind::Call: {
      ResolvedCall r = resolveCall(c, w);
      r.target->call(r.op->name, r.arg);
      return;
    }
    case CommandKind::Set: {
      ResolvedSet r = resolveSet(c, w);
      r.field->set(*r.target, r.value);
      return;
    }
    case CommandKind::Stick:
      Input::of(w).holdStick(static_cast<float>(c.number), static_cast<float>(c.number2));
      return;
    case CommandKind::Release: Input::of(w).releaseStick(); return;
    case CommandKind::Key: {
      const Key k = resolveKey(c);
      // Down and up in the same input step: the frame sees it go down, and the
      // next `key` of the same name goes down again.
      Input::of(w).keyPress(k);
      Input::of(w).keyRelease(k);
      return;
    }
    case CommandKind::TimeScale: w.setTimeScale(c.number); return;
    case CommandKind::App: Input::of(w).setAppPaused(c.flag); return;
    case CommandKind::Expect: {
      const Json actual = stateValueAtPath(s.state, c.comparison.path);
      if (!holds(actual, c.comparison.op, c.comparison.value))
        throw ExpectFailed(c.line, "expect failed: " + comparisonText(c.comparison) + " (was " + describeActual(actual) + ")");
      return;
    }
    case CommandKind::Dump: s.out << jsonText(s.state.build()) << "\n"; return;
  }
}

}  // namespace

}  // namespace bf::script
