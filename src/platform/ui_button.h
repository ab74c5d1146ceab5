#pragma once
// A button: pressed by a finger on its rectangle, it runs its ordered action list
// when the finger lifts on it. An action calls an operation by name on the first
// component of a class on a target object, or shows or hides an object.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflection.h"

namespace bf {

struct ButtonAction {
  enum class Kind { Call, SetActive };

  Kind kind = Kind::Call;
  ObjectRef target;
  std::string className;  // Call: the component's class on the target
  std::string operation;  // Call
  OpArg arg;              // Call: none, an int or a text
  bool active = true;     // SetActive

  static ButtonAction call(GameObject& target, std::string className, std::string operation, OpArg arg = {});
  static ButtonAction show(GameObject& target);
  static ButtonAction hide(GameObject& target);
};

class Button final : public Component {
 public:
  static constexpr const char* kClassName = "Button";

  bool interactable = true;
  std::vector<ButtonAction> actions;

  Button& add(ButtonAction a) {
    actions.push_back(std::move(a));
    return *this;
  }

  // The name a button takes when no field names it: its first operation's, or
  // empty when it calls none.
  std::string firstOperationName() const;

  // Whether a press may land on it now: active in the hierarchy, enabled, interactable.
  bool acceptsPress() const;
  // A finger is down on it.
  bool pressed() const { return pressed_; }
  void setPressed(bool on) { pressed_ = on; }

  // Runs the action list in order. A gone target or an unknown class or operation
  // is a content error naming the button; the remaining actions still run.
  // Only the input step calls this, so actions run where the frame expects them.
  void click();

 private:
  bool pressed_ = false;
};

}  // namespace bf
