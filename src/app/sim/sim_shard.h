#pragma once
// A shard of a simulator run, and the file it leaves for `brawlfield sim merge`.
//
// Shard K of N holds the players whose number leaves K - 1 when divided by N, so
// the shards of a run are disjoint and cover it, and each gets a fair share of
// early and late numbers. Its file is JSON lines: a header naming the run
// (seed, every option the figures depend on, the build and the game data, by
// fingerprint) and the shard; one record per player, in player order; a closing
// line with the count, wall time and threads. A file cut short, even at a line's
// end, lacks the closing line; a shard of another run has another header.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/player_run.h"
#include "app/sim/sim_options.h"

namespace bf::sim {

struct Shard {
  int index = 1;  // from 1
  int count = 1;
  bool operator==(const Shard&) const = default;
};

constexpr int kMaxShards = 10000;

// "K/N" with 1 <= K <= N <= kMaxShards, in plain decimal; else nothing, and
// `why` (when given) says what is wrong.
std::optional<Shard> parseShard(std::string_view text, std::string* why = nullptr);
std::string shardName(Shard s);
// The numbers of the players of shard `s` of a run of `players`, ascending.
std::vector<int> playersOfShard(int players, Shard s);

// Everything the figures of a run depend on: two shards with the same identity
// are parts of one run. Holds the fingerprints of this executable and of the
// game data it reads.
nlohmann::ordered_json runIdentity(const SimOptions& options);

// One shard's file, as read back.
struct ShardFile {
  std::filesystem::path path;
  nlohmann::ordered_json run;  // the run's identity, as written
  SimOptions options;          // what the sum needs of it: players, levels, first level
  Shard shard;
  std::vector<int> players;    // ascending, every player of the shard
  std::vector<PlayerResult> results;  // results[i] is players[i]'s
  double wallSeconds = 0;
  int threads = 1;
};

// Reads and checks one shard's file; a missing, unreadable, truncated or
// malformed one throws std::runtime_error whose message starts with the path.
ShardFile readShardFile(const std::filesystem::path& path);

// Writes a shard's file. Opened before the players run, so a path that cannot
// be written is refused before the work; written to a side file and renamed
// over `path` at `finish`, so a task killed half-way leaves no file that looks
// whole. Without `finish` the side file goes.
class ShardWriter {
 public:
  ShardWriter(std::filesystem::path path, const SimOptions& options, Shard shard);
  ~ShardWriter();
  ShardWriter(const ShardWriter&) = delete;
  ShardWriter& operator=(const ShardWriter&) = delete;

  // `results[i]` is the result of player `players[i]`.
  void finish(const std::vector<int>& players, const std::vector<PlayerResult>& results, double wallSeconds,
              int threads);

 private:
  std::filesystem::path path_, part_;
  std::ofstream file_;
  nlohmann::ordered_json header_;
  bool finished_ = false;
};

// The records' own form, apart so tests can build and break files line by line.
nlohmann::ordered_json playerRecord(int player, const PlayerResult& r);

}  // namespace bf::sim
