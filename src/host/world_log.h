#pragma once
// The log of one world: an spdlog logger of its own (never in spdlog's global
// registry) writing to the console, plus an in-memory record of every line.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace spdlog {
class logger;
}

namespace bf {

class WorldLog final : public Log {
 public:
  WorldLog(std::string name, bool toConsole);
  ~WorldLog() override;

  void write(LogLevel level, std::string_view message) override;
  std::vector<std::string> lines() const override;
  std::size_t lineCount() const override;

 private:
  std::shared_ptr<spdlog::logger> logger_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace bf
