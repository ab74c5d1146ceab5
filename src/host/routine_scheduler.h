#pragma once
// The routine scheduler of one world.
//
// Rules it keeps:
// - A started routine runs at once up to its first wait.
// - A wait ends in the first frame after the one it began in whose clock has
//   reached the wake time, so a wait of 0 s ends next frame. Game-clock waits
//   stand still at time scale 0; real-clock waits go on.
// - In the routine step, routines whose waits ended resume by wake time, then by
//   start order; end-of-frame waits resume in the end-of-frame step.
// - Stopping (stopAll, deactivation, destruction) frees a routine's frame at
//   once, unless that routine is the one running: then it ends at its next wait.
// - Entries live in a vector reused through a free list, and the due list is a
//   reused scratch vector: a steady state allocates nothing.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/routine.h"
#include "platform/time.h"

namespace bf {

class Component;

// What a routine's promise holds of its scheduler: platform/routine.h names no
// host class.
class detail::RoutineQueue {
 protected:
  RoutineQueue() = default;
  ~RoutineQueue() = default;
};

class RoutineScheduler : public detail::RoutineQueue {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {
    // Room for a level's routines from the start: a frame of play then never grows these.
    entries_.reserve(256);
    free_.reserve(256);
    due_.reserve(256);
    entries_.push_back({});
  }
  ~RoutineScheduler();

  RoutineId start(Component& owner, Routine r);
  void stop(RoutineId id);
  void stopAll(Component& owner);
  bool isRunning(RoutineId id) const;

  // Called by a wait inside a routine.
  void suspend(std::uint32_t entry, WaitKind kind, double seconds, std::coroutine_handle<> leaf);

  void runDue();        // the routine step
  void runEndOfFrame(); // the end-of-frame step
  // Frees every routine at once, running or not (the world is going away).
  void clear();

  std::size_t liveCount() const { return entries_.size() - 1 - free_.size(); }

 private:
  struct Entry {
    Component* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // the innermost routine that is waiting
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    std::uint64_t wakeFrame = 0;
    std::uint64_t serial = 0;  // start order; 0 for a free entry
    bool running = false;
    bool cancelled = false;
  };
  struct Due {
    double wakeTime;
    std::uint64_t serial;
    std::uint32_t entry;
  };

  void resume(std::uint32_t entry);
  void cancel(std::uint32_t entry);
  void release(std::uint32_t entry);
  bool isDue(const Entry& e) const;

  const Time& time_;
  std::vector<Entry> entries_;  // entry 0 is never used
  std::vector<std::uint32_t> free_;
  std::vector<Due> due_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace bf
