// The real binary killed (SIGKILL) at random moments while it writes preferences:
// every write that had returned is in the file afterwards, and the file passes
// SQLite's integrity check and opens as it is. The writes come from a scenario
// script of `pref int` lines run with --trace, which prints each command just
// before it runs: a printed line says that every write before it has returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/sqlite_pref_store.h"
#include "support/brawlfield_process.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 3000;

// Writes of distinct keys, and one key counted up, so that both a lost key and
// an old value of a key written many times show.
std::string writingScript() {
  std::ostringstream s;
  for (int i = 0; i < kWrites; ++i) {
    s << "pref int key" << i << ' ' << i * 7 << '\n';
    s << "pref int counter " << i << '\n';
  }
  s << "pref string done yes\n";
  return s.str();
}

struct Trial {
  bool exited = false;  // ran to its end before the kill
  int returned = -1;    // writes of key0..key(returned) had all returned
  std::string output;
};

// Starts the run, kills it after `delay` (unless it ended first) and reads what it printed.
Trial runAndKill(const fs::path& script, const fs::path& dataDir, std::chrono::microseconds delay) {
  const fs::path out = dataDir.parent_path() / "out.txt";
  std::vector<std::string> args = {test::brawlfieldExecutable().string(), "run", "--script", script.string(),
                                   "--data-dir", dataDir.string(), "--trace"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  // Under the address sanitizer, a process killed mid-run has no leaks worth a report.
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("ASAN_OPTIONS=", 0) != 0) vars.emplace_back(*e);
  vars.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  Trial t;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return t;
  // Watched rather than slept through, so a run that ends first is not waited on.
  const auto deadline = std::chrono::steady_clock::now() + delay;
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  if (ended == 0) {
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0) {
    }
  }
  t.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ostringstream text;
  text << std::ifstream(out).rdbuf();
  t.output = text.str();
  // The last command printed was about to run: the ones before it had returned.
  // Whole lines only: the kill may cut the last one short.
  std::istringstream lines(t.output.substr(0, t.output.rfind('\n') + 1));
  int printed = -1;
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("pref int key");
    if (at != std::string::npos) printed = std::max(printed, std::stoi(line.substr(at + 12)));
  }
  t.returned = t.exited ? kWrites - 1 : printed - 1;
  return t;
}

struct Stored {
  std::string integrity;
  std::map<std::string, std::int64_t> ints;
};

Stored readWithSqlite(const fs::path& file) {
  Stored s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    s.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return s;
  }
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr);
  while (sqlite3_step(q) == SQLITE_ROW) s.integrity += reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
  sqlite3_finalize(q);
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE type = 1", -1, &q, nullptr);
  while (sqlite3_step(q) == SQLITE_ROW)
    s.ints[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] = sqlite3_column_int64(q, 1);
  sqlite3_finalize(q);
  sqlite3_close(db);
  return s;
}

TEST(PrefStoreKill, EveryReturnedWriteSurvivesAKillAtARandomMoment) {
  test::TempDir dir;
  const fs::path script = dir.path / "writes.script";
  std::ofstream(script) << writingScript();

  // One whole run first: how long the writing takes on this machine and build.
  const auto started = std::chrono::steady_clock::now();
  const Trial whole = runAndKill(script, dir.path / "whole", std::chrono::seconds(60));
  const auto length = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  ASSERT_TRUE(whole.exited) << whole.output.substr(0, 2000);
  ASSERT_EQ(readWithSqlite(dir.path / "whole" / "prefs.sqlite").ints.at("counter"), kWrites - 1);

  // At least kTrials kills; on a busy machine the moments drift against the one
  // measured run, so more trials follow (up to kMaxTrials) until enough kills
  // have landed among the writes.
  constexpr int kTrials = 30, kMaxTrials = 120, kWanted = kTrials / 3;
  std::mt19937 rng(20261226);
  std::uniform_int_distribution<long long> at(0, length.count());
  int killedWhileWriting = 0;
  int trials = 0;
  for (int trial = 0; trial < kMaxTrials && (trial < kTrials || killedWhileWriting < kWanted); ++trial) {
    ++trials;
    SCOPED_TRACE("trial " + std::to_string(trial));
    const fs::path data = dir.path / ("trial" + std::to_string(trial));
    const Trial t = runAndKill(script, data, std::chrono::microseconds(at(rng)));
    const fs::path file = data / "prefs.sqlite";
    if (!fs::exists(file)) {
      EXPECT_LT(t.returned, 0) << "writes returned, yet there is no file";
      continue;
    }
    const Stored s = readWithSqlite(file);
    EXPECT_EQ(s.integrity, "ok");
    if (!t.exited && t.returned >= 0) ++killedWhileWriting;
    for (int i = 0; i <= t.returned; ++i) {
      const auto it = s.ints.find("key" + std::to_string(i));
      if (it == s.ints.end()) {
        ADD_FAILURE() << "key" << i << " returned but is not in the file (" << t.returned + 1 << " returned)";
        break;
      }
      EXPECT_EQ(it->second, i * 7);
    }
    if (t.returned >= 0) {
      // The last counter write that returned, or the one after it, which may have
      // reached the disk before the kill without its line being printed.
      const auto c = s.ints.find("counter");
      ASSERT_NE(c, s.ints.end());
      EXPECT_GE(c->second, t.returned);
    }
    // The store itself opens it as it is: nothing moved aside as damaged.
    auto store = SqlitePrefStore::open(file, nullptr);
    EXPECT_FALSE(store->movedAside());
    if (t.returned >= 0) {
      EXPECT_EQ(store->getInt("key" + std::to_string(t.returned), -1), t.returned * 7);
    }
  }
  std::printf("pref kill trials: %d, killed while writing: %d, whole run %.0f ms\n", trials, killedWhileWriting,
              static_cast<double>(length.count()) / 1000.0);
  EXPECT_GE(killedWhileWriting, kWanted) << "too few kills landed among the writes to say anything";
}

}  // namespace
}  // namespace bf
