/*
 * Converts field values, and checks and runs operation calls made by name. A call enters through
 * callOperation, which looks the operation up in the component's class table, lets checkArguments
 * match the arguments to the parameters and only then runs it. Calls that carry a single OpArg and
 * need checking go through the closure from oneArgForm, which uses the same check but reports to
 * the world. The check must come first, because it also rewrites ints as floats where the
 * operation reads floats.
 */
#include "platform/reflection.h"

#include <charconv>
#include <cmath>

#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

std::string_view fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Bool: return "bool";
    case FieldKind::String: return "string";
    case FieldKind::IntList: return "int list";
    case FieldKind::Vector: return "vector";
    case FieldKind::Object: return "object";
  }
  return "?";
}

// The kinds must match except among numbers and bools, where a conversion must not lose a fraction
// or a range. On false, `out` keeps its old value.
bool convertFieldValue(FieldKind kind, const FieldValue& in, FieldValue& out) {
  switch (kind) {
    case FieldKind::Int:
      if (auto* i = std::get_if<int>(&in)) return out = *i, true;
      // 3.0 becomes 3 and 3.5 is refused. NaN fails the floor comparison, since it never equals
      // itself, and the infinities fail the range tests.
      if (auto* f = std::get_if<float>(&in)) {
        // Past an int's range the cast is undefined (it gave INT_MIN here).
        if (std::floor(*f) != *f || *f < -2147483648.0f || *f >= 2147483648.0f) return false;
        return out = static_cast<int>(*f), true;
      }
      if (auto* b = std::get_if<bool>(&in)) return out = *b ? 1 : 0, true;
      return false;
    case FieldKind::Float:
      if (auto* f = std::get_if<float>(&in)) return std::isfinite(*f) && (out = *f, true);
      // Large ints round to the nearest float: 16777217 becomes 16777216.
      if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
      return false;
    case FieldKind::Bool:
      if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
      if (auto* i = std::get_if<int>(&in)) {
        if (*i != 0 && *i != 1) return false;
        return out = (*i == 1), true;
      }
      return false;
    case FieldKind::String:
      if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
      return false;
    case FieldKind::IntList:
      if (auto* l = std::get_if<std::vector<int>>(&in)) return out = *l, true;
      return false;
    case FieldKind::Vector:
      if (auto* v = std::get_if<glm::vec3>(&in)) return out = *v, true;
      return false;
    case FieldKind::Object:
      if (auto* o = std::get_if<Ref<GameObject>>(&in)) return out = *o, true;
      return false;
  }
  return false;
}

std::string describeParams(const OperationInfo& op) {
  std::string out = "(";
  for (std::size_t i = 0; i < op.params.size(); ++i) {
    if (i > 0) out += ", ";
    out += op.params[i].type;
  }
  return out + ")";
}

namespace {

// The cases follow the order of the alternatives in ArgValue, so reordering that variant means
// reordering these.
std::string_view valueKind(const ArgValue& v) {
  switch (v.index()) {
    case 0: return "an int";
    case 1: return "a float";
    case 2: return "a bool";
    case 3: return "a text";
    default: return "an object";
  }
}

// Stricter than convertFieldValue: only int to float is converted, in place, because the operation
// later reads the argument with std::get<float>.
bool fits(const ParamInfo& p, ArgValue& v) {
  switch (p.kind) {
    case ParamKind::Int: return std::holds_alternative<int>(v);
    case ParamKind::Float:
      if (auto* i = std::get_if<int>(&v)) v = static_cast<float>(*i);
      return std::holds_alternative<float>(v);
    case ParamKind::Bool: return std::holds_alternative<bool>(v);
    case ParamKind::Text: return std::holds_alternative<std::string>(v);
    case ParamKind::Object: return std::holds_alternative<ObjectRef>(v);
  }
  return false;
}

}  // namespace

std::optional<std::string> checkArguments(std::string_view className, const OperationInfo& op,
                                          std::vector<ArgValue>& args) {
  const std::string takes = std::string(className) + "." + op.name + " takes " + describeParams(op);
  // Equal counts keep `op.params[i]` below in range.
  if (args.size() != op.params.size())
    return takes + ", got " + std::to_string(args.size()) + (args.size() == 1 ? " argument" : " arguments");
  for (std::size_t i = 0; i < args.size(); ++i) {
    const ParamInfo& p = op.params[i];
    const std::string which = ": argument " + std::to_string(i + 1) + " is ";
    if (!fits(p, args[i])) return takes + which + std::string(valueKind(args[i]));
    if (p.kind != ParamKind::Object) continue;
    // The handle is resolved before `accepts`, which takes a reference and so needs a live object.
    // Without an `accepts`, any live object will do.
    GameObject* g = reflection_detail::objectOf(args[i]);
    if (!g) return takes + which + "an object that is gone";
    if (p.accepts && !p.accepts(*g)) return takes + which + "'" + g->name() + "', which has no " + p.type;
  }
  return std::nullopt;
}

// `args` is a copy, so the conversions made by the check reach callWith but not the caller.
std::optional<std::string> callOperation(Component& c, std::string_view operation, std::vector<ArgValue> args) {
  const OperationInfo* op = c.classInfo().findOperation(operation);
  if (!op) return "class '" + c.classInfo().name + "' has no operation '" + std::string(operation) + "'";
  if (auto why = checkArguments(c.classInfo().name, *op, args)) return why;
  op->callWith(c, args);
  return std::nullopt;
}

namespace reflection_detail {

GameObject* objectOf(const ArgValue& v) {
  const ObjectRef* r = std::get_if<ObjectRef>(&v);
  return r ? r->get() : nullptr;
}

// The first match wins, both when an argument is checked and when it is fetched, so the two agree
// on the component.
Component* componentOn(GameObject& g, bool (*is)(const Component&)) {
  for (Component* c : g.getComponents<Component>())
    if (is(*c)) return c;
  return nullptr;
}

std::function<void(Component&, const OpArg&)> oneArgForm(
    std::string name, std::vector<ParamInfo> params, std::function<void(Component&, std::span<const ArgValue>)> run) {
  OperationInfo shape;
  shape.name = std::move(name);
  shape.params = std::move(params);
  // The closure owns its name and parameters, as it outlives this call.
  return [shape = std::move(shape), run = std::move(run)](Component& c, const OpArg& a) {
    std::vector<ArgValue> args;
    // An empty OpArg adds nothing. An int 3 passes for a lone float parameter as 3.0, but fails
    // the count for (float, float).
    if (auto* i = std::get_if<int>(&a)) args.emplace_back(*i);
    if (auto* t = std::get_if<std::string>(&a)) args.emplace_back(*t);
    if (auto why = checkArguments(c.classInfo().name, shape, args)) {
      c.world().contentError(*why + " (a delayed call, button or animation event passes at most one int or text)");
      return;
    }
    run(c, args);
  };
}

}  // namespace reflection_detail

}  // namespace bf
