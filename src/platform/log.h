#pragma once
// The debug log of one world. Lines go to the console and are also recorded in
// memory, where scripts and tests read them. Safe to write from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace bf {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
 public:
  virtual ~Log() = default;
  virtual void write(LogLevel level, std::string_view message) = 0;
  // Every line written since the world started, oldest first (copied: thread-safe).
  virtual std::vector<std::string> lines() const = 0;
  virtual std::size_t lineCount() const = 0;

  void debug(std::string_view m) { write(LogLevel::Debug, m); }
  void info(std::string_view m) { write(LogLevel::Info, m); }
  void warn(std::string_view m) { write(LogLevel::Warn, m); }
  void error(std::string_view m) { write(LogLevel::Error, m); }
};

}  // namespace bf
