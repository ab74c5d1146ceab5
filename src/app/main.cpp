#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/engine_demo.h"
#include "app/script/script_runner.h"
#include "app/sim/sim_command.h"
#include <unistd.h>

int main(int argc, char** argv) {
  CLI::App app{"Brawlfield: a one-thumb arena brawler"};
  app.set_version_flag("--version", std::string("brawlfield ") + BF_VERSION);

  bf::app::DemoOptions demo;
  auto* demoCmd = app.add_subcommand("demo", "Run a short headless engine demo and print what happened");
  demoCmd->add_option("--seconds", demo.seconds, "Seconds of game time")->check(CLI::PositiveNumber);
  demoCmd->add_option("--seed", demo.seed, "Seed of the world's random stream");
  demoCmd->add_option("--data-dir", demo.dataDir, "Directory of the preference store (default: in memory)");

  bf::script::RunOptions run;
  std::filesystem::path scriptFile;
  std::uint64_t runSeed = 0;
  auto* runCmd = app.add_subcommand("run", "Run the game headless, driven by a scenario script");
  runCmd->add_option("--script", scriptFile, "The scenario script")->required();
  runCmd->add_option("--data-dir", run.dataDir, "Data directory (default: a temporary one, removed at the end)");
  runCmd->add_flag("--dev", run.developerMode, "Developer mode: the Delete and Insert keys");
  runCmd->add_option("--levels-dir", run.levelsDir, "Read the level layouts from this directory");
  runCmd->add_flag("--dump-on-exit", run.dumpOnExit, "Print the state as JSON when the run ends");
  runCmd->add_flag("--trace", run.trace, "Print each command as it runs, with the frame and game time");
  auto* seedOpt = runCmd->add_option("--seed", runSeed, "Seed of the world's random stream, over the script's");

  bf::sim::SimOptions sim;
  std::string simBot = "hunter", simRevive = "take", simOffers = "decline";
  auto* simCmd = app.add_subcommand("sim", "Let a bot play many levels for many simulated players, on many threads");
  simCmd->add_option("--players", sim.players, "Simulated players, each with fresh progress")->check(CLI::PositiveNumber);
  simCmd->add_option("--levels", sim.levels, "Levels each player plays (a level counts once it is won)")
      ->check(CLI::Range(1, 1000));
  simCmd->add_option("--seed", sim.seed, "Seed of the run; each player's seed comes from it");
  simCmd->add_option("--threads", sim.threads, "Worlds run side by side")->check(CLI::Range(1, 1024));
  simCmd->add_option("--bot", simBot, "How the bot fights")->check(CLI::IsMember({"hunter", "cautious", "random"}));
  simCmd->add_option("--revive", simRevive, "Whether the bot watches the revive video")
      ->check(CLI::IsMember({"take", "decline"}));
  simCmd->add_option("--offers", simOffers, "Whether the bot watches a video for an offered role")
      ->check(CLI::IsMember({"take", "decline"}));
  simCmd->add_option("--attempt-cap", sim.attemptCap, "Attempts at one level before a player is reported stuck")
      ->check(CLI::PositiveNumber);
  simCmd->add_flag("--json", sim.json, "Print one JSON object");
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A bad command line is a fault of the caller's script or set-up, as a bad script line is.
    return app.exit(e) == 0 ? 0 : 2;
  }
  try {
    if (*runCmd) {
      if (*seedOpt) run.seed = runSeed;
      return bf::script::runScriptFile(scriptFile, run, std::cout, std::cerr);
    }
    if (*simCmd) {
      sim.bot.steering = *bf::bot::steeringFromName(simBot);
      sim.bot.takeRevives = simRevive == "take";
      sim.bot.takeRoleOffers = simOffers == "take";
      return bf::sim::runSimCommand(sim, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    }
    // Until the game is playable, the default command is the engine demo.
    return bf::app::runEngineDemo(demo, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "brawlfield: " << e.what() << "\n";
    return 2;
  }
}
