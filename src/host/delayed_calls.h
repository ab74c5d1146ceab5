#pragma once
// Delayed calls by operation name (`invoke("GhostStateTimeOff", 4)`), on the game
// clock. Separate from routines: stopping routines or deactivating the object
// leaves them alone; destroying the component or cancelInvoke ends them. Due
// calls run by due time, then by the order they were scheduled; one of 0 s runs
// in the next frame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/reflection.h"
#include "platform/time.h"

namespace bf {

class Component;

class DelayedCalls {
 public:
  explicit DelayedCalls(const Time& time) : time_(time) {
    // A level keeps a few dozen calls pending; room for them up front.
    calls_.reserve(64);
    due_.reserve(64);
  }

  void schedule(Component& owner, const OperationInfo& op, double delaySeconds, OpArg arg = {});
  void cancel(Component& owner, std::string_view operation);
  void cancelAll(Component& owner);
  bool pending(const Component& owner, std::string_view operation) const;
  void runDue();
  std::size_t size() const { return calls_.size(); }

 private:
  struct Call {
    Component* owner;
    const OperationInfo* op;
    OpArg arg;
    double dueTime;
    std::uint64_t dueFrame;
    std::uint64_t order;
    bool cancelled;
  };
  const Time& time_;
  std::vector<Call> calls_;
  std::vector<Call> due_;
  std::uint64_t nextOrder_ = 1;
};

}  // namespace bf
