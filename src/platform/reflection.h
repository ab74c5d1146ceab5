#pragma once
// Reflection tables: what scripts, delayed calls, animation events and buttons
// can reach of a component class by name. Each class describes itself once in a
// static `reflect(ClassBuilder<T>&)`; the world builds the table on first use.
//
//   static void reflect(ClassBuilder<GameManager>& b) {
//     b.field("enemy", &GameManager::enemy)
//      .shared("instance", ...)
//      .op("TapPLay", &GameManager::TapPLay)
//      .op("ChangeStartCamera", &GameManager::ChangeStartCamera);  // a routine
//   }
#include <cassert>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/type_id.h"

namespace bf {

class Component;
class GameObject;
class World;

// A vector field is a glm::vec3; an object field a handle to the object (a
// field holding a component shows the component's object), none once destroyed.
enum class FieldKind { Int, Float, Bool, String, IntList, Vector, Object };
using FieldValue = std::variant<int, float, bool, std::string, std::vector<int>, glm::vec3, Ref<GameObject>>;

// What one OpArg can carry to an operation (buttons, delayed calls and
// animation events pass one): nothing, an int or a text. Other: parameters one
// OpArg cannot carry (floats, several, objects); scripts reach them by `callWith`.
enum class ArgKind { None, Int, Text, Other };
using OpArg = std::variant<std::monostate, int, std::string>;

// The kinds of an operation's parameters, and one argument of such a call. An
// object travels as a handle: a delayed call may outlive it.
enum class ParamKind { Int, Float, Bool, Text, Object };
using ArgValue = std::variant<int, float, bool, std::string, ObjectRef>;

struct ParamInfo {
  ParamKind kind = ParamKind::Int;
  // As messages name it: "int", "float", "bool", "text", "object", or the
  // component class an object must carry ("EnemyMovement").
  std::string type;
  // Object parameters that take a component: whether the object has one.
  bool (*accepts)(GameObject& object) = nullptr;
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  bool classWide = false;  // a value of the class, kept by the world, not by each instance
  std::function<FieldValue(Component&)> get;
  std::function<void(Component&, const FieldValue&)> set;  // value already of `kind`
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool routine = false;
  // Runs the operation with one OpArg; a routine is started.
  std::function<void(Component&, const OpArg&)> call;
  std::vector<ParamInfo> params;
  // Runs it with one value per parameter, each already of its parameter's kind
  // (checkArguments says whether they are).
  std::function<void(Component&, std::span<const ArgValue>)> callWith;
};

struct ClassInfo {
  std::string name;
  TypeId type = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* findField(std::string_view n) const {
    for (const auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OperationInfo* findOperation(std::string_view n) const {
    for (const auto& o : operations)
      if (o.name == n) return &o;
    return nullptr;
  }
};

// Converts a value to the field's kind, as scripts need ("3" into a float field).
// False when it cannot be converted (a float out of an int's range included).
bool convertFieldValue(FieldKind kind, const FieldValue& in, FieldValue& out);
std::string_view fieldKindName(FieldKind kind);

// What an operation takes, as messages write it: "(float, float)", "()".
std::string describeParams(const OperationInfo& op);
// Whether `args` fit the operation's parameters, count and kinds; an int fits a
// float parameter (it is converted). What is wrong, naming what it takes, as
// "GameManager.ShakeCamera takes (float, float), got 1 argument".
std::optional<std::string> checkArguments(std::string_view className, const OperationInfo& op,
                                          std::vector<ArgValue>& args);
// Calls an operation of the component's class by name with these arguments.
// Returns what went wrong (an unknown name, a wrong count or kind); the
// operation does not run then.
std::optional<std::string> callOperation(Component& c, std::string_view operation, std::vector<ArgValue> args);

namespace reflection_detail {
GameObject* objectOf(const ArgValue& v);  // null when gone or not an object
Component* componentOn(GameObject& g, bool (*is)(const Component&));
// The one-OpArg form of an operation whose parameters one OpArg cannot carry:
// a mismatch is a content error of the component's world.
std::function<void(Component&, const OpArg&)> oneArgForm(
    std::string name, std::vector<ParamInfo> params, std::function<void(Component&, std::span<const ArgValue>)> run);
}  // namespace reflection_detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class V>
  ClassBuilder& field(std::string name, V T::*member) {
    info_.fields.push_back({std::move(name), kindOf<V>(), false,
                            [member](Component& c) { return FieldValue(self(c).*member); },
                            [member](Component& c, const FieldValue& v) { self(c).*member = std::get<V>(v); }});
    return *this;
  }

  // A component of the object: read as its object, written as that object's first C.
  template <class C>
    requires(!std::is_same_v<C, GameObject>)
  ClassBuilder& field(std::string name, Ref<C> T::*member) {
    info_.fields.push_back({std::move(name), FieldKind::Object, false,
                            [member](Component& c) {
                              C* held = (self(c).*member).get();
                              return FieldValue(held ? Ref<GameObject>(&objectOf(*held)) : Ref<GameObject>());
                            },
                            [member](Component& c, const FieldValue& v) {
                              self(c).*member = componentOn<C>(std::get<Ref<GameObject>>(v).get());
                            }});
    return *this;
  }

  // A class-wide value: `access` returns a reference to it, given any instance.
  template <class F>
  ClassBuilder& shared(std::string name, F access) {
    using V = std::remove_cvref_t<decltype(access(std::declval<T&>()))>;
    info_.fields.push_back({std::move(name), kindOf<V>(), true,
                            [access](Component& c) { return FieldValue(access(self(c))); },
                            [access](Component& c, const FieldValue& v) { access(self(c)) = std::get<V>(v); }});
    return *this;
  }

  // Any member function returning nothing or a Routine (started when called)
  // whose parameters are int, float, bool, std::string (or const&), GameObject*
  // or a pointer to a component class.
  template <class C, class R, class... A>
    requires std::is_base_of_v<C, T>
  ClassBuilder& op(std::string name, R (C::*f)(A...)) {
    return addOp<R, A...>(std::move(name), [f](T& t, A... a) -> R { return (t.*f)(std::forward<A>(a)...); });
  }
  template <class C, class R, class... A>
    requires std::is_base_of_v<C, T>
  ClassBuilder& op(std::string name, R (C::*f)(A...) const) {
    return addOp<R, A...>(std::move(name), [f](T& t, A... a) -> R { return (t.*f)(std::forward<A>(a)...); });
  }

 private:
  static T& self(Component& c) { return static_cast<T&>(c); }
  static int intArg(const OpArg& a) { return std::holds_alternative<int>(a) ? std::get<int>(a) : 0; }
  static std::string textArg(const OpArg& a) {
    return std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string();
  }
  static void startOn(Component& c, Routine r);
  // Templates so that GameObject and C need only be complete where a class registers.
  template <class C>
  static auto& objectOf(C& held) {
    return held.gameObject();
  }
  template <class C, class G>
  static C* componentOn(G* object) {
    return object ? object->template getComponent<C>() : nullptr;
  }

  // How a parameter type is described and filled from an ArgValue.
  template <class P>
  struct Param {
    using D = std::remove_cvref_t<P>;
    static_assert(!std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>,
                  "operation parameters are taken by value or by const reference");
    static ParamInfo info() {
      if constexpr (std::is_same_v<D, int>) return {ParamKind::Int, "int", nullptr};
      else if constexpr (std::is_same_v<D, float>) return {ParamKind::Float, "float", nullptr};
      else if constexpr (std::is_same_v<D, bool>) return {ParamKind::Bool, "bool", nullptr};
      else if constexpr (std::is_same_v<D, std::string>) return {ParamKind::Text, "text", nullptr};
      else if constexpr (std::is_same_v<D, GameObject*>) return {ParamKind::Object, "object", nullptr};
      else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>)
        return {ParamKind::Object, std::remove_pointer_t<D>::kClassName,
                [](GameObject& g) { return reflection_detail::componentOn(g, &isA) != nullptr; }};
      else static_assert(sizeof(D) == 0,
                         "operation parameters are int, float, bool, text, GameObject* or a component pointer");
    }
    static bool isA(const Component& c) {
      if constexpr (std::is_pointer_v<D>) return dynamic_cast<const std::remove_pointer_t<D>*>(&c) != nullptr;
      else return false;
    }
    static D from(const ArgValue& v) {
      if constexpr (std::is_same_v<D, GameObject*>) {
        return reflection_detail::objectOf(v);
      } else if constexpr (std::is_pointer_v<D>) {
        GameObject* g = reflection_detail::objectOf(v);
        Component* c = g ? reflection_detail::componentOn(*g, &isA) : nullptr;
        return c ? dynamic_cast<D>(c) : nullptr;
      } else {
        return std::get<D>(v);
      }
    }
  };

  template <class R, class... A, class F>
  ClassBuilder& addOp(std::string name, F run) {
    static_assert(std::is_void_v<R> || std::is_same_v<R, Routine>, "operations return nothing or a Routine");
    constexpr bool routine = std::is_same_v<R, Routine>;
    auto invoke = [run](Component& c, auto&&... a) {
      if constexpr (routine) startOn(c, run(self(c), std::forward<decltype(a)>(a)...));
      else run(self(c), std::forward<decltype(a)>(a)...);
    };
    auto callWith = [invoke](Component& c, std::span<const ArgValue> v) {
      assert(v.size() == sizeof...(A) && "callWith takes one value per parameter, checked first");
      (void)v;
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        invoke(c, Param<A>::from(v[I])...);
      }(std::index_sequence_for<A...>{});
    };
    std::vector<ParamInfo> params{Param<A>::info()...};
    // Buttons, delayed calls and animation events pass one OpArg: the forms it
    // carries keep a direct path.
    ArgKind arg = ArgKind::Other;
    std::function<void(Component&, const OpArg&)> call;
    if constexpr (sizeof...(A) == 0) {
      arg = ArgKind::None;
      call = [invoke](Component& c, const OpArg&) { invoke(c); };
    } else if constexpr (sizeof...(A) == 1 && (std::is_same_v<std::remove_cvref_t<A>, int> && ...)) {
      arg = ArgKind::Int;
      call = [invoke](Component& c, const OpArg& a) { invoke(c, intArg(a)); };
    } else if constexpr (sizeof...(A) == 1 && (std::is_same_v<std::remove_cvref_t<A>, std::string> && ...)) {
      arg = ArgKind::Text;
      call = [invoke](Component& c, const OpArg& a) { invoke(c, textArg(a)); };
    } else {
      call = reflection_detail::oneArgForm(name, params, callWith);
    }
    info_.operations.push_back(
        {std::move(name), arg, routine, std::move(call), std::move(params), std::move(callWith)});
    return *this;
  }

  template <class V>
  static constexpr FieldKind kindOf() {
    if constexpr (std::is_same_v<V, int>) return FieldKind::Int;
    else if constexpr (std::is_same_v<V, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<V, std::vector<int>>) return FieldKind::IntList;
    else if constexpr (std::is_same_v<V, glm::vec3>) return FieldKind::Vector;
    else if constexpr (std::is_same_v<V, Ref<GameObject>>) return FieldKind::Object;
    else static_assert(sizeof(V) == 0, "reflected fields are int, float, bool, string, int list, vector or object");
  }

  ClassInfo& info_;
};

}  // namespace bf
