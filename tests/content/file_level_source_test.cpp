/*
 * Starts the real game scene with levels read from JSON files and checks what the game manager
 * makes of them: the opponents it counts in shipped layouts, a layout that is refused, and one
 * with an unknown field. FileLevels installs the file source before startLevel is called, so that
 * the level comes from the chosen folder. The bad-file tests write an edited copy of level 0 to a
 * temporary folder and read from there.
 */
#include "content/file_level_source.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/pref_keys.h"
#include "base/scene_names.h"
#include "base/tags.h"
#include "content/level_layout.h"
#include "platform/log.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

namespace fs = std::filesystem;
// Only read from; edited layouts are written elsewhere, so a failing test can't damage the shipped
// ones.
const fs::path kShippedLevels = fs::path(BF_DATA_DIR) / "levels";

// The real game scene, its layouts read from `dir`.
struct FileLevels : test::GameFixture {
  // The base fixture is complete when this body runs, so the world is there to take the service.
  // Prefs can still be set between this and startLevel.
  explicit FileLevels(const fs::path& dir) {
    world->setService<LevelSource>(std::make_unique<FileLevelSource>(*world, dir));
  }
};

TEST(FileLevelSource, TheControllerCountsTheShippedOpponentsBeforeItsFirstUpdate) {
  for (int stored : {0, 5, 7, names::kLastOrderedLayout}) {
    FileLevels game(kShippedLevels);
    game.prefs().setInt(keys::level, stored);
    // Read again straight from the file, to have expected counts that don't come from the scene.
    // It is copied because the loader's result is gone at the end of the statement.
    const LevelLayout layout = *loadLevelLayout(kShippedLevels, stored).layout;
    const std::size_t rivals = layout.opponents.size();
    // Rivals, monsters and the boss alike are opponents.
    const std::size_t opponents = rivals + layout.monsters.size() + (layout.boss ? 1 : 0);

    GameManager& gm = game.startLevel();
    EXPECT_TRUE(gm.layoutError.empty()) << gm.layoutError;
    // With 3 rivals, 2 monsters and a boss, say, this must be 6, while the tag searches below find
    // 3, 2 and 1.
    EXPECT_EQ(gm.totalEnemy, static_cast<int>(opponents)) << "Level" << stored;
    EXPECT_EQ(gm.enemy, gm.totalEnemy) << "Level" << stored;
    EXPECT_FALSE(gm.isGameEnd) << "Level" << stored << ": a level with opponents is not won at once";
    GameObject* level = game.world->find(names::layout(stored));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->parent(), nullptr);
    EXPECT_EQ(game.world->findAllWithTag(tags::enemy).size(), rivals);
    EXPECT_EQ(game.world->findAllWithTag(tags::monster).size(), layout.monsters.size());
    EXPECT_EQ(game.world->findAllWithTag("Boss").size(), layout.boss ? 1u : 0u) << "Level" << stored;
  }
}

class BadLevelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bf_source_XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the folder's name
    // is known only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  void copyLevel0With(const std::string& from, const std::string& to) const {
    std::ifstream in(levelLayoutPath(kShippedLevels, 0));
    // g++ 12 at -O2 reports a null streambuf inside istreambuf_iterator, where
    // none can be (the stream's own buffer): silenced for this line only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
#pragma GCC diagnostic pop
    auto at = text.find(from);
    // If level 0 no longer contains `from`, the helper stops and writes nothing, so an unedited
    // copy can't pass for an edited one. Just the first match is replaced, which is why the error
    // expected for a bad role is at opponents[0].
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // level is read from it.
    std::ofstream(levelLayoutPath(dir_, 0)) << text;
  }
  fs::path dir_;
};

TEST_F(BadLevelFiles, ABadLayoutKeepsTheLevelEndedAndSaysWhereItIsWrong) {
  copyLevel0With("\"role\": 1", "\"role\": 9");
  FileLevels game(dir_);
  GameManager& gm = game.startLevel();
  EXPECT_TRUE(gm.isGameEnd);
  EXPECT_FALSE(gm.isGameWin);
  EXPECT_NE(gm.layoutError.find("Level0.json: opponents[0].role: expected an integer from 1 to 5, got 9"),
            std::string::npos)
      << gm.layoutError;
  EXPECT_EQ(game.world->find("Level0"), nullptr) << "nothing of a refused layout is built";
  // With no opponents about, the level could pass for one where all are beaten; ten frames show
  // that it doesn't turn into a win later.
  game.world->runFrames(10);
  EXPECT_FALSE(gm.isGameWin);
}

TEST_F(BadLevelFiles, UnknownFieldsAreLoggedAndTheLevelStarts) {
  // The comma is part of the text searched for and is put back after the new field, which keeps
  // the JSON well formed. The layout is then odd only in its extra field.
  copyLevel0With("\"format\": 1,", "\"format\": 1, \"music\": \"calm\",");
  FileLevels game(dir_);
  GameManager& gm = game.startLevel();
  EXPECT_TRUE(gm.layoutError.empty()) << gm.layoutError;
  EXPECT_FALSE(gm.isGameEnd);
  bool logged = false;
  for (const std::string& line : game.world->log().lines())
    logged = logged || line.find("Level0.json: music: unknown field") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace bf
