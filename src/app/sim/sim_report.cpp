/*
 * Turns a finished simulation result into text, either a table with notes below it or one line of
 * JSON. Both forms start at the run's first level and take their speed figures from throughputOf,
 * so they agree on what is shown. The two printJson overloads share resultJson, and the one with a
 * bot name only puts that name in front.
 */
#include "app/sim/sim_report.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace bf::sim {

// A wall time of zero or less leaves all three rates at 0 instead of dividing by it. For example,
// 600 simulated seconds in 2 wall seconds give 300.
Throughput throughputOf(const SimResult& r) {
  Throughput t;
  if (r.wallSeconds <= 0) return t;
  t.gameSecondsPerWallSecond = r.simulatedSeconds / r.wallSeconds;
  t.framesPerSecond = static_cast<double>(r.frames) / r.wallSeconds;
  t.levelsPerSecond = r.levelsWon / r.wallSeconds;
  return t;
}

void printTable(const SimResult& r, std::ostream& out) {
  char line[200];
  out << "level  attempts   wins  win_rate  mean_play_s  median_won_s  mean_kills  revives    ads  coins_earned  "
         "coins_spent\n";
  // Levels before the first one played have no figures and are skipped: a first level of 3 starts
  // at index 2, printed as level 3. The max keeps a first level below 1 from wrapping round to a
  // huge unsigned index.
  const std::size_t from = static_cast<std::size_t>(std::max(1, r.firstLevel) - 1);
  for (std::size_t i = from; i < r.levels.size(); ++i) {
    const LevelTally& l = r.levels[i];
    std::snprintf(line, sizeof line, "%5zu  %8d  %5d  %8.3f  %11.2f  %12.2f  %10.2f  %7d  %5d  %12lld  %11lld\n",
                  i + 1, l.attempts, l.wins, l.winRate(), l.meanPlaySeconds(), l.medianWonPlaySeconds(), l.meanKills(),
                  l.revives, l.adsShown, l.coinsEarned, l.coinsSpent);
    out << line;
  }
  // Streamed rather than formatted into the fixed line buffer, which would cut off a long reason.
  for (const StuckPlayer& s : r.stuck)
    out << "player " << s.player << " stopped at level " << s.level << ": " << s.reason << "\n";
  out << "frames with a fighter off the floor: " << r.offFloorFrames << "\n";
  for (const OffFloorPlayer& o : r.offFloor)
    out << "player " << o.player << ": " << o.frames << " frames, first " << o.first << "\n";
  std::snprintf(line, sizeof line, "loading screens: %.1f game s, left out of the throughput\n", r.launchSeconds);
  out << line;
  const Throughput t = throughputOf(r);
  std::snprintf(line, sizeof line,
                "throughput: %.0f game s per wall s, %.0f frames/s, %.2f levels/s on %d thread%s (%.2f s wall)\n",
                t.gameSecondsPerWallSecond, t.framesPerSecond, t.levelsPerSecond, r.threads, r.threads == 1 ? "" : "s",
                r.wallSeconds);
  out << line;
}

namespace {

using Json = nlohmann::ordered_json;

// Speed figures stay inside their own object because they change from run to run; a new figure
// that depends on timing belongs there too.
Json resultJson(const SimResult& r) {
  Json levels = Json::array();
  for (std::size_t i = static_cast<std::size_t>(std::max(1, r.firstLevel) - 1); i < r.levels.size(); ++i) {
    const LevelTally& l = r.levels[i];
    levels.push_back({{"level", i + 1},
                      {"attempts", l.attempts},
                      {"wins", l.wins},
                      {"win_rate", l.winRate()},
                      {"mean_play_time", l.meanPlaySeconds()},
                      {"median_won_play_time", l.medianWonPlaySeconds()},
                      {"mean_kills", l.meanKills()},
                      {"revives", l.revives},
                      {"ads", l.adsShown},
                      {"coins_earned", l.coinsEarned},
                      {"coins_spent", l.coinsSpent}});
  }
  Json stuck = Json::array();
  for (const StuckPlayer& s : r.stuck) stuck.push_back({{"player", s.player}, {"level", s.level}, {"reason", s.reason}});
  Json offFloor = Json::array();
  for (const OffFloorPlayer& f : r.offFloor)
    offFloor.push_back({{"player", f.player}, {"frames", f.frames}, {"first", f.first}});
  const Throughput t = throughputOf(r);
  Json o = {{"levels", levels},
            {"stuck", stuck},
            {"off_floor", {{"frames", r.offFloorFrames}, {"players", offFloor}}},
            {"throughput",
             {{"game_seconds_per_wall_second", t.gameSecondsPerWallSecond},
              {"frames_per_second", t.framesPerSecond},
              {"levels_per_second", t.levelsPerSecond},
              {"threads", r.threads}}}};
  return o;
}

}  // namespace

void printJson(const SimResult& r, std::ostream& out) { out << resultJson(r).dump() << "\n"; }

void printJson(const SimResult& r, std::string_view bot, std::ostream& out) {
  // The ordered JSON type keeps insertion order, so starting with "bot" and then merging in the
  // rest puts it first on the line.
  Json o = {{"bot", bot}};
  o.update(resultJson(r));
  out << o.dump() << "\n";
}

}  // namespace bf::sim
