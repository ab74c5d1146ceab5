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
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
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

enum class ArgKind { None, Int, Text };
using OpArg = std::variant<std::monostate, int, std::string>;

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
  // Runs the operation on a component of the class; a routine is started.
  std::function<void(Component&, const OpArg&)> call;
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
// False when it cannot be converted.
bool convertFieldValue(FieldKind kind, const FieldValue& in, FieldValue& out);
std::string_view fieldKindName(FieldKind kind);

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

  ClassBuilder& op(std::string name, void (T::*f)()) {
    return add(std::move(name), ArgKind::None, false, [f](Component& c, const OpArg&) { (self(c).*f)(); });
  }
  ClassBuilder& op(std::string name, void (T::*f)(int)) {
    return add(std::move(name), ArgKind::Int, false, [f](Component& c, const OpArg& a) { (self(c).*f)(intArg(a)); });
  }
  ClassBuilder& op(std::string name, void (T::*f)(const std::string&)) {
    return add(std::move(name), ArgKind::Text, false,
               [f](Component& c, const OpArg& a) { (self(c).*f)(textArg(a)); });
  }
  ClassBuilder& op(std::string name, Routine (T::*f)()) {
    return add(std::move(name), ArgKind::None, true,
               [f](Component& c, const OpArg&) { startOn(c, (self(c).*f)()); });
  }
  ClassBuilder& op(std::string name, Routine (T::*f)(int)) {
    return add(std::move(name), ArgKind::Int, true,
               [f](Component& c, const OpArg& a) { startOn(c, (self(c).*f)(intArg(a))); });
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

  ClassBuilder& add(std::string name, ArgKind arg, bool routine, std::function<void(Component&, const OpArg&)> fn) {
    info_.operations.push_back({std::move(name), arg, routine, std::move(fn)});
    return *this;
  }

  ClassInfo& info_;
};

}  // namespace bf
