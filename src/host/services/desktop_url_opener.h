#pragma once
// Opens web addresses with the desktop's opener (xdg-open), started directly with
// an argument vector: no shell ever reads the address. Only http and https
// addresses without spaces or control characters are handed on.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/url_opener.h"

namespace bf {

class Log;

class DesktopUrlOpener final : public UrlOpener {
 public:
  // Starts a program from an argument vector (argv[0] looked up on PATH);
  // returns an error text, or none once started.
  using Spawn = std::function<std::optional<std::string>(const std::vector<std::string>& argv)>;

  explicit DesktopUrlOpener(Log& log, Spawn spawn = spawnDetached);

  bool open(std::string_view url) override;

  // The argument vector that opens `url`, or the reason it is refused.
  static std::vector<std::string> commandFor(std::string_view url, std::string& error);
  // posix_spawnp, reaped by a waiter thread so no zombie is left.
  static std::optional<std::string> spawnDetached(const std::vector<std::string>& argv);

 private:
  Log& log_;
  Spawn spawn_;
};

}  // namespace bf
