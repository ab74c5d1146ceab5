#include "platform/reflection.h"

#include <charconv>
#include <cmath>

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

bool convertFieldValue(FieldKind kind, const FieldValue& in, FieldValue& out) {
  switch (kind) {
    case FieldKind::Int:
      if (auto* i = std::get_if<int>(&in)) return out = *i, true;
      if (auto* f = std::get_if<float>(&in)) {
        if (std::floor(*f) != *f) return false;
        return out = static_cast<int>(*f), true;
      }
      if (auto* b = std::get_if<bool>(&in)) return out = *b ? 1 : 0, true;
      return false;
    case FieldKind::Float:
      if (auto* f = std::get_if<float>(&in)) return out = *f, true;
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

}  // namespace bf
