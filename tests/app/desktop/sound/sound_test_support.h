#pragma once
// Shared by the sound tests: an environment variable set for one test and put
// back after it, a log that keeps its lines, and measures of a mono signal.
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"

namespace bf::test {

// SDL reads its driver choice from the environment when it starts audio.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class RecordingLog final : public Log {
 public:
  void write(LogLevel, std::string_view m) override {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(m);
  }
  std::vector<std::string> lines() const override {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::size_t lineCount() const override {
    std::lock_guard lock(mutex_);
    return lines_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

inline double rmsOf(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  if (to <= from) return 0;
  double e = 0;
  for (std::size_t i = from; i < to; ++i) e += static_cast<double>(s[i]) * static_cast<double>(s[i]);
  return std::sqrt(e / static_cast<double>(to - from));
}

// Zero crossings as a pitch, in hertz: close to the frequency of a clean tone.
inline double crossingHz(const std::vector<float>& s, std::size_t from, std::size_t to, int rate) {
  to = std::min(to, s.size());
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return to > from ? n * 0.5 * rate / static_cast<double>(to - from) : 0;
}

}  // namespace bf::test
