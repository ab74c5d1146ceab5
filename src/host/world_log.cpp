/*
 * Sends each message to two places: the list in memory, which takes every level, and a private
 * spdlog logger. The mutex guards the list alone and is released before spdlog is called.
 */
#include "host/world_log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace bf {

WorldLog::WorldLog(std::string name, bool toConsole) {
  std::vector<spdlog::sink_ptr> sinks;
  // Without the console the logger has no sink, and messages are only recorded.
  if (toConsole) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  // Constructed directly, so the logger stays out of spdlog's process-wide registry.
  logger_ = std::make_shared<spdlog::logger>(std::move(name), sinks.begin(), sinks.end());
  logger_->set_pattern("[%H:%M:%S.%e] [%n] [%l] %v");
  // An spdlog logger starts at info, which would drop debug messages.
  logger_->set_level(spdlog::level::debug);
}

WorldLog::~WorldLog() = default;

void WorldLog::write(LogLevel level, std::string_view message) {
  {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(message);
  }
  spdlog::level::level_enum l = spdlog::level::info;
  switch (level) {
    case LogLevel::Debug: l = spdlog::level::debug; break;
    case LogLevel::Info: l = spdlog::level::info; break;
    case LogLevel::Warn: l = spdlog::level::warn; break;
    case LogLevel::Error: l = spdlog::level::err; break;
  }
  // Passed as an argument, so braces in the message are not read as format fields.
  logger_->log(l, "{}", message);
}

std::vector<std::string> WorldLog::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::size_t WorldLog::lineCount() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

}  // namespace bf
