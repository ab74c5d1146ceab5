#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/engine_demo.h"

int main(int argc, char** argv) {
  CLI::App app{"Brawlfield: a one-thumb arena brawler"};
  app.set_version_flag("--version", std::string("brawlfield ") + BF_VERSION);

  bf::app::DemoOptions demo;
  auto* demoCmd = app.add_subcommand("demo", "Run a short headless engine demo and print what happened");
  demoCmd->add_option("--seconds", demo.seconds, "Seconds of game time")->check(CLI::PositiveNumber);
  demoCmd->add_option("--seed", demo.seed, "Seed of the world's random stream");
  demoCmd->add_option("--data-dir", demo.dataDir, "Directory of the preference store (default: in memory)");
  app.require_subcommand(0, 1);

  CLI11_PARSE(app, argc, argv);
  // Until the game is playable, the default command is the engine demo.
  try {
    return bf::app::runEngineDemo(demo, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "brawlfield: " << e.what() << "\n";
    return 2;
  }
}
