#pragma once
// Runs the real `brawlfield` of this build as a child process, the way a person
// or a script starts it: its exit status and everything it printed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bf::test {

// The executable sits beside the tests directory of the same build.
inline std::filesystem::path brawlfieldExecutable() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "brawlfield";
}

// A fresh folder under the system's temporary one, removed with all it holds.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bf-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

struct ProcessResult {
  int status = -1;     // the exit status; -1 when it could not start or was killed
  std::string output;  // stdout and stderr, interleaved as written
};

// `env` entries NAME=VALUE replace the inherited variable of that name; the
// child's leak check is off (Mesa keeps allocations to the end of the process).
inline ProcessResult runProcess(std::vector<std::string> argv, const std::vector<std::string>& env = {}) {
  std::vector<std::string> vars;
  auto overridden = [&](const std::string& v) {
    for (const auto& e : env)
      if (v.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
    return v.rfind("ASAN_OPTIONS=", 0) == 0;
  };
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) vars.emplace_back(*e);
  vars.insert(vars.end(), env.begin(), env.end());
  vars.emplace_back("ASAN_OPTIONS=detect_leaks=0");

  std::string log = (std::filesystem::temp_directory_path() / "bf-process-XXXXXX").string();
  const int fd = mkstemp(log.data());
  if (fd < 0) return {};
  close(fd);
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(s.data());
  a.push_back(nullptr);
  for (auto& s : vars) e.push_back(s.data());
  e.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  ProcessResult r;
  if (posix_spawn(&pid, a[0], &files, nullptr, a.data(), e.data()) == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  std::ostringstream text;
  text << std::ifstream(log).rdbuf();
  r.output = text.str();
  std::filesystem::remove(log);
  return r;
}

inline ProcessResult runBrawlfield(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  std::vector<std::string> argv = {brawlfieldExecutable().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProcess(std::move(argv), env);
}

}  // namespace bf::test
