#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
  CLI::App app{"Brawlfield: a one-thumb arena brawler"};
  app.set_version_flag("--version", std::string("brawlfield ") + BF_VERSION);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
