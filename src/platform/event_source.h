#pragma once
// A list of subscribers to one event of an outside service. Each subscription
// gets its own token, so unsubscribing one handler never drops another. Safe to
// subscribe, unsubscribe and emit from any thread: some services raise their
// events on a worker thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace bf {

struct SubscriptionToken {
  std::uint64_t id = 0;  // 0 names no subscription
  explicit operator bool() const { return id != 0; }
  bool operator==(const SubscriptionToken&) const = default;
};

template <class... Args>
class EventSource {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionToken subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    SubscriptionToken token{++lastId_};
    entries_.push_back({token.id, std::make_shared<Handler>(std::move(handler))});
    return token;
  }

  // False when the token names no live subscription (already gone, or never made).
  bool unsubscribe(SubscriptionToken token) {
    std::lock_guard lock(mutex_);
    return std::erase_if(entries_, [&](const Entry& e) { return e.id == token.id; }) > 0;
  }

  std::size_t subscriberCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

  // Calls every handler in subscription order. A handler may subscribe or
  // unsubscribe: one unsubscribed during the emit is not called afterwards,
  // one added during it waits for the next emit.
  void emit(const Args&... args) const {
    std::vector<Entry> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = entries_;
    }
    for (const Entry& e : snapshot) {
      if (!stillSubscribed(e.id)) continue;
      (*e.handler)(args...);
    }
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Handler> handler;
  };

  bool stillSubscribed(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
      if (e.id == id) return true;
    return false;
  }

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::uint64_t lastId_ = 0;
};

}  // namespace bf
