#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "flow/game_manager.h"
#include "script_fixture.h"

namespace bf::script {
namespace {

constexpr const char* kScene = "start GameScene\nframes 1\n";  // line 3 comes next

struct RuntimeFault {
  const char* line;
  int status;
  const char* message;
};

class RuntimeFaults : public ::testing::TestWithParam<RuntimeFault> {};

TEST_P(RuntimeFaults, StopTheRunNamingTheLine) {
  const RuntimeFault& c = GetParam();
  auto r = test::runProbeScript(std::string(kScene) + c.line + "\ndump\n");
  EXPECT_EQ(r.status, c.status) << c.line;
  EXPECT_EQ(r.err, std::string("t.script:3: ") + c.message + "\n") << c.line;
  EXPECT_EQ(r.out, "") << "a line after the fault ran: " << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RuntimeFaults,
    ::testing::Values(
        RuntimeFault{"tap Nobody", kRunError, "no object named 'Nobody'"},
        RuntimeFault{"tap Hidden", kRunError, "cannot tap: button 'Hidden' is not active"},
        RuntimeFault{"tap Locked", kRunError, "cannot tap: button 'Locked' is not interactable"},
        RuntimeFault{"tap Hero", kRunError, "cannot tap: 'Hero' is not a button"},
        RuntimeFault{"call Nope.Bump", kRunError, "no live component of class 'Nope'"},
        RuntimeFault{"call Probe#4.Bump", kRunError, "'Probe#4': only 3 live"},
        RuntimeFault{"call Probe.Fly", kRunError, "class 'Probe' has no operation 'Fly'"},
        RuntimeFault{"call Probe.Add", kRunError, "'Add' needs an argument"},
        RuntimeFault{"call Probe.Add 1.5", kRunError, "'Add' needs a whole number"},
        RuntimeFault{"call Probe.Add \"1\"", kRunError, "'Add' needs a whole number"},
        RuntimeFault{"call Probe.Add 1 2", kRunError, "'Add' takes at most one argument"},
        RuntimeFault{"call Probe.Bump 1", kRunError, "'Bump' takes no argument"},
        RuntimeFault{"call Probe.Rename 3", kRunError, "'Rename' needs a text in double quotes"},
        RuntimeFault{"set Probe.nope 1", kRunError, "class 'Probe' has no field 'nope'"},
        RuntimeFault{"set Probe.count 1.5", kRunError, "'1.5' is not a value for the int field 'count'"},
        RuntimeFault{"set Probe.isDie 2", kRunError, "'2' is not a value for the bool field 'isDie'"},
        RuntimeFault{"set Probe.marks [1,x]", kRunError, "'[1,x]' is not a value for the int list field 'marks'"},
        RuntimeFault{"key Tab", kRunError, "unknown key 'Tab' (Delete, Insert, Escape, Space, Return, ...)"},
        // A call takes effect in the next frame; the content error it runs into is its line's.
        RuntimeFault{"call Probe.Break\nframes 1", kRunError, "content error: unknown template 'NoSuchTemplate'"},
        RuntimeFault{"expect components.Probe.count == 1", kRunExpectFailed,
                     "expect failed: components.Probe.count == 1 (was 0)"}),
    [](const ::testing::TestParamInfo<RuntimeFault>& p) { return "case" + std::to_string(p.index); });

TEST(ScriptRunner, DrivesTheWorldByNameAndShowsItInTheState) {
  auto r = test::runProbeScript(std::string(kScene) + R"(
expect scene == "GameScene"
expect sceneLoads == 1
tap Go
# a tap lands in the next frame's input step
expect components.Probe.count == 0
frames 1
expect components.Probe.count == 1
expect components.Probe.total == 1
call Probe#2.Add 5
# calls and sets also take effect in the next frame's input step, in order
expect components.Probe#2.count == 0
frames 1
expect components.Probe#2.count == 5
expect components.Probe#1.count == 1
set Probe#3.isDie true
frames 1
expect actors.count == 2
expect actors.0.class == "Probe"
expect actors.0.alive == true
expect actors.1.alive == false
expect actors.1.position.0 == 5
set Probe.speed 3
set Probe.label "new name"
set Probe.marks [4,5]
set Probe.total 10
frames 1
expect components.Probe.speed == 3
expect components.Probe.label == "new name"
expect components.Probe.marks contains 5
expect components.Probe.marks.count == 2
expect components.Probe#3.total == 10
expect objects.Rival#2.active == true
expect objects.Hidden.active == false
expect objects.Locked.interactable == false
expect player.position.count == 3
expect player.moveSpeed == none
timescale 0.5
frames 1
expect timeScale == 0.5
pref string name "Ann Lee"
pref float volume 0.25
frames 1
expect prefs.name == "Ann Lee"
expect prefs.volume == 0.25
pref delete name
frames 1
expect prefs.name == none
)");
  EXPECT_EQ(r.status, kRunPassed) << r.err;
}

TEST(ScriptRunner, CountsListsAndSceneLoadsFromStart) {
  auto r = test::runProbeScript(R"(
pref int x 1
start
frames 3
expect sceneLoads == 2
expect scene == "GameScene"
expect log.count == 2
expect log.0 == "Remote config ready!"
expect prefs.x == 1
)");
  EXPECT_EQ(r.status, kRunPassed) << r.err;
}

// Sets TMPDIR for one test: the runner's temporary data directory goes there.
class ScratchTmp : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("bf-runner-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "tmp");
    if (const char* old = std::getenv("TMPDIR")) saved = old;
    ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
  }
  void TearDown() override {
    if (saved) ::setenv("TMPDIR", saved->c_str(), 1);
    else ::unsetenv("TMPDIR");
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
  std::optional<std::string> saved;
};

TEST_F(ScratchTmp, AFreshDataDirectoryIsUsedAndRemovedAtTheEnd) {
  std::filesystem::path seen;
  bool existed = false;
  RunOptions o;
  o.prepareWorld = [&](World& w) {
    test::installProbeScene(w);
    seen = w.config().dataDir;
    existed = std::filesystem::exists(seen / "prefs.sqlite");
  };
  for (const char* script : {"pref int x 1\nstart GameScene\nframes 2\n",
                             "start GameScene\nframes 1\nexpect prefs.x == 1\n"}) {
    auto r = test::runProbeScript(script, o);
    EXPECT_TRUE(existed);
    EXPECT_EQ(seen.parent_path(), root / "tmp");
    EXPECT_TRUE(std::filesystem::is_empty(root / "tmp")) << "left behind: " << seen;
    // Each run starts from nothing: the second sees no x.
    if (script[0] == 's') EXPECT_EQ(r.status, kRunExpectFailed);
    else EXPECT_EQ(r.status, kRunPassed) << r.err;
  }
}

TEST_F(ScratchTmp, AGivenDataDirectoryKeepsProgressBetweenRuns) {
  RunOptions o;
  o.dataDir = root / "data";
  auto first = test::runProbeScript("pref int x 7\nstart GameScene\nframes 1\n", o);
  ASSERT_EQ(first.status, kRunPassed) << first.err;
  auto second = test::runProbeScript("start GameScene\nframes 1\nexpect prefs.x == 7\n", o);
  EXPECT_EQ(second.status, kRunPassed) << second.err;
  EXPECT_TRUE(std::filesystem::exists(root / "data" / "prefs.sqlite"));
}

TEST(ScriptRunner, DevTurnsOnTheDeveloperKeysOnlyWhenAsked) {
  for (bool dev : {false, true}) {
    RunOptions o;
    o.developerMode = dev;
    bool keys = !dev;
    o.prepareWorld = [&](World& w) { keys = w.shared<GameManager>().developerKeys; };
    auto r = test::runProbeScript("start GameScene\nframes 1\n", o);
    EXPECT_EQ(r.status, kRunPassed) << r.err;
    EXPECT_EQ(keys, dev);
  }
}

TEST(ScriptRunner, ReadsItsFileAndReportsParseErrorsWithTheLine) {
  const auto file = std::filesystem::temp_directory_path() / ("bf-bad-" + std::to_string(::getpid()) + ".script");
  {
    std::ofstream(file) << "start\nframes two\n";
  }
  std::ostringstream out, err;
  EXPECT_EQ(runScriptFile(file, {}, out, err), kRunError);
  EXPECT_EQ(err.str(), file.string() + ":2: 'frames' needs a whole number from 0 for the frames, got 'two'\n");
  std::filesystem::remove(file);

  std::ostringstream out2, err2;
  EXPECT_EQ(runScriptFile(file, {}, out2, err2), kRunError);
  EXPECT_EQ(err2.str(), file.string() + ": cannot read the script\n");
}

}  // namespace
}  // namespace bf::script
