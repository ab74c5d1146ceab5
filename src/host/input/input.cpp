// The world's input, applied once a frame in the input step.
//
// Events queue up between frames and are applied in the order fed, so a script's
// "tap A" then "stick 0 1" reach the game exactly as written. The primary
// pointer has one owner from the moment it goes down until it comes up: the
// button it landed on, the joystick, or nobody (it landed on a button that takes
// no presses). Only the joystick's lift counts as a pointer release.
#include "platform/input.h"

#include <array>
#include <vector>

#include "host/ui/ui_tree.h"
#include "platform/joystick.h"
#include "platform/world.h"

namespace bf {

namespace {

constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Delete", "Insert", "Escape", "Space", "Return", "Left", "Right", "Up", "Down", "W", "A", "S", "D"};

Vec2 clampToUnitCircle(Vec2 v) {
  const float len = glm::length(v);
  return len > 1.0f ? v / len : v;
}

struct Event {
  enum class Kind { Down, Move, Up, Hold, Release, Rest, KeyDown, KeyUp, Tap, Pause };
  explicit Event(Kind k, Vec2 p = {0, 0}) : kind(k), point(p) {}
  Kind kind;
  Vec2 point;
  Key key = Key::Delete;
  ObjectRef target;
  bool flag = false;
};

enum class Owner { None, Stick, Button, Nobody };

}  // namespace

std::string_view keyName(Key k) { return kKeyNames[static_cast<std::size_t>(k)]; }

std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

struct Input::State {
  explicit State(World& w) : world(w) {}
  World& world;
  std::vector<Event> queue;
  std::vector<Event> spare;  // capacity of the last batch applied
  std::array<bool, kKeyCount> held{};
  std::array<bool, kKeyCount> down{};
  Owner owner = Owner::None;
  Ref<Button> pressed;
  Vec2 origin{0, 0};
  Vec2 point{0, 0};
  Vec2 axes{0, 0};
  bool stickHeld = false;
  bool fingerOnStick = false;  // the stick follows a pointer, not a hold
  bool released = false;

  const Joystick* joystick() const {
    // Mostly the scene's one stick, found without gathering a list: a hold
    // comes every frame of play, and play frames leave the heap alone.
    if (const auto* j = world.findComponent<Joystick>(); j && j->isActiveAndEnabled()) return j;
    for (Component* c : world.componentsOfClass(Joystick::kClassName))
      if (c->isActiveAndEnabled()) return static_cast<Joystick*>(c);
    return nullptr;
  }
  float stickRadius() const {
    const Joystick* j = joystick();
    return j ? j->radius : Joystick().radius;
  }
  Vec2 restingSpot() const {
    const Joystick* j = joystick();
    return j ? j->restingSpot : Joystick().restingSpot;
  }

  void liftButton() {
    if (Button* b = pressed.get()) b->setPressed(false);
    pressed = nullptr;
  }

  void restStick() {
    axes = {0, 0};
    stickHeld = false;
    fingerOnStick = false;
  }

  void apply(const Event& e) {
    switch (e.kind) {
      case Event::Kind::Down: {
        if (owner != Owner::None) return;  // one primary pointer; other fingers are ignored
        if (Button* b = buttonAt(world, e.point)) {
          if (b->acceptsPress()) {
            owner = Owner::Button;
            pressed = b;
            b->setPressed(true);
          } else {
            owner = Owner::Nobody;
          }
          return;
        }
        owner = Owner::Stick;
        origin = point = e.point;
        axes = {0, 0};
        stickHeld = true;
        fingerOnStick = true;
        return;
      }
      case Event::Kind::Move:
        if (owner != Owner::Stick) return;
        point = e.point;
        axes = clampToUnitCircle((point - origin) / stickRadius());
        return;
      case Event::Kind::Up: {
        const Owner was = owner;
        owner = Owner::None;
        if (was == Owner::Stick) {
          released = true;
          restStick();
        } else if (was == Owner::Button) {
          Button* b = pressed.get();
          liftButton();
          // A finger dragged off the button before lifting cancels the click.
          if (b && b->acceptsPress() && buttonAt(world, e.point) == b) b->click();
        }
        return;
      }
      case Event::Kind::Hold:
        liftButton();
        owner = Owner::Stick;
        stickHeld = true;
        axes = clampToUnitCircle(e.point);
        // No finger landed: the stick stands at its resting spot, the knob
        // deflected as the hold says.
        if (!fingerOnStick) origin = restingSpot();
        point = origin + axes * stickRadius();
        return;
      case Event::Kind::Release:
        liftButton();
        owner = Owner::None;
        released = true;
        restStick();
        return;
      case Event::Kind::Rest:
        if (owner != Owner::Stick) return;
        owner = Owner::None;
        restStick();
        return;
      case Event::Kind::KeyDown: {
        const auto i = static_cast<std::size_t>(e.key);
        if (!held[i]) down[i] = true;
        held[i] = true;
        return;
      }
      case Event::Kind::KeyUp:
        held[static_cast<std::size_t>(e.key)] = false;
        return;
      case Event::Kind::Tap: {
        GameObject* g = e.target.get();
        Button* b = g ? g->getComponent<Button>() : nullptr;
        if (!b || !b->acceptsPress()) {
          // It was fine when queued; something earlier in the queue changed it.
          world.contentError("tap: '" + (g ? g->name() : std::string("(destroyed)")) +
                             "' no longer takes a press");
          return;
        }
        b->click();
        return;
      }
      case Event::Kind::Pause:
        world.setInBackground(e.flag);
        return;
    }
  }
};

Input& Input::of(World& world) {
  if (Input* in = world.service<Input>()) return *in;
  auto owned = std::make_unique<Input>(world);
  Input& in = *owned;
  world.setService(std::move(owned));
  world.addFrameHook(FrameStep::Input, [&in] { in.applyQueued(); });
  return in;
}

Input::Input(World& world) : state_(std::make_unique<State>(world)) {}
Input::~Input() = default;

void Input::applyQueued() {
  State& s = *state_;
  s.down.fill(false);
  s.released = false;
  applyNow();
}

void Input::applyNow() {
  State& s = *state_;
  // Actions run by a click may feed more events: those wait for the next frame.
  // The batch's vector is kept for the next one, so steady input allocates nothing.
  std::vector<Event> events = std::move(s.spare);
  events.clear();
  events.swap(s.queue);
  for (const Event& e : events) s.apply(e);
  events.clear();
  if (events.capacity() > s.spare.capacity()) s.spare = std::move(events);
}

bool Input::keyDown(Key k) const { return state_->down[static_cast<std::size_t>(k)]; }
bool Input::keyHeld(Key k) const { return state_->held[static_cast<std::size_t>(k)]; }
bool Input::pointerReleased() const { return state_->released; }
bool Input::stickHeld() const { return state_->stickHeld; }
Vec2 Input::stickAxes() const { return state_->axes; }
Vec2 Input::stickOrigin() const { return state_->origin; }
Vec2 Input::stickPoint() const { return state_->point; }

void Input::pointerDown(Vec2 p) { state_->queue.push_back(Event(Event::Kind::Down, p)); }
void Input::pointerMove(Vec2 p) { state_->queue.push_back(Event(Event::Kind::Move, p)); }
void Input::pointerUp(Vec2 p) { state_->queue.push_back(Event(Event::Kind::Up, p)); }
void Input::holdStick(float x, float y) { state_->queue.push_back(Event(Event::Kind::Hold, {x, y})); }
void Input::releaseStick() { state_->queue.push_back(Event(Event::Kind::Release)); }
void Input::restStick() { state_->queue.push_back(Event(Event::Kind::Rest)); }

void Input::keyPress(Key k) {
  Event e(Event::Kind::KeyDown);
  e.key = k;
  state_->queue.push_back(e);
}

void Input::keyRelease(Key k) {
  Event e(Event::Kind::KeyUp);
  e.key = k;
  state_->queue.push_back(e);
}

std::optional<std::string> Input::whyNotTappable(const GameObject& object) {
  Button* b = object.getComponent<Button>();
  if (!b) return "'" + object.name() + "' is not a button";
  if (!object.activeInHierarchy()) return "button '" + object.name() + "' is not active";
  if (!b->enabled()) return "button '" + object.name() + "' is disabled";
  if (!b->interactable) return "button '" + object.name() + "' is not interactable";
  return std::nullopt;
}

std::optional<std::string> Input::tap(GameObject& object) {
  if (auto why = whyNotTappable(object)) return why;
  Event e(Event::Kind::Tap);
  e.target = &object;
  state_->queue.push_back(e);
  return std::nullopt;
}

void Input::setAppPaused(bool paused) {
  Event e(Event::Kind::Pause);
  e.flag = paused;
  state_->queue.push_back(e);
}

}  // namespace bf
