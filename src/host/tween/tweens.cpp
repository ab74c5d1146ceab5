// The world's tweens.
//
// Every tween and sequence is a node in a map by id, so they advance in creation
// order and a handle is just an id. Steps of a sequence are nodes too, played by
// their sequence rather than on their own. Nothing is erased while a pass runs
// (completion callbacks may make or kill tweens): ended nodes are marked dead and
// swept after it. A node made in this frame waits for the next, as a routine's
// first wait does, so a tween of d seconds takes exactly d of frame time.
#include "platform/tween.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "platform/game_object.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace bf {

namespace {
// Frames of 1/60 s never sum to a round second exactly: a step within this of
// its end has reached it.
constexpr double kSlack = 1e-9;
}  // namespace

struct TweenNode {
  enum class Kind { AnchorX, Size, LocalY, Value, Call, Sequence };
  struct Step {
    TweenId id;
    double start;
  };

  Kind kind = Kind::Value;
  Ref<RectTransform> rect;
  ObjectRef object;  // LocalY's target
  ObjectRef link;
  bool linked = false;
  bool hasTarget = false;
  Vec2 from{0, 0};
  Vec2 to{0, 0};
  bool begun = false;
  bool done = false;
  bool dead = false;
  double duration = 0;
  double elapsed = 0;  // negative while a delay runs
  Ease ease = Ease::OutQuad;
  TweenClock clock = TweenClock::Game;
  std::uint64_t madeInFrame = 0;
  TweenId parent = 0;  // the sequence that plays it
  std::function<void(float)> apply;
  std::function<void()> call;
  std::function<void()> onComplete;
  std::vector<Step> steps;  // a sequence's
  double cursor = 0;        // a sequence's end so far
  double lastStart = 0;     // where a join goes
};

struct Tweens::Impl {
  explicit Impl(World& w) : world(w) {}
  World& world;
  TweenId nextId = 1;
  std::map<TweenId, TweenNode> nodes;
  std::uint64_t realAdvancedInFrame = 0;

  TweenNode* find(TweenId id) {
    auto it = nodes.find(id);
    return it == nodes.end() || it->second.dead ? nullptr : &it->second;
  }

  TweenId add(TweenNode n) {
    n.madeInFrame = world.time().frameCount;
    const TweenId id = nextId++;
    nodes.emplace(id, std::move(n));
    return id;
  }

  // A tween on its own starts from the value its target has now; a sequence's
  // step starts again when the sequence reaches it.
  TweenId start(TweenNode n) {
    const TweenId id = add(std::move(n));
    begin(nodes.at(id));
    return id;
  }

  bool alive(const TweenNode& n) {
    if (n.linked && !n.link.get()) return false;
    if (n.hasTarget && !n.rect.get() && !n.object.get()) return false;
    for (const auto& s : n.steps)
      if (TweenNode* c = find(s.id); c && !alive(*c)) return false;
    return true;
  }

  void begin(TweenNode& n) {
    n.begun = true;
    switch (n.kind) {
      case TweenNode::Kind::AnchorX: n.from.x = n.rect->anchoredPosition().x; break;
      case TweenNode::Kind::Size: n.from = n.rect->sizeDelta; break;
      case TweenNode::Kind::LocalY: n.from.y = n.object->transform().localPosition().y; break;
      default: break;
    }
  }

  void put(TweenNode& n, float p) {
    const float e = applyEase(n.ease, p);
    switch (n.kind) {
      case TweenNode::Kind::AnchorX: {
        Vec2 a = n.rect->anchoredPosition();
        a.x = n.from.x + (n.to.x - n.from.x) * e;
        n.rect->setAnchoredPosition(a);
        break;
      }
      case TweenNode::Kind::Size: n.rect->sizeDelta = n.from + (n.to - n.from) * e; break;
      case TweenNode::Kind::LocalY: {
        Transform& t = n.object->transform();
        Vec3 lp = t.localPosition();
        lp.y = n.from.y + (n.to.y - n.from.y) * e;
        t.setLocalPosition(lp);
        break;
      }
      case TweenNode::Kind::Value:
        if (n.apply) n.apply(n.from.x + (n.to.x - n.from.x) * e);
        break;
      case TweenNode::Kind::Call:
        if (p >= 1 && n.call) n.call();
        break;
      case TweenNode::Kind::Sequence: break;
    }
  }

  // Plays a node at time t of its own; true once it has reached its end.
  // Callbacks run in here; `id` is looked up again after each, since they may
  // make new nodes (the map keeps its elements where they are) or kill this one.
  bool play(TweenId id, double t) {
    TweenNode* n = find(id);
    if (!n) return true;
    if (t + kSlack < 0) return false;
    if (!n->begun) begin(*n);
    if (n->kind == TweenNode::Kind::Sequence) {
      const std::vector<TweenNode::Step> steps = n->steps;
      for (const auto& s : steps) {
        TweenNode* c = find(s.id);
        if (!c || c->done || t + kSlack < s.start) continue;
        if (play(s.id, std::max(0.0, std::min(t - s.start, c->duration)))) finishStep(s.id);
        if (!find(id)) return true;  // killed by a step's callback
      }
      n = find(id);
      return !n || t + kSlack >= n->duration;
    }
    const bool atEnd = t + kSlack >= n->duration;
    const float p = atEnd ? 1.0f : static_cast<float>(t / n->duration);
    if (n->kind == TweenNode::Kind::Call && !atEnd) return false;
    put(*n, p);
    return atEnd || !find(id);
  }

  void finishStep(TweenId id) {
    TweenNode* n = find(id);
    if (!n || n->done) return;
    n->done = true;
    if (auto fn = n->onComplete) fn();
  }

  void finish(TweenId id) {
    TweenNode* n = find(id);
    if (!n) return;
    n->done = true;
    auto fn = std::move(n->onComplete);
    kill(id);
    if (fn) fn();
  }

  // Ends a node and its steps without a callback.
  void kill(TweenId id) {
    TweenNode* n = find(id);
    if (!n) return;
    n->dead = true;
    for (const auto& s : n->steps) kill(s.id);
  }

  void advance(bool gameClock, bool realClock) {
    const Time& time = world.time();
    // A frame that goes to the background after the tween step must not run
    // real-time tweens twice.
    if (realAdvancedInFrame == time.frameCount) realClock = false;
    if (realClock) realAdvancedInFrame = time.frameCount;
    std::vector<TweenId> ids;
    ids.reserve(nodes.size());
    for (auto& [id, n] : nodes)
      if (!n.dead && n.parent == 0 && n.madeInFrame != time.frameCount) ids.push_back(id);
    for (TweenId id : ids) {
      TweenNode* n = find(id);
      if (!n) continue;
      const bool game = n->clock == TweenClock::Game;
      if (game ? !gameClock : !realClock) continue;
      if (!alive(*n)) {
        kill(id);
        continue;
      }
      n->elapsed += game ? time.deltaTime : time.unscaledDeltaTime;
      if (play(id, n->elapsed)) finish(id);
    }
    std::erase_if(nodes, [](const auto& kv) { return kv.second.dead; });
  }

  void complete(TweenId id) {
    TweenNode* n = find(id);
    if (!n) return;
    if (!alive(*n)) {
      kill(id);
      return;
    }
    n->elapsed = std::max(n->elapsed, n->duration);
    play(id, n->duration);
    finish(id);
  }
};

// ---- Tween and Sequence handles ----

namespace {
TweenNode* nodeOf(Tweens* owner, TweenId id) { return owner ? owner->impl().find(id) : nullptr; }
}  // namespace

Tween& Tween::setEase(Ease e) {
  if (TweenNode* n = nodeOf(owner_, id_)) n->ease = e;
  return *this;
}

Tween& Tween::setClock(TweenClock c) {
  if (TweenNode* n = nodeOf(owner_, id_)) n->clock = c;
  return *this;
}

Tween& Tween::setDelay(double seconds) {
  if (TweenNode* n = nodeOf(owner_, id_); n && !n->begun) n->elapsed = -std::max(0.0, seconds);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  if (TweenNode* n = nodeOf(owner_, id_)) n->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::linkTo(GameObject& object) {
  if (TweenNode* n = nodeOf(owner_, id_)) {
    n->link = &object;
    n->linked = true;
  }
  return *this;
}

bool Tween::active() const { return nodeOf(owner_, id_) != nullptr; }

void Tween::kill(bool complete) {
  if (!owner_) return;
  TweenNode* n = nodeOf(owner_, id_);
  if (!n) return;
  assert(n->parent == 0 && "a sequence's step ends with its sequence");
  if (complete) owner_->impl().complete(id_);
  else owner_->impl().kill(id_);
}

namespace {

void place(Tweens* owner, TweenId seq, TweenId step, bool join) {
  TweenNode* s = nodeOf(owner, seq);
  TweenNode* c = nodeOf(owner, step);
  assert(s && c && s->kind == TweenNode::Kind::Sequence && c->parent == 0 && step != seq);
  if (!s || !c) return;
  c->parent = seq;
  c->begun = false;
  // A step's own delay becomes time before it in the sequence.
  const double delay = c->elapsed < 0 ? -c->elapsed : 0;
  c->elapsed = 0;
  const double start = (join ? s->lastStart : s->cursor) + delay;
  s->steps.push_back({step, start});
  s->lastStart = start;
  s->cursor = std::max(s->cursor, start + c->duration);
  s->duration = s->cursor;
}

}  // namespace

Sequence& Sequence::append(const Tween& t) {
  place(owner_, id_, t.id(), false);
  return *this;
}

Sequence& Sequence::join(const Tween& t) {
  place(owner_, id_, t.id(), true);
  return *this;
}

Sequence& Sequence::appendInterval(double seconds) {
  if (TweenNode* s = nodeOf(owner_, id_)) {
    s->cursor += std::max(0.0, seconds);
    s->duration = s->cursor;
  }
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
  if (!owner_) return *this;
  TweenNode c;
  c.kind = TweenNode::Kind::Call;
  c.call = std::move(fn);
  const TweenId step = owner_->impl().add(std::move(c));
  place(owner_, id_, step, false);
  return *this;
}

// ---- Tweens ----

Tweens& Tweens::of(World& world) {
  if (Tweens* t = world.service<Tweens>()) return *t;
  auto owned = std::make_unique<Tweens>(world);
  Tweens& t = *owned;
  world.setService(std::move(owned));
  world.addFrameHook(FrameStep::Tweens, [&t] { t.impl().advance(true, true); });
  return t;
}

Tweens::Tweens(World& world) : impl_(std::make_unique<Impl>(world)) {}
Tweens::~Tweens() = default;

namespace {

TweenNode leaf(TweenNode::Kind kind, double seconds, Ease ease) {
  TweenNode n;
  n.kind = kind;
  n.duration = std::max(0.0, seconds);
  n.ease = ease;
  n.hasTarget = kind == TweenNode::Kind::AnchorX || kind == TweenNode::Kind::Size || kind == TweenNode::Kind::LocalY;
  return n;
}

}  // namespace

Tween Tweens::anchorX(RectTransform& rect, float to, double seconds) {
  TweenNode n = leaf(TweenNode::Kind::AnchorX, seconds, defaultEase);
  n.rect = &rect;
  n.to.x = to;
  return {*this, impl_->start(std::move(n))};
}

Tween Tweens::size(RectTransform& rect, Vec2 to, double seconds) {
  TweenNode n = leaf(TweenNode::Kind::Size, seconds, defaultEase);
  n.rect = &rect;
  n.to = to;
  return {*this, impl_->start(std::move(n))};
}

Tween Tweens::localY(GameObject& object, float to, double seconds) {
  TweenNode n = leaf(TweenNode::Kind::LocalY, seconds, defaultEase);
  n.object = &object;
  n.to.y = to;
  return {*this, impl_->start(std::move(n))};
}

Tween Tweens::value(float from, float to, double seconds, std::function<void(float)> apply) {
  TweenNode n = leaf(TweenNode::Kind::Value, seconds, defaultEase);
  n.from.x = from;
  n.to.x = to;
  n.apply = std::move(apply);
  return {*this, impl_->add(std::move(n))};
}

Tween Tweens::delayedCall(double seconds, std::function<void()> fn) {
  TweenNode n = leaf(TweenNode::Kind::Call, seconds, Ease::Linear);
  n.call = std::move(fn);
  n.clock = TweenClock::Real;
  return {*this, impl_->add(std::move(n))};
}

Sequence Tweens::sequence() {
  TweenNode n;
  n.kind = TweenNode::Kind::Sequence;
  return {*this, impl_->add(std::move(n))};
}

int Tweens::killTweensOf(const GameObject& object, bool complete) {
  std::vector<TweenId> hits;
  auto moves = [&](const TweenNode& n) {
    if (n.linked && n.link.get() == &object) return true;
    if (RectTransform* r = n.rect.get(); r && &r->gameObject() == &object) return true;
    return n.object.get() == &object;
  };
  for (auto& [id, n] : impl_->nodes) {
    if (n.dead || n.parent != 0) continue;
    bool hit = moves(n);
    for (const auto& s : n.steps)
      if (TweenNode* c = impl_->find(s.id); c && moves(*c)) hit = true;
    if (hit) hits.push_back(id);
  }
  for (TweenId id : hits) {
    if (complete) impl_->complete(id);
    else impl_->kill(id);
  }
  return static_cast<int>(hits.size());
}

int Tweens::playingCount() const {
  int n = 0;
  for (const auto& [id, node] : impl_->nodes)
    if (!node.dead && node.parent == 0) ++n;
  return n;
}

}  // namespace bf
