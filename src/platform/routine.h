#pragma once
// Routines: timed sequences written as C++20 coroutines and owned by a component.
//
//   Routine GameManager::ChangeStartCamera() {
//     co_await waitSeconds(0.1);
//     Cinemachinecam00->setActive(false);
//   }
//   ...
//   startRoutine(ChangeStartCamera());
//
// A started routine runs at once up to its first wait; the world's scheduler
// resumes it when the wait ends (see host/routine_scheduler.h for the rules).
// A routine may await another routine, which then runs as part of it.
// Frames of member coroutines of components come from the world's FramePool.
#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/frame_pool.h"
#include "platform/host_access.h"

namespace bf {

class Component;

enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame };

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    detail::RoutineQueue* scheduler = nullptr;  // set when started
    std::uint32_t entry = 0;                // the scheduler's entry of the outermost routine
    std::coroutine_handle<> continuation;   // the routine awaiting this one, if any

    Routine get_return_object() noexcept {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception();

    // Member coroutines of components: the first argument is the component itself.
    template <class Self, class... Args>
    static void* operator new(std::size_t n, Self& self, Args&&...) {
      if constexpr (std::is_base_of_v<Component, Self>) {
        return poolOf(self).allocate(n);
      } else {
        return FramePool::allocateUnpooled(n);
      }
    }
    static void* operator new(std::size_t n) { return FramePool::allocateUnpooled(n); }
    static void operator delete(void* p) noexcept { FramePool::deallocate(p); }

   private:
    static FramePool& poolOf(const Component& c);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  std::coroutine_handle<promise_type> release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it inside the awaiting one, to its end.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  std::coroutine_handle<promise_type> h_;
};

// One wait of a routine. Awaitable only inside a Routine.
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Game-clock seconds: stop while the time scale is 0. A wait of 0 ends next frame.
inline WaitAwaiter waitSeconds(double s) { return {WaitKind::GameSeconds, s}; }
// Real seconds: go on whatever the time scale.
inline WaitAwaiter waitRealSeconds(double s) { return {WaitKind::RealSeconds, s}; }
// The routine step of the next frame.
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }
// The end of this frame, after the camera and drawing.
inline WaitAwaiter waitEndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

// Names a started routine, for stopRoutine. Reads as ended once it has finished.
struct RoutineId {
  std::uint32_t entry = 0;
  std::uint64_t serial = 0;
};

}  // namespace bf
