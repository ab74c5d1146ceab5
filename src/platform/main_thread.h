#pragma once
// Hands work to the main thread: a callback posted from any thread runs on the
// main thread at the outside-services step of a frame, in the order posted,
// never inside the call that posted it.
#include <functional>

namespace bf {

class MainThread {
 public:
  virtual ~MainThread() = default;
  virtual void post(std::function<void()> fn) = 0;
  virtual bool isMainThread() const = 0;
};

}  // namespace bf
