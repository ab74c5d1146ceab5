/*
 * Holds calls until both the game clock and the frame count reach them. runDue() moves the due
 * ones from calls_ into due_, sorts them and runs them from there. Cancelling only marks entries
 * in both lists; runDue() skips or drops them later.
 */
#include "host/delayed_calls.h"

#include <algorithm>

#include "platform/component.h"

namespace bf {

namespace {
constexpr double kClockSlack = 1e-9;  // see routine_scheduler.cpp
}

void DelayedCalls::schedule(Component& owner, const OperationInfo& op, double delaySeconds, OpArg arg) {
  // The frame bound holds even with no delay: scheduled in frame 10, a call runs in frame 11 at
  // the earliest.
  calls_.push_back({&owner, &op, std::move(arg), time_.gameTime + delaySeconds, time_.frameCount + 1,
                    nextOrder_++, false});
}

void DelayedCalls::cancel(Component& owner, std::string_view operation) {
  for (auto& c : calls_)
    if (c.owner == &owner && c.op->name == operation) c.cancelled = true;
  for (auto& c : due_)
    if (c.owner == &owner && c.op->name == operation) c.cancelled = true;
}

void DelayedCalls::cancelAll(Component& owner) {
  for (auto& c : calls_)
    if (c.owner == &owner) c.cancelled = true;
  for (auto& c : due_)
    if (c.owner == &owner) c.cancelled = true;
}

// An empty name matches any operation of the owner. Calls already taken into the running batch do
// not count.
bool DelayedCalls::pending(const Component& owner, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == &owner && (operation.empty() || c.op->name == operation);
  });
}

void DelayedCalls::runDue() {
  due_.clear();
  auto isDue = [&](const Call& c) {
    return !c.cancelled && time_.frameCount >= c.dueFrame && time_.gameTime + kClockSlack >= c.dueTime;
  };
  for (auto& c : calls_)
    if (isDue(c)) due_.push_back(std::move(c));
  // Entries moved out above still pass isDue(), as a move leaves their plain time and frame
  // numbers unchanged, so they are erased here.
  std::erase_if(calls_, [&](const Call& c) { return c.cancelled || isDue(c); });
  std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
    return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
  });
  // A call may schedule or cancel others; new ones land in calls_, cancels also
  // reach the rest of due_.
  for (std::size_t i = 0; i < due_.size(); ++i) {
    if (due_[i].cancelled) continue;
    Component* owner = due_[i].owner;
    const OperationInfo* op = due_[i].op;
    OpArg arg = due_[i].arg;
    op->call(*owner, arg);
  }
  due_.clear();
}

}  // namespace bf
