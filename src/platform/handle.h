#pragma once
// Liveness-checked references to objects and components.
//
// A handle is a slot index plus the generation the slot had when the handle was
// made. Destroying an object or component bumps its slot's generation at once, so
// every handle to it reads as none from that moment, never dangles, and a reused
// slot never answers for the old occupant.
#include <cstdint>
#include <vector>

namespace bf {

class World;
class GameObject;
class Component;

// Reports use of a destroyed object through a handle: a bug in our code.
[[noreturn]] void handleFault();

// The table behind handles. One per world for objects and one for components.
class SlotTable {
 public:
  struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live slot
  };

  Id insert(void* p) {
    std::uint32_t i;
    if (!free_.empty()) {
      i = free_.back();
      free_.pop_back();
    } else {
      i = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({nullptr, 0});
      // Room for every slot to be free at once: a release never allocates.
      if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    Slot& s = slots_[i];
    s.ptr = p;
    s.generation = s.nextGeneration++;
    if (s.nextGeneration == 0) s.nextGeneration = 1;
    return {i, s.generation};
  }
  // Invalidates every handle to the slot; the slot is reused later.
  void release(Id id) {
    Slot& s = slots_[id.index];
    if (s.generation != id.generation) return;
    s.ptr = nullptr;
    s.generation = 0;
    free_.push_back(id.index);
  }
  void* get(Id id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.ptr : nullptr;
  }

 private:
  struct Slot {
    void* ptr;
    std::uint32_t generation;
    std::uint32_t nextGeneration = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// Handle to a live object or component of type T (GameObject or a Component kind).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads naturally as `ref = nullptr`
  Ref(T* p);              // NOLINT: implicit from a live pointer; see game_object.h
  Ref(T& p) : Ref(&p) {}  // NOLINT

  // The referent, or nullptr once it has been destroyed.
  T* get() const;
  T* operator->() const;  // asserts liveness: check with get() where absence is legal
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT: upcast

 private:
  template <class U>
  friend class Ref;
  const SlotTable* table_ = nullptr;
  SlotTable::Id id_{};
};

using ObjectRef = Ref<GameObject>;

}  // namespace bf
