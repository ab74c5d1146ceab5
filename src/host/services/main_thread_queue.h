#pragma once
// The main-thread hand-off: a thread-safe queue of callbacks, drained at the
// outside-services step of each frame in the order they were posted.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/main_thread.h"

namespace bf {

class MainThreadQueue final : public MainThread {
 public:
  // The thread that constructs the queue is the main thread.
  MainThreadQueue();
  void post(std::function<void()> fn) override;
  bool isMainThread() const override;

  // Runs what was posted before the call; what those callbacks post waits for
  // the next drain, so a callback that posts itself cannot stall a frame.
  void drain();
  std::size_t size() const;

 private:
  std::thread::id mainThread_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> items_;
};

}  // namespace bf
