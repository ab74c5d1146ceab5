#pragma once
// The worker thread of one simulated service. Jobs are posted with the frame
// and real time at which they fall due; the main thread releases them at the
// outside-services step. In lockstep (headless runs) the main thread then
// waits until every released job, and every job those add that is due too,
// has finished: the work really runs on the worker, yet its effects (log
// lines, posted continuations) land at the same point of every run. Free mode
// (the desktop) releases without waiting, as a phone's service would behave.
//
// A job sees the time of its release (ServiceStamp), never the world's clocks:
// those belong to the main thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/calendar.h"

namespace bf {

class World;

struct ServiceStamp {
  std::uint64_t frame = 0;
  double gameTime = 0;
  double realTime = 0;
  DateTime utcNow{0, DateKind::Utc};
};

// The world's clocks now; main thread only.
ServiceStamp stampNow(const World& world);

struct JobDue {
  std::uint64_t frame = 0;  // released at this frame's services step or later
  double realTime = 0;      // and once real time has reached this
};

enum class ServiceThreading { Lockstep, Free };

class ServiceWorker {
 public:
  using Job = std::function<void(const ServiceStamp&)>;

  explicit ServiceWorker(ServiceThreading mode);
  // Stops the thread and joins it; jobs not yet released are dropped.
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  void post(JobDue due, Job job);  // any thread
  void release(const ServiceStamp& now);  // main thread, at the services step

  bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
  std::thread::id threadId() const { return thread_.get_id(); }
  // The stamp of the job running now; worker thread only.
  const ServiceStamp& currentStamp() const { return current_; }
  std::size_t queued() const;

 private:
  struct Entry {
    JobDue due;
    Job job;
  };
  void run(std::stop_token stop);
  std::deque<Entry>::iterator firstDue();

  ServiceThreading mode_;
  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  std::deque<Entry> jobs_;
  bool open_ = false;  // jobs due by released_ may run
  ServiceStamp released_;
  bool running_ = false;
  ServiceStamp current_;
  std::jthread thread_;  // last: starts once everything above exists
};

}  // namespace bf
