#pragma once
// The pending result of an asynchronous call to an outside service: it ends
// once, as completed (with a result), faulted or cancelled. Continuations are
// plain (run on whichever thread ends the task, or at once on the caller's
// thread when it has already ended) or posted to the main thread.
#include <cassert>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/main_thread.h"

namespace bf {

enum class TaskStatus { Pending, Completed, Faulted, Cancelled };

// The result of a task that yields nothing.
using NoResult = std::monostate;

template <class T>
class TaskSource;

template <class T>
class Task {
 public:
  using Continuation = std::function<void(const Task&)>;

  TaskStatus status() const {
    std::lock_guard lock(state_->mutex);
    return state_->status;
  }
  bool isDone() const { return status() != TaskStatus::Pending; }
  bool isCompleted() const { return status() == TaskStatus::Completed; }
  bool isFaulted() const { return status() == TaskStatus::Faulted; }
  bool isCancelled() const { return status() == TaskStatus::Cancelled; }

  // Only once completed.
  const T& result() const {
    std::lock_guard lock(state_->mutex);
    assert(state_->result && "result of a task that did not complete");
    return *state_->result;
  }
  std::string error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
  }

  void continueWith(Continuation fn) const {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status == TaskStatus::Pending) {
        state_->continuations.push_back(std::move(fn));
        return;
      }
    }
    fn(*this);
  }

  void continueWithOnMainThread(MainThread& main, Continuation fn) const {
    continueWith([&main, fn = std::move(fn)](const Task& t) { main.post([fn, t] { fn(t); }); });
  }

 private:
  friend class TaskSource<T>;
  struct State {
    mutable std::mutex mutex;
    TaskStatus status = TaskStatus::Pending;
    std::optional<T> result;
    std::string error;
    std::vector<Continuation> continuations;
  };
  explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

// The service's end of a task.
template <class T>
class TaskSource {
 public:
  TaskSource() : state_(std::make_shared<typename Task<T>::State>()) {}
  Task<T> task() const { return Task<T>(state_); }

  void complete(T value) { finish(TaskStatus::Completed, std::move(value), {}); }
  void fault(std::string error) { finish(TaskStatus::Faulted, std::nullopt, std::move(error)); }
  void cancel() { finish(TaskStatus::Cancelled, std::nullopt, {}); }

 private:
  void finish(TaskStatus status, std::optional<T> value, std::string error) {
    std::vector<typename Task<T>::Continuation> run;
    {
      std::lock_guard lock(state_->mutex);
      assert(state_->status == TaskStatus::Pending && "a task ends once");
      state_->status = status;
      state_->result = std::move(value);
      state_->error = std::move(error);
      run.swap(state_->continuations);
    }
    Task<T> t(state_);
    for (auto& fn : run) fn(t);
  }
  std::shared_ptr<typename Task<T>::State> state_;
};

}  // namespace bf
