#pragma once
// The world's input: the primary pointer, hardware keys and the floating
// joystick's axes, as they stand in this frame.
//
// Drivers (the desktop window, the script runner, tests) feed events at any
// time; they are queued and applied, in order, in the input step of the next
// frame, where button presses also run their action lists. Points are in
// reference pixels (ui_rect.h: 1080 x 1920, origin bottom left, y up).
//
// A press that lands on a button belongs to the button: moving it does not move
// the stick and lifting it is not a pointer release. Any other press is the
// joystick's: the stick appears where the finger landed.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace bf {

class World;
class GameObject;

enum class Key { Delete, Insert, Escape, Space, Return, Left, Right, Up, Down, W, A, S, D };
constexpr int kKeyCount = 13;
std::string_view keyName(Key k);
std::optional<Key> keyFromName(std::string_view name);  // "Delete", "Insert", ...

class Input {
 public:
  // The world's input; made, with its frame hook, on first use.
  static Input& of(World& world);

  explicit Input(World& world);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // ---- read by the game, for this frame ----
  bool keyDown(Key k) const;  // went down this frame
  bool keyHeld(Key k) const;
  // The joystick's finger lifted this frame (button presses never count).
  bool pointerReleased() const;
  // A finger is on the joystick (or a script holds the stick).
  bool stickHeld() const;
  // Stick axes, each in -1..1 and together inside the unit circle.
  Vec2 stickAxes() const;
  // Where the floating stick appeared and where the finger is, reference pixels;
  // meaningful while stickHeld(). A hold without a finger (holdStick) stands at
  // the joystick's resting spot, its point the knob's place for the axes held.
  Vec2 stickOrigin() const;
  Vec2 stickPoint() const;

  // ---- fed by drivers, applied at the next input step ----
  void pointerDown(Vec2 point);
  void pointerMove(Vec2 point);
  void pointerUp(Vec2 point);
  // Holds the stick at these axes (clamped into the unit circle) until released.
  void holdStick(float x, float y);
  // Lifts the finger: the next frame sees a pointer release and the stick at rest.
  void releaseStick();
  // Ends a hold without a release (the keyboard's steering keys let go): the
  // stick rests and no swing follows.
  void restStick();
  void keyPress(Key k);    // goes down
  void keyRelease(Key k);  // comes up
  // Presses and lifts a finger on this button. The error text, if it cannot
  // take a press now (not a button, hidden, disabled or not interactable).
  std::optional<std::string> tap(GameObject& button);
  // Why a tap on this object would be refused now, if it would.
  static std::optional<std::string> whyNotTappable(const GameObject& button);
  // The app goes to or comes back from the background.
  void setAppPaused(bool paused);

  // Applies the events queued so far, now, inside the input step: for a driver
  // that interleaves its own actions with input in the order it was given them.
  void applyNow();

  struct State;

 private:
  void applyQueued();
  std::unique_ptr<State> state_;
};

}  // namespace bf
