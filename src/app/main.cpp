#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/engine_demo.h"
#include "app/script/script_runner.h"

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
  runCmd->add_flag("--dump-on-exit", run.dumpOnExit, "Print the state as JSON when the run ends");
  auto* seedOpt = runCmd->add_option("--seed", runSeed, "Seed of the world's random stream, over the script's");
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
    // Until the game is playable, the default command is the engine demo.
    return bf::app::runEngineDemo(demo, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "brawlfield: " << e.what() << "\n";
    return 2;
  }
}
