/*
 * Builds button actions and runs them on a click: an action either switches its target on or off
 * or calls a named operation on one of the target's components. click goes through them in order;
 * one whose target or component is missing is reported as a content error and skipped, and the
 * rest still run. click does not ask acceptsPress, so that is up to the caller.
 */
#include "platform/ui_button.h"

#include "platform/world.h"

namespace bf {

ButtonAction ButtonAction::call(GameObject& target, std::string className, std::string operation, OpArg arg) {
  ButtonAction a;
  a.kind = Kind::Call;
  a.target = &target;
  a.className = std::move(className);
  a.operation = std::move(operation);
  a.arg = std::move(arg);
  return a;
}

ButtonAction ButtonAction::show(GameObject& target) {
  ButtonAction a;
  a.kind = Kind::SetActive;
  a.target = &target;
  a.active = true;
  return a;
}

ButtonAction ButtonAction::hide(GameObject& target) {
  ButtonAction a = show(target);
  a.active = false;
  return a;
}

std::string Button::firstOperationName() const {
  for (const auto& a : actions)
    if (a.kind == ButtonAction::Kind::Call) return a.operation;
  return {};
}

bool Button::acceptsPress() const { return interactable && isActiveAndEnabled(); }

void Button::click() {
  // A copy: an action may rebuild this button's list, or destroy the button.
  const std::vector<ButtonAction> list = actions;
  // Taken before the loop, since the error messages need both even after an action has destroyed
  // the button.
  const std::string name = gameObject().name();
  World& w = world();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ButtonAction& a = list[i];
    GameObject* target = a.target.get();
    if (!target) {
      w.contentError("button '" + name + "': the target of action " + std::to_string(i + 1) + " is gone");
      continue;
    }
    if (a.kind == ButtonAction::Kind::SetActive) {
      target->setActive(a.active);
      continue;
    }
    // The first component with the class name gets the call; a second of the same class is not
    // reached.
    Component* found = nullptr;
    for (Component* c : target->components())
      if (c->classInfo().name == a.className) {
        found = c;
        break;
      }
    if (!found) {
      w.contentError("button '" + name + "': no component " + a.className + " on '" + target->name() +
                     "' for " + a.operation);
      continue;
    }
    found->call(a.operation, a.arg);
  }
}

}  // namespace bf
