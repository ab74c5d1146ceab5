/*
 * Reads the command line into one option struct for the chosen subcommand (demo, run, sim, sim
 * merge or play) and hands control to that command, or to play when none is named. Validators
 * check single values while CLI11 parses; rules that join several options are checked afterwards,
 * just before the command starts. The options are bound to locals of main by reference, so those
 * locals must be declared before the parse and outlive it. Refused input and exceptions that reach
 * main end with exit code 2; otherwise the command's own result becomes the exit code.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>
#include <unistd.h>

#include "app/desktop/play.h"
#include "app/engine_demo.h"
#include "app/script/script_runner.h"
#include "app/sim/sim_command.h"
#include "app/sim/sim_merge.h"
#include "app/sim/sim_shard.h"

namespace {

// CLI11's own checks print a double's full bounds (300 digits) for a range with
// no top, and its conversion takes "-5" for an unsigned seed as 2^64 - 5 and
// "010" as octal. These take plain decimal only, name the allowed range in
// words, and hand CLI11 the number back in plain decimal.

template <class T>
std::string wholeRange(T low, T high, bool sayTop) {
  // A top equal to the type's maximum counts as no top unless the caller asks for it: 1 up to the
  // int maximum reads "1 or more", while 1 to 1000 reads "from 1 to 1000".
  if (!sayTop && high == std::numeric_limits<T>::max()) return std::to_string(low) + " or more";
  return "from " + std::to_string(low) + " to " + std::to_string(high);
}

// A whole number from `low` to `high`; a range up to the type's top reads
// "LOW or more" until a number past the top is given.
template <class T>
CLI::Validator wholeNumber(T low, T high = std::numeric_limits<T>::max(), bool sayTop = false) {
  // The limits are captured by value because the option keeps the validator and runs it later,
  // during the parse. An empty result means accepted; other text is the error shown to the user.
  return CLI::Validator(
      [low, high, sayTop](std::string& text) -> std::string {
        T v{};
        // from_chars skips no blanks and takes no plus sign, and stops at the first character that
        // does not fit. Comparing `end` with the end of the text therefore refuses "12x", which
        // would otherwise pass as 12.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && end == text.data() + text.size() && v >= low && v <= high) {
          // "010" becomes "10" here, so the conversion CLI11 does next cannot read it as octal.
          // CLI11 keeps a changed text for transform() but not for check(), so this validator has
          // to be attached with transform().
          text = std::to_string(v);
          return {};
        }
        // A number too big for T leaves `v` unset, so the error code has to stand in for the
        // comparison. With int and a low of 1, "3000000000" is answered with "from 1 to
        // 2147483647", but "0" with "1 or more".
        const bool pastTop = ec == std::errc::result_out_of_range || (ec == std::errc() && v > high);
        const std::string range = wholeRange(low, high, sayTop || pastTop);
        // The rfind at position 0 is a starts-with test that picks the joint: "a whole number from
        // 1 to 1000", but "a whole number, 1 or more".
        return "wants a whole number" + std::string(range.rfind("from", 0) == 0 ? " " : ", ") + range + " (got '" +
               text + "')";
      },
      wholeRange(low, high, sayTop));
}

// A seed is any 64-bit pattern written as a plain number; a negative one is refused
// rather than wrapped, so the seed printed back is the one typed.
CLI::Validator seedNumber() {
  // The top is spelled out from the start, since "0 or more" would hide that a seed ends at 2^64 -
  // 1. The unsigned from_chars accepts no minus sign, which is what refuses "-5".
  return wholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max(), true);
}

// A finite number of seconds, above 0 or (`zeroAllowed`) 0 and more.
CLI::Validator seconds(bool zeroAllowed) {
  const std::string range = zeroAllowed ? "0 or more" : "above 0";
  return CLI::Validator(
      [zeroAllowed, range](std::string& text) -> std::string {
        double v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars reads "inf" and "nan" as valid doubles, so isfinite has to turn them away.
        // The text is left as typed, which is why check() is enough for this validator.
        if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(v) && v >= 0 &&
            (zeroAllowed || v > 0))
          return {};
        return "wants a number of seconds, " + range + " (got '" + text + "')";
      },
      "seconds, " + range);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Brawlfield: a one-thumb arena brawler"};
  app.set_version_flag("--version", std::string("brawlfield ") + BF_VERSION);

  bf::app::DemoOptions demo;
  auto* demoCmd = app.add_subcommand("demo", "Run a short headless engine demo and print what happened");
  demoCmd->add_option("--seconds", demo.seconds, "Seconds of game time")->check(seconds(false));
  demoCmd->add_option("--seed", demo.seed, "Seed of the world's random stream")->transform(seedNumber());
  demoCmd->add_option("--data-dir", demo.dataDir, "Directory of the preference store (default: in memory)");

  bf::script::RunOptions run;
  std::filesystem::path scriptFile;
  // Held apart from run.seed, which is filled after the parse and just when --seed was typed; a
  // plain 0 here could not be told from a typed 0.
  std::uint64_t runSeed = 0;
  auto* runCmd = app.add_subcommand("run", "Run the game headless, driven by a scenario script");
  runCmd->add_option("--script", scriptFile, "The scenario script")->required();
  runCmd->add_option("--data-dir", run.dataDir, "Data directory (default: a temporary one, removed at the end)");
  runCmd->add_flag("--dev", run.developerMode, "Developer mode: the Delete and Insert keys");
  runCmd->add_option("--levels-dir", run.levelsDir, "Read the level layouts from this directory");
  runCmd->add_flag("--dump-on-exit", run.dumpOnExit, "Print the state as JSON when the run ends");
  runCmd->add_flag("--trace", run.trace, "Print each command as it runs, with the frame and game time");
  auto* seedOpt = runCmd->add_option("--seed", runSeed, "Seed of the world's random stream, over the script's")
                      ->transform(seedNumber());

  bf::sim::SimOptions sim;
  // The default bot. Names given with --bot replace this list rather than add to it, so it is not
  // empty when the sim starts.
  std::vector<std::string> simBots{"hunter"};
  std::string simRevive = "take", simOffers = "decline";
  auto* simCmd = app.add_subcommand("sim", "Let a bot play many levels for many simulated players, on many threads");
  // The literal 1 makes this an int range, so the highest accepted count is 2147483647.
  simCmd->add_option("--players", sim.players, "Simulated players, each with fresh progress")
      ->transform(wholeNumber(1));
  simCmd->add_option("--levels", sim.levels, "Levels each player plays (a level counts once it is won)")
      ->transform(wholeNumber(1, 1000));
  simCmd->add_option("--seed", sim.seed, "Seed of the run; each player's seed comes from it")->transform(seedNumber());
  simCmd->add_option("--threads", sim.threads, "Worlds run side by side")->transform(wholeNumber(1, 1024));
  // The delimiter splits the value before the check, so in "hunter,random" the two names are
  // tested one by one.
  simCmd->add_option("--bot", simBots, "How the bot fights; several, comma-separated, are played in turn")
      ->delimiter(',')
      ->check(CLI::IsMember({"hunter", "cautious", "random"}));
  simCmd->add_option("--revive", simRevive, "Whether the bot watches the revive video")
      ->check(CLI::IsMember({"take", "decline"}));
  simCmd->add_option("--offers", simOffers,
                     "Whether the bot watches the videos it is offered: a role, the level's coins, the reward skin")
      ->check(CLI::IsMember({"take", "decline"}));
  simCmd->add_option("--attempt-cap", sim.attemptCap, "Attempts at one level before a player is reported stuck")
      ->transform(wholeNumber(1));
  simCmd->add_option("--first-level", sim.firstLevel,
                     "Shown level every player starts at, as if the ones before were won")
      ->transform(wholeNumber(1, 1000));
  auto* simJson = simCmd->add_flag("--json", sim.json, "Print one JSON object (one line per bot when several)");
  simCmd->add_option("--report", sim.reportFile, "Write the balance report, a self-contained HTML page, here");
  std::string simShard;
  // A run either records its players or prints JSON; CLI11 refuses the two together during the
  // parse.
  auto* simOut = simCmd->add_option("--out", sim.out, "Write the players' records to this file for `sim merge`")
                     ->excludes(simJson);
  simCmd->add_option("--shard", simShard, "Run only shard K of N of the players (with --out)")
      ->check(CLI::Validator(
          [](std::string& text) {
            // The parse is done here for its error text and its result dropped; the sim branch
            // parses the same string again for the values.
            std::string why;
            return bf::sim::parseShard(text, &why) ? std::string() : why;
          },
          "K/N"))
      ->needs(simOut);
  std::vector<std::filesystem::path> mergeFiles;
  bool mergeJson = false;
  // Nested under sim, so typing `sim merge` marks both commands as parsed. The dispatch below
  // depends on that.
  auto* mergeCmd = simCmd->add_subcommand("merge", "Sum the shards of a run and print what the one-process run prints");
  mergeCmd->add_option("files", mergeFiles, "Every shard's file (sim --shard K/N --out FILE)")->required();
  mergeCmd->add_flag("--json", mergeJson, "Print one JSON object");
  std::filesystem::path mergeReport;
  mergeCmd->add_option("--report", mergeReport, "Write the merged run's balance report, a self-contained HTML page, here");
  bf::desktop::PlayOptions play;
  std::string windowSize;
  std::uint64_t playSeed = 0;
  auto* playCmd = app.add_subcommand("play", "Play the game in a window (the default command)");
  playCmd->add_option("--data-dir", play.dataDir,
                      "Data directory (default: $XDG_DATA_HOME/brawlfield or ~/.local/share/brawlfield)");
  auto* playSeedOpt =
      playCmd->add_option("--seed", playSeed, "Seed of the world's random stream")->transform(seedNumber());
  playCmd->add_flag("--dev", play.developerMode, "Developer mode: the Delete and Insert keys");
  playCmd->add_option("--window", windowSize, "Window size WxH (default 540x960)");
  playCmd->add_flag("--fullscreen", play.fullscreen, "Fill the screen");
  playCmd->add_flag("--mute", play.mute, "No sound");
  playCmd->add_flag("--gles", play.gles, "Draw with an OpenGL ES 3.0 context");
  playCmd->add_option("--script", play.script, "Drive the window from a scenario script")->check(CLI::ExistingFile);
  auto* shotOpt = playCmd->add_option("--screenshot", play.screenshot, "Write a PNG of the window, then quit");
  playCmd->add_option("--at", play.screenshotAt, "Seconds of the world's clock at which to take the screenshot")
      ->check(seconds(true))
      ->needs(shotOpt);
  playCmd->add_option("--interstitial-seconds", play.interstitialSeconds,
                      "Seconds a simulated interstitial runs before it can be closed (default 5)")
      ->check(seconds(true));
  playCmd->add_option("--rewarded-seconds", play.rewardedSeconds,
                      "Seconds a simulated rewarded video runs before it pays (default 10)")
      ->check(seconds(true));
  playCmd->add_option("--app-open-seconds", play.appOpenSeconds,
                      "Seconds a simulated app-open ad runs before it can be closed (default 3)")
      ->check(seconds(true));
  playCmd->add_option("--record", play.record,
                      "Write the session as a scenario script as it is played: `run --script FILE` replays it");
  playCmd->add_option("--dump", play.dump, "Write the state, as `run` dumps it, when the window closes");
  playCmd->add_option("--bench", play.benchFrames,
                      "Play the largest level for N frames and print the median milliseconds per frame")
      ->transform(wholeNumber(1));
  playCmd->add_option("--bench-crowd", play.benchCrowd, "Figures of four meshes added to the benchmark's view")
      ->transform(wholeNumber(0));
  // None or one: no subcommand at all is allowed and leads to play, with the defaults set above.
  app.require_subcommand(0, 1);

  try {
    // --help and --version also leave by exception. app.exit prints the text for them and returns
    // 0, which the handler keeps, while other parse errors become 2.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A bad command line is a fault of the caller's script or set-up, as a bad script line is.
    return app.exit(e) == 0 ? 0 : 2;
  }
  try {
    if (*runCmd) {
      // An option tests true when it was given. Without --seed, run.seed stays as it was and the
      // script's own seed holds.
      if (*seedOpt) run.seed = runSeed;
      return bf::script::runScriptFile(scriptFile, run, std::cout, std::cerr);
    }
    // Must come before the test of simCmd, which is also true for `sim merge`; the other way round
    // a merge would start a simulation.
    if (*mergeCmd) {
      // The run's options come from its shards.
      for (const CLI::Option* o : simCmd->get_options())
        if (o->count() > 0 && o->get_name() != "--help") {
          // Options typed before the word merge belong to sim: `sim --players 5 merge a b` stops
          // here, because the 5 would otherwise be ignored without a word.
          std::cerr << "brawlfield: sim merge takes the run's options from its shards; " << o->get_name()
                    << " is not for it\n";
          return 2;
        }
      return bf::sim::runMergeCommand(mergeFiles, mergeJson, mergeReport, std::cout, std::cerr);
    }
    if (*simCmd) {
      for (const std::string& b : simBots) {
        // Dereferenced without a test because --bot accepts just the names in its IsMember list. A
        // name added there must be known to steeringFromName too.
        const auto steering = *bf::bot::steeringFromName(b);
        // "hunter,random,hunter" is refused at the third name. The policies keep the order in
        // which the names were typed.
        if (std::find(sim.policies.begin(), sim.policies.end(), steering) != sim.policies.end()) {
          std::cerr << "brawlfield: --bot names " << b << " twice\n";
          return 2;
        }
        sim.policies.push_back(steering);
      }
      // There is a first policy, since the name list holds at least its default.
      sim.bot.steering = sim.policies.front();
      if (!sim.out.empty() && sim.policies.size() > 1) {
        std::cerr << "brawlfield: --out records one bot's players; run a shard per bot\n";
        return 2;
      }
      if (!sim.out.empty() && !sim.reportFile.empty()) {
        std::cerr << "brawlfield: --report wants the whole run; a shard's records (--out) make no report\n";
        return 2;
      }
      if (!simShard.empty()) {
        // The parse above has already accepted this string, so there is a value to dereference.
        // With no --shard the defaults of SimOptions stay.
        const bf::sim::Shard shard = *bf::sim::parseShard(simShard);
        sim.shard = shard.index;
        sim.shards = shard.count;
      }
      // The checks let through just "take" and "decline", so whatever is not "take" means decline.
      sim.bot.takeRevives = simRevive == "take";
      // One --offers answer sets both flags; the revive video has its own option.
      sim.bot.takeRoleOffers = simOffers == "take";
      sim.bot.takeRewardVideos = simOffers == "take";
      return bf::sim::runSimCommand(sim, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    }
    if (*demoCmd) return bf::app::runEngineDemo(demo, std::cout);
    // An empty string means --window was not given and the default size stays. The parser fills
    // width and height itself and returns false for a size it refuses.
    if (!windowSize.empty() && !bf::desktop::parseWindowSize(windowSize, play.windowWidth, play.windowHeight)) {
      std::cerr << "brawlfield: --window wants WIDTHxHEIGHT, each 64 to 8192, e.g. 540x960 (got '" << windowSize
                << "')\n";
      return 2;
    }
    // As for run: the seed is passed on when typed, and a typed 0 counts as a seed.
    if (*playSeedOpt) play.seed = playSeed;
    return bf::desktop::runPlay(play, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "brawlfield: " << e.what() << "\n";
    return 2;
  }
}
