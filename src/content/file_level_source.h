#pragma once
// The level source of the shipped game: layout N read from LevelN.json in a
// directory, checked, and built into the world. A layout that fails its checks
// builds nothing and gives the loader's message back to the controller.
#include <filesystem>

#include "flow/level_source.h"

namespace bf {

class World;

class FileLevelSource final : public LevelSource {
 public:
  FileLevelSource(World& world, std::filesystem::path levelsDir)
      : world_(world), levelsDir_(std::move(levelsDir)) {}
  Result createLevel(int layoutNumber) override;

 private:
  World& world_;
  std::filesystem::path levelsDir_;
};

}  // namespace bf
