/*
 * Checks an address, builds the opener's argument vector and starts it through spawn_, which the
 * constructor lets callers replace. open returns true once the program has started, not once a
 * page is shown, and logs a refusal or a failed start.
 */
#include "host/services/desktop_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace bf {

namespace {

// prefix must be lower case, as only s is folded.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(Log& log, Spawn spawn) : log_(log), spawn_(std::move(spawn)) {}

std::vector<std::string> DesktopUrlOpener::commandFor(std::string_view url, std::string& error) {
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://")) rest = 8;
  else if (startsWithNoCase(url, "http://")) rest = 7;
  else {
    error = "refused to open '" + std::string(url) + "': only http and https addresses are opened";
    return {};
  }
  if (url.size() == rest || url[rest] == '/') {
    error = "refused to open '" + std::string(url) + "': no host";
    return {};
  }
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7f) {
      error = "refused to open an address with a space, control or non-ASCII character";
      return {};
    }
  }
  error.clear();
  return {"xdg-open", std::string(url)};
}

std::optional<std::string> DesktopUrlOpener::spawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow argv's strings, which outlive the spawn call.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  // posix_spawnp returns the error number itself instead of setting errno.
  if (rc != 0) return "could not start " + argv[0] + ": " + std::strerror(rc);
  // Takes pid by copy because the detached thread may outlive this call; a signal only restarts
  // the wait.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

bool DesktopUrlOpener::open(std::string_view url) {
  std::string error;
  const auto argv = commandFor(url, error);
  if (argv.empty()) {
    log_.error(error);
    return false;
  }
  if (auto failed = spawn_(argv)) {
    log_.error(*failed);
    return false;
  }
  return true;
}

}  // namespace bf
