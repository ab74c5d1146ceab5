/*
 * Collects callbacks from any thread under a mutex and runs them on the thread that built the
 * queue.
 */
#include "host/services/main_thread_queue.h"

#include <cassert>

namespace bf {

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(fn));
}

bool MainThreadQueue::isMainThread() const { return std::this_thread::get_id() == mainThread_; }

void MainThreadQueue::drain() {
  assert(isMainThread() && "the main-thread queue is drained off the main thread");
  std::vector<std::function<void()>> run;
  {
    std::lock_guard lock(mutex_);
    // Callbacks run after the lock is released, so one that posts does not deadlock on mutex_.
    run.swap(items_);
  }
  for (auto& fn : run) fn();
}

std::size_t MainThreadQueue::size() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace bf
