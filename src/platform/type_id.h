#pragma once
// A cheap identity per C++ type, with no RTTI and no mutable static state:
// the address of a constant that exists once per instantiation.

namespace bf {

using TypeId = const void*;

namespace detail {
template <class T>
struct TypeTag {
  static constexpr char tag = 0;
};
}  // namespace detail

template <class T>
constexpr TypeId typeIdOf() {
  return &detail::TypeTag<T>::tag;
}

}  // namespace bf
