#include "host/services/service_worker.h"

#include <cassert>

#include "host/world_impl.h"

namespace bf {

ServiceStamp stampNow(const World& world) {
  ServiceStamp s;
  s.frame = world.time().frameCount;
  s.gameTime = world.time().gameTime;
  s.realTime = world.time().realTime;
  if (const auto& cal = world.impl().calendar) s.utcNow = cal->utcNow();
  return s;
}

ServiceWorker::ServiceWorker(ServiceThreading mode)
    : mode_(mode), thread_([this](std::stop_token st) { run(st); }) {}

ServiceWorker::~ServiceWorker() {
  thread_.request_stop();
  {
    std::lock_guard lock(mutex_);
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void ServiceWorker::post(JobDue due, Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({due, std::move(job)});
  }
  wake_.notify_all();
}

std::size_t ServiceWorker::queued() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

std::deque<ServiceWorker::Entry>::iterator ServiceWorker::firstDue() {
  if (!open_) return jobs_.end();
  // Fixed frames of 1/60 s do not sum exactly: a due time a hair ahead counts.
  constexpr double kSlack = 1e-9;
  for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
    if (it->due.frame <= released_.frame && it->due.realTime <= released_.realTime + kSlack) return it;
  return jobs_.end();
}

void ServiceWorker::release(const ServiceStamp& now) {
  assert(!onWorkerThread() && "a service worker released from itself");
  std::unique_lock lock(mutex_);
  open_ = true;
  released_ = now;
  // Most frames nothing falls due: waking the worker then is a pair of futex
  // calls per frame for nothing, a third of a headless frame's cost.
  if (!running_ && firstDue() == jobs_.end()) {
    if (mode_ == ServiceThreading::Lockstep) open_ = false;
    return;
  }
  wake_.notify_all();
  if (mode_ != ServiceThreading::Lockstep) return;
  idle_.wait(lock, [&] { return !running_ && firstDue() == jobs_.end(); });
  // Closed until the next release: a job the main thread posts from here on,
  // even one already due, must not run beside it.
  open_ = false;
}

void ServiceWorker::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!wake_.wait(lock, stop, [&] { return firstDue() != jobs_.end(); })) return;
    auto it = firstDue();
    Job job = std::move(it->job);
    jobs_.erase(it);
    running_ = true;
    current_ = released_;
    lock.unlock();
    job(current_);
    lock.lock();
    running_ = false;
    idle_.notify_all();
  }
}

}  // namespace bf
