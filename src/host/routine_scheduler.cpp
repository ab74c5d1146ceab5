/*
 * Runs coroutines as entries in a reused table, each belonging to a component and resumed on the
 * caller's thread. start takes a slot and runs the routine to its first wait; the awaiter then
 * calls suspend, which notes when to wake and which nested frame to resume. runDue and
 * runEndOfFrame later pick the waiting entries and resume them in a fixed order. A slot is named
 * by index and serial together, so an id kept after its routine ended matches nothing.
 */
#include "host/routine_scheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "host/world_internals.h"
#include "platform/component.h"
#include "platform/world.h"

namespace bf {

namespace {
// Frames run at fixed steps of 1/60 s whose sum drifts in the last bits; a wait
// that is due "now" must not slip a frame because of it.
constexpr double kClockSlack = 1e-9;
}  // namespace

// ---- the coroutine side ----

void Routine::promise_type::unhandled_exception() { throw; }

FramePool& Routine::promise_type::poolOf(const Component& c) { return c.world().framePool(); }

// A nested routine shares its parent's entry, so a wait at any depth suspends the whole chain.
// Returning h_ runs the child at once, without going back through the scheduler.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  auto& child = h_.promise();
  child.scheduler = parent.promise().scheduler;
  child.entry = parent.promise().entry;
  child.continuation = parent;
  return h_;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto& p = h.promise();
  assert(p.scheduler && "a routine waited without being started");
  static_cast<RoutineScheduler*>(p.scheduler)->suspend(p.entry, kind, seconds, h);
}

// ---- the scheduler ----

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineId RoutineScheduler::start(Component& owner, Routine r) {
  auto h = r.release();
  if (!h) return {};
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back({});
  }
  Entry& e = entries_[index];
  e = Entry{};
  e.owner = &owner;
  e.root = h;
  e.leaf = h;
  e.serial = nextSerial_++;
  h.promise().scheduler = this;
  h.promise().entry = index;
  ++WorldInternals::liveRoutines(owner);
  // Built before resume, which may grow entries_ and leave e dangling, or end the routine at once
  // and make this id stale already.
  RoutineId id{index, e.serial};
  resume(index);
  return id;
}

void RoutineScheduler::resume(std::uint32_t index) {
  Entry& e = entries_[index];
  e.running = true;
  e.wait = WaitKind::None;
  try {
    e.leaf.resume();
  } catch (...) {
    // Frees the entry before rethrowing, so a routine that threw is not resumed again.
    release(index);
    throw;
  }
  Entry& after = entries_[index];  // the vector may have grown while it ran
  after.running = false;
  if (after.cancelled || after.root.done()) release(index);
}

void RoutineScheduler::suspend(std::uint32_t index, WaitKind kind, double seconds, std::coroutine_handle<> leaf) {
  Entry& e = entries_[index];
  e.leaf = leaf;
  e.wait = kind;
  // At frame 10 and game time 2.0, a 0.5 s game wait gets frame 11 and time 2.5. Both must be
  // reached, which is why a wait of 0 s still takes a frame.
  e.wakeFrame = time_.frameCount + 1;
  switch (kind) {
    case WaitKind::GameSeconds: e.wakeTime = time_.gameTime + seconds; break;
    case WaitKind::RealSeconds: e.wakeTime = time_.realTime + seconds; break;
    default: e.wakeTime = time_.gameTime; break;
  }
}

void RoutineScheduler::release(std::uint32_t index) {
  Entry& e = entries_[index];
  if (e.serial == 0) return;
  // The slot is emptied and handed back before the frame is destroyed, since destructors in the
  // frame may call the scheduler again. The owner must still be alive here, as its count is
  // written.
  auto root = e.root;
  Component* owner = e.owner;
  e = Entry{};
  free_.push_back(index);
  --WorldInternals::liveRoutines(*owner);
  // Destroying the outermost frame destroys the routines it awaits with it.
  if (root) root.destroy();
}

void RoutineScheduler::cancel(std::uint32_t index) {
  Entry& e = entries_[index];
  if (e.serial == 0) return;
  // A running frame cannot be destroyed under itself; resume sees the flag once control returns to
  // it.
  if (e.running) {
    e.cancelled = true;  // ends when it next waits
  } else {
    release(index);
  }
}

void RoutineScheduler::stop(RoutineId id) {
  if (id.entry == 0 || id.entry >= entries_.size()) return;
  if (entries_[id.entry].serial != id.serial) return;
  cancel(id.entry);
}

bool RoutineScheduler::isRunning(RoutineId id) const {
  return id.entry != 0 && id.entry < entries_.size() && entries_[id.entry].serial == id.serial &&
         !entries_[id.entry].cancelled;
}

void RoutineScheduler::stopAll(Component& owner) {
  if (WorldInternals::liveRoutines(owner) == 0) return;
  for (std::uint32_t i = 1; i < entries_.size() && WorldInternals::liveRoutines(owner) > 0; ++i) {
    if (entries_[i].serial != 0 && entries_[i].owner == &owner && !entries_[i].cancelled) cancel(i);
  }
}

bool RoutineScheduler::isDue(const Entry& e) const {
  if (e.serial == 0 || e.running || e.cancelled) return false;
  if (time_.frameCount < e.wakeFrame) return false;
  switch (e.wait) {
    case WaitKind::GameSeconds: return time_.gameTime + kClockSlack >= e.wakeTime;
    case WaitKind::RealSeconds: return time_.realTime + kClockSlack >= e.wakeTime;
    case WaitKind::NextFrame: return true;
    default: return false;
  }
}

// The list is fixed before anything resumes, so what starts or waits again meanwhile is left for a
// later step. Wake times 2.5, 2.5 and 2.4 with serials 7, 4 and 9 run as 9, 4, 7.
void RoutineScheduler::runDue() {
  due_.clear();
  for (std::uint32_t i = 1; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (isDue(e)) due_.push_back({e.wakeTime, e.serial, i});
  }
  std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
    return a.wakeTime != b.wakeTime ? a.wakeTime < b.wakeTime : a.serial < b.serial;
  });
  for (std::size_t k = 0; k < due_.size(); ++k) {
    Due d = due_[k];
    const Entry& e = entries_[d.entry];
    // An earlier routine of this step may have stopped this one.
    if (e.serial != d.serial || e.cancelled) continue;
    resume(d.entry);
  }
}

// wakeFrame is not checked: a wait begun earlier in the same frame ends here, while one begun
// during this step is not in the list and stays for the next.
void RoutineScheduler::runEndOfFrame() {
  due_.clear();
  for (std::uint32_t i = 1; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.serial != 0 && !e.cancelled && !e.running && e.wait == WaitKind::EndOfFrame)
      due_.push_back({0, e.serial, i});
  }
  std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.serial < b.serial; });
  for (std::size_t k = 0; k < due_.size(); ++k) {
    Due d = due_[k];
    const Entry& e = entries_[d.entry];
    if (e.serial != d.serial || e.cancelled || e.wait != WaitKind::EndOfFrame) continue;
    resume(d.entry);
  }
}

void RoutineScheduler::clear() {
  for (std::uint32_t i = 1; i < entries_.size(); ++i) {
    if (entries_[i].serial != 0) release(i);
  }
}

}  // namespace bf
