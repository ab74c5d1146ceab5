/*
 * Turns window mouse and keyboard events into calls on the world's Input, and tells the listener,
 * if one is set, what was fed, key releases excepted. Mouse and keys share one stick, so a held
 * pointer keeps the keys from steering. A press is first offered to the press taker, and one it
 * takes stays away from the game until the button lifts.
 */
#include "app/desktop/desktop_input.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace bf::desktop {

namespace {

bool isSteeringKey(Key k) {
  switch (k) {
    case Key::W: case Key::A: case Key::S: case Key::D:
    case Key::Up: case Key::Down: case Key::Left: case Key::Right: return true;
    default: return false;
  }
}

}  // namespace

DesktopInput::DesktopInput(World& world) : world_(world), input_(Input::of(world)), box_(fitLetterbox(1080, 1920)) {}

void DesktopInput::setGeometry(const Letterbox& box, int drawableHeight, float pixelRatio) {
  box_ = box;
  drawableHeight_ = drawableHeight;
  // A zero or negative ratio falls back to 1, so the coordinate conversion always gets a positive
  // one.
  pixelRatio_ = pixelRatio > 0 ? pixelRatio : 1;
}

Vec2 DesktopInput::toScreen(float x, float y) const {
  const Vec2 p = toReference(box_, drawableHeight_, x, y, pixelRatio_);
  // Points outside the game's picture are pulled to its nearest edge, so a drag past the right
  // side, say x = 1100, goes on at 1080.
  return {std::clamp(p.x, 0.0f, kReferenceWidth), std::clamp(p.y, 0.0f, kReferenceHeight)};
}

void DesktopInput::pointerDown(float x, float y) {
  if (pointerHeld_) return;
  pointerHeld_ = true;
  // Asked once per press: the answer holds for the moves and the lift too, so the game never gets
  // half a gesture. Without a taker the press goes to the game.
  pressTaken_ = pressTaker_ && pressTaker_(toScreen(x, y));
  if (pressTaken_) return;
  input_.pointerDown(toScreen(x, y));
  tell(FedInput::Kind::PointerDown, toScreen(x, y));
}

void DesktopInput::pointerMove(float x, float y) {
  if (!pointerHeld_ || pressTaken_) return;
  input_.pointerMove(toScreen(x, y));
  tell(FedInput::Kind::PointerMove, toScreen(x, y));
}

void DesktopInput::pointerUp(float x, float y) {
  if (!pointerHeld_) return;
  pointerHeld_ = false;
  if (pressTaken_) {
    pressTaken_ = false;
    return;
  }
  input_.pointerUp(toScreen(x, y));
  tell(FedInput::Kind::PointerUp, toScreen(x, y));
}

Vec2 DesktopInput::keyboardAxes() const {
  auto on = [this](Key k) { return held_[static_cast<std::size_t>(k)] ? 1.0f : 0.0f; };
  // Two keys for one direction count once, so D with Right is still 1, and opposite keys cancel
  // out.
  const Vec2 v{std::min(on(Key::D) + on(Key::Right), 1.0f) - std::min(on(Key::A) + on(Key::Left), 1.0f),
               std::min(on(Key::W) + on(Key::Up), 1.0f) - std::min(on(Key::S) + on(Key::Down), 1.0f)};
  const float len = glm::length(v);
  // Keeps diagonals no stronger than straight lines: W with D gives (1, 1), cut to about (0.71,
  // 0.71).
  return len > 1 ? v / len : v;
}

void DesktopInput::steer() {
  // The mouse's stick wins while a button is held; the keys wait for it.
  if (pointerHeld_) return;
  const Vec2 axes = keyboardAxes();
  if (axes != Vec2{0, 0}) {
    input_.holdStick(axes.x, axes.y);
    tell(FedInput::Kind::Stick, axes);
    // Remembers that the keys moved the stick, so the rest below is sent once, and only after
    // keyboard steering.
    keyboardSteering_ = true;
  } else if (keyboardSteering_) {
    input_.restStick();
    tell(FedInput::Kind::StickRest);
    keyboardSteering_ = false;
  }
}

void DesktopInput::keyDown(Key k) {
  const auto i = static_cast<std::size_t>(k);
  const bool repeat = held_[i];
  // Recorded before steer() runs, since that reads the held keys. A repeated key-down for a held
  // key stops just below, so holding Space swings once.
  held_[i] = true;
  if (repeat) return;
  input_.keyPress(k);
  tell(FedInput::Kind::Key, {0, 0}, k);
  if (isSteeringKey(k)) steer();
  else if (k == Key::Space && !pointerHeld_) {
    // A swing is the finger lifting; keys still held steer again after it.
    input_.releaseStick();
    tell(FedInput::Kind::Release);
    // The release has already ended the keys' hold; with the flag cleared, steer() sends no extra
    // rest when no steering key is down.
    keyboardSteering_ = false;
    steer();
  } else if (k == Key::Escape) {
    togglePause();
  }
}

void DesktopInput::keyUp(Key k) {
  const auto i = static_cast<std::size_t>(k);
  // A key-up with no recorded key-down is dropped, so the game gets no unmatched release.
  if (!held_[i]) return;
  held_[i] = false;
  input_.keyRelease(k);
  // The direction is worked out again from the keys still down: letting go of D while W is held
  // turns the stick straight up.
  if (isSteeringKey(k)) steer();
}

void DesktopInput::togglePause() {
  // Through the on-screen pause and resume buttons when they are there, so the
  // pause panel comes and goes with the pause; straight to the controller if not.
  const bool paused = world_.time().timeScale == 0;
  // A time scale of zero counts as paused and picks which button to look for. One that is absent
  // or cannot be tapped now leads to the direct call below.
  if (GameObject* b = world_.find(paused ? "TimeResume" : "TimePause"); b && !Input::whyNotTappable(*b)) {
    input_.tap(*b);
    tell(FedInput::Kind::Tap, {0, 0}, Key::Escape, b->name());
    return;
  }
  const auto controllers = world_.componentsOfClass("GameManager");
  // With no controller in the scene the key does nothing.
  if (controllers.empty()) return;
  controllers.front()->call(paused ? "TimeResume" : "TimePause");
  tell(FedInput::Kind::Call, {0, 0}, Key::Escape, paused ? "GameManager.TimeResume" : "GameManager.TimePause");
}

void DesktopInput::setForeground(bool foreground) {
  if (!foreground) {
    // An ad screen may already have sent the app away; then it brings it back, not us.
    if (backgroundedByUs_ || world_.inBackground()) return;
    // Marks this pause as ours, so a repeated loss of focus is ignored and only a pause begun here
    // is undone on return.
    backgroundedByUs_ = true;
    input_.setAppPaused(true);
    tell(FedInput::Kind::AppPause);
  } else if (backgroundedByUs_) {
    backgroundedByUs_ = false;
    input_.setAppPaused(false);
    tell(FedInput::Kind::AppResume);
  }
}

void DesktopInput::tell(FedInput::Kind kind, Vec2 point, Key key, std::string name) {
  if (listener_) listener_(FedInput{kind, point, key, std::move(name)});
}

}  // namespace bf::desktop
