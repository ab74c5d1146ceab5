// `sim merge`: the shards of a run, merged, print byte for byte what the run in
// one process prints (its throughput aside), however the run is cut and in
// whatever order the files come; a run with a shard missing, twice, or of
// another run is refused naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim/report_html.h"
#include "app/sim/sim_command.h"
#include "app/sim/sim_merge.h"
#include "app/sim/sim_report.h"
#include "app/sim/sim_shard.h"
#include "support/brawlfield_process.h"

namespace bf::sim {
namespace {

// The printout without its throughput, which is the one part that differs.
std::string withoutThroughput(const std::string& printed) {
  if (!printed.empty() && printed.front() == '{') {
    const std::size_t at = printed.find(",\"throughput\":");
    EXPECT_NE(at, std::string::npos) << printed;
    return printed.substr(0, at);
  }
  const std::size_t at = printed.find("\nthroughput: ");
  EXPECT_NE(at, std::string::npos) << printed;
  return printed.substr(0, at + 1);
}

std::string printed(const SimResult& r, bool json) {
  std::ostringstream out;
  if (json) printJson(r, out);
  else printTable(r, out);
  return out.str();
}

// Runs shard k of `count` for every k through the command, as `--shard k/count --out F` does.
std::vector<std::filesystem::path> runShards(SimOptions o, int count, const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (int k = 1; k <= count; ++k) {
    o.shard = k;
    o.shards = count;
    o.out = dir / ("shard-" + std::to_string(k) + "-of-" + std::to_string(count) + ".jsonl");
    std::ostringstream out, err;
    EXPECT_EQ(runSimCommand(o, out, err, false), 0) << err.str();
    EXPECT_NE(out.str().find("shard " + shardName({k, count}) + ": "), std::string::npos) << out.str();
    files.push_back(o.out);
  }
  return files;
}

TEST(SimulatorShards, MergedShardsPrintWhatTheWholeRunPrints) {
  struct Run {
    const char* name;
    SimOptions options;
  };
  std::vector<Run> runs(2);
  runs[0].name = "five players";
  runs[0].options.players = 5;
  runs[0].options.levels = 2;
  runs[0].options.seed = 5;
  runs[0].options.threads = 2;
  // Late levels, revives declined and one attempt each: players stop, and the
  // stopped ones are listed in player order.
  runs[1].name = "players who stop";
  runs[1].options.players = 6;
  runs[1].options.levels = 3;
  runs[1].options.firstLevel = 20;
  runs[1].options.seed = 3;
  runs[1].options.threads = 3;
  runs[1].options.attemptCap = 1;
  runs[1].options.bot.takeRevives = false;
  test::TempDir dir;
  for (const Run& run : runs) {
    const SimResult whole = runSimulation(run.options);
    if (run.options.attemptCap == 1) {
      ASSERT_GE(whole.stuck.size(), 2u) << run.name << ": no player stopped";
    }
    for (int count : {1, 3, 7}) {
      std::vector<std::filesystem::path> files = runShards(run.options, count, dir.path);
      // Any order of the files.
      std::reverse(files.begin(), files.end());
      if (files.size() > 2) std::swap(files[0], files[1]);
      const SimResult merged = mergeShards(files);
      for (bool json : {false, true}) {
        const std::string want = printed(whole, json), got = printed(merged, json);
        EXPECT_EQ(withoutThroughput(got), withoutThroughput(want)) << run.name << " in " << count << (json ? ", json" : "");
      }
      // The command prints the same.
      std::ostringstream out, err;
      const std::filesystem::path page = dir.path / "merged.html";
      EXPECT_EQ(runMergeCommand(files, true, page, out, err), 0) << err.str();
      EXPECT_EQ(out.str(), printed(merged, true)) << run.name << " in " << count;
      // Its report is the one-process run's, page for page: the shards carry
      // every option the page states and every figure it draws.
      std::ifstream merged_page(page, std::ios::binary);
      std::ostringstream written;
      written << merged_page.rdbuf();
      EXPECT_EQ(written.str(), renderReport(run.options, {{bot::steeringName(run.options.bot.steering), whole}}))
          << run.name << " in " << count;
      // The throughput counts every shard's threads.
      int threads = 0;
      for (int k = 1; k <= count; ++k)
        threads += threadsFor(run.options, static_cast<int>(playersOfShard(run.options.players, {k, count}).size()));
      EXPECT_EQ(merged.threads, threads) << run.name << " in " << count;
      EXPECT_GT(merged.wallSeconds, 0) << run.name << " in " << count;
    }
  }
}

// Three shards of one run, written straight from made-up results, and files
// that break the run in each way a merge must refuse.
TEST(ShardMerge, ARunWithAShardMissingTwiceOrOfAnotherRunIsRefusedNamingTheFile) {
  test::TempDir dir;
  auto write = [&](const std::string& name, SimOptions o, Shard s) {
    const auto path = dir.path / name;
    const std::vector<int> players = playersOfShard(o.players, s);
    std::vector<PlayerResult> results(players.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
      results[i].levels.resize(1);
      results[i].levels[0].attempts = players[i] + 1;
      results[i].levels[0].wins = 1;
      results[i].levelsWon = 1;
    }
    ShardWriter w(path, o, s);
    w.finish(players, results, 1.0, 1);
    return path;
  };
  SimOptions run;
  run.players = 5;
  run.seed = 7;
  const auto a = write("a.jsonl", run, {1, 3}), b = write("b.jsonl", run, {2, 3}), c = write("c.jsonl", run, {3, 3});
  const SimResult merged = mergeShards({c, a, b});
  ASSERT_EQ(merged.levels.size(), 1u);
  EXPECT_EQ(merged.levels[0].attempts, 1 + 2 + 3 + 4 + 5);
  EXPECT_EQ(merged.levels[0].wins, 5);

  SimOptions otherSeed = run;
  otherSeed.seed = 8;
  SimOptions otherBot = run;
  otherBot.bot.takeRevives = false;
  const auto foreignSeed = write("seed8.jsonl", otherSeed, {3, 3});
  const auto foreignBot = write("declined.jsonl", otherBot, {3, 3});
  const auto cutInTwo = write("halves.jsonl", run, {2, 2});
  const auto copyOfB = dir.path / "b-again.jsonl";
  std::filesystem::copy_file(b, copyOfB);
  const auto missing = dir.path / "never-written.jsonl";
  struct Refused {
    const char* name;
    std::vector<std::filesystem::path> files;
    std::string says;
  };
  const std::vector<Refused> cases = {
      {"a shard missing", {a, c}, "shard 2/3 of the run of " + a.string() + " missing"},
      {"two missing", {b}, "shards 1/3, 3/3 of the run of " + b.string() + " missing"},
      {"a file missing", {a, b, missing}, missing.string() + ": no such file"},
      {"a shard twice", {a, b, copyOfB, c}, copyOfB.string() + ": shard 2/3 again (" + b.string() + " is that shard too)"},
      {"another seed", {a, b, foreignSeed}, foreignSeed.string() + ": a shard of another run than " + a.string() + " (seed 8, not 7)"},
      {"another option", {foreignBot, a, b}, a.string() + ": a shard of another run than " + foreignBot.string() + " (revives true, not false)"},
      {"cut in another number", {a, b, cutInTwo}, cutInTwo.string() + ": "},
      {"no files", {}, "sim merge wants the shard files of a run"},
  };
  for (const Refused& r : cases) {
    try {
      mergeShards(r.files);
      ADD_FAILURE() << r.name << ": merged";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(r.says, 0), 0u) << r.name << ": " << e.what();
    }
  }
}

// The real executable: `--shard K/N --out F` for each K, then `sim merge`,
// print what `sim` prints, as text and as JSON; a bad merge exits 2 naming the file.
TEST(SimulatorShards, TheCommandLineRunsShardsAndMergesThem) {
  ASSERT_TRUE(std::filesystem::exists(test::brawlfieldExecutable())) << test::brawlfieldExecutable();
  const std::vector<std::string> run = {"sim", "--players", "3", "--levels", "1", "--seed", "9", "--revive", "decline"};
  test::TempDir dir;
  std::vector<std::string> files;
  for (int k = 1; k <= 2; ++k) {
    std::string name = "s";  // appended: GCC 12 warns falsely on "text" + std::string
    name += std::to_string(k);
    name += ".jsonl";
    files.push_back((dir.path / name).string());
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--shard", std::to_string(k) + "/2", "--out", files.back()});
    const test::ProcessResult r = test::runBrawlfield(args);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.rfind("shard " + std::to_string(k) + "/2: " + (k == 1 ? "2" : "1") + " of 3 players in ", 0), 0u)
        << r.output;
  }
  for (bool json : {false, true}) {
    std::vector<std::string> whole = run, merge = {"sim", "merge", files[1], files[0]};
    if (json) {
      whole.push_back("--json");
      merge.push_back("--json");
    }
    const test::ProcessResult one = test::runBrawlfield(whole), merged = test::runBrawlfield(merge);
    ASSERT_EQ(one.status, 0) << one.output;
    ASSERT_EQ(merged.status, 0) << merged.output;
    EXPECT_EQ(withoutThroughput(merged.output), withoutThroughput(one.output)) << (json ? "json" : "text");
  }
  const std::string missing = (dir.path / "s3.jsonl").string();
  struct Refused {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Refused> cases = {
      {{"sim", "merge", files[0], missing}, "brawlfield: " + missing + ": no such file\n"},
      {{"sim", "merge", files[0]}, "brawlfield: shard 2/2 of the run of " + files[0] + " missing\n"},
      {{"sim", "--seed", "9", "merge", files[0], files[1]},
       "brawlfield: sim merge takes the run's options from its shards; --seed is not for it\n"},
      {{"sim", "merge"}, "files is required"},
  };
  for (const Refused& c : cases) {
    const test::ProcessResult r = test::runBrawlfield(c.args);
    EXPECT_EQ(r.status, 2) << c.args.back() << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args.back() << "\n" << r.output;
  }
}

}  // namespace
}  // namespace bf::sim
