#pragma once
// The desktop's ways into the world's input, free of SDL so tests can drive it:
// the mouse or one finger is the floating joystick (window pixels mapped
// through the letterbox to reference pixels), WASD and the arrow keys steer as
// a second stick, Space swings, Escape pauses and resumes the game, and losing
// the window's focus sends the app to the background.
#include <array>
#include <functional>
#include <string>

#include "app/desktop/letterbox.h"
#include "platform/input.h"

namespace bf {
class World;
}

namespace bf::desktop {

// One thing the window handed the game, in the order it did: what a session
// recorder writes down. Points are reference pixels; a Stick's are its axes.
struct FedInput {
  enum class Kind {
    PointerDown, PointerMove, PointerUp, Stick, StickRest, Release, Key, Tap, Call, AppPause, AppResume
  };
  Kind kind = Kind::PointerDown;
  Vec2 point{0, 0};
  Key key = Key::Delete;
  std::string name;  // Tap: the button's object; Call: CLASS.OPERATION
};

class DesktopInput {
 public:
  explicit DesktopInput(World& world);

  // The window's geometry as last laid out; pointer points are mapped with it.
  void setGeometry(const Letterbox& box, int drawableHeight, float pixelRatio);

  // Window pixels from the top-left.
  void pointerDown(float x, float y);
  void pointerMove(float x, float y);
  void pointerUp(float x, float y);

  void keyDown(Key k);
  void keyUp(Key k);

  // Something in front of the game (an ad screen) may take a press, with
  // everything that follows until the finger lifts; true when it takes it.
  void setPressTaker(std::function<bool(Vec2 reference)> taker) { pressTaker_ = std::move(taker); }

  // Hears everything handed to the game from here on (a key coming up is not
  // told: the game reads keys only as they go down).
  void setListener(std::function<void(const FedInput&)> listener) { listener_ = std::move(listener); }

  // The window gained (true) or lost (false) the focus, or was minimised.
  void setForeground(bool foreground);

  // Reference pixels of a window point, clamped onto the reference screen.
  Vec2 toScreen(float x, float y) const;
  // The steering keys' stick, inside the unit circle.
  Vec2 keyboardAxes() const;

 private:
  void steer();
  void togglePause();
  void tell(FedInput::Kind kind, Vec2 point = {0, 0}, Key key = Key::Delete, std::string name = {});

  World& world_;
  Input& input_;
  Letterbox box_;
  int drawableHeight_ = 1;
  float pixelRatio_ = 1;
  bool pointerHeld_ = false;
  bool pressTaken_ = false;  // the held press went to the press taker
  std::function<bool(Vec2)> pressTaker_;
  std::function<void(const FedInput&)> listener_;
  std::array<bool, kKeyCount> held_{};
  bool keyboardSteering_ = false;
  bool backgroundedByUs_ = false;
};

}  // namespace bf::desktop
