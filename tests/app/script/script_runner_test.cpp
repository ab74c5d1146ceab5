/*
 * Runs short scripts through the runner against small scenes built here or in the fixture, then
 * checks the returned status, the error text and, where it matters, the dump output. Most checks
 * live inside the scripts as `expect` lines, so a test often asserts only that the run passed and
 * prints the error text, which names the failing line. The small component classes turn what the
 * engine did (contacts, clock readings, load progress, pointer state) into reflected fields such a
 * line can read. Scenes reach the runner through the `prepareWorld` option; when a test leaves it
 * empty, the fixture installs its own Probe scene. Commands that act on the world mostly land in
 * the next frame, so scripts put `frames 1` between an action and its check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "flow/game_manager.h"
#include "platform/calendar.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "script_fixture.h"

namespace bf::script {
namespace {

// A test that prepends this can count on the message prefix `t.script:3: ` for its first own line.
// Adding or removing a line here shifts the number the fault tests expect.
const std::string kScene = "start GameScene\nframes 1\n";  // line 3 comes next

// One row of the fault table: the script text put after kScene, the status the run must end with,
// and the message without its `t.script:3: ` prefix and closing newline. The text may hold more
// than one script line, but the fault must still be reported for the first of them.
struct RuntimeFault {
  std::string line;
  int status;
  std::string message;
};

class RuntimeFaults : public ::testing::TestWithParam<RuntimeFault> {};

// The comparison is on the complete error text, so a second message or a changed wording fails
// too. kRunError and kRunExpectFailed are told apart by the row's status: a command that cannot be
// carried out against an expectation that does not hold.
TEST_P(RuntimeFaults, StopTheRunNamingTheLine) {
  const RuntimeFault& c = GetParam();
  // The trailing `dump` is a tripwire: it would write to the output if the run went on past the
  // fault, and the output must stay empty.
  auto r = test::runProbeScript(kScene + c.line + "\ndump\n");
  EXPECT_EQ(r.status, c.status) << c.line;
  EXPECT_EQ(r.err, std::string("t.script:3: ") + c.message + "\n") << c.line;
  EXPECT_EQ(r.out, "") << "a line after the fault ran: " << c.line;
}

// Rows depend on the Probe scene: Hero and two Rivals give three live Probes, so `Probe#4` is the
// first number out of range. Numbers sit just past a limit or where a narrowing cast would hide
// the error: 2147483648 is one above the largest int, and 4294967297 is 2^32 + 1, which cut to 32
// bits would pass as 1. The name of 100 letters must come back as its first 60 and an ellipsis.
// Cases are named by index, so a row inserted in the middle renames those after it.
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
        RuntimeFault{"call Probe.Add", kRunError, "Probe.Add takes (int), got 0 arguments"},
        RuntimeFault{"call Probe.Add 1.5", kRunError,
                     "Probe.Add takes (int): argument 1 needs a whole number from -2147483648 to 2147483647, got 1.5"},
        RuntimeFault{"call Probe.Add \"1\"", kRunError,
                     "Probe.Add takes (int): argument 1 needs a whole number from -2147483648 to 2147483647, got \"1\""},
        RuntimeFault{"call Probe.Add 1 2", kRunError, "Probe.Add takes (int), got 2 arguments"},
        RuntimeFault{"call Probe.Bump 1", kRunError, "Probe.Bump takes (), got 1 argument"},
        RuntimeFault{"call Probe.Rename 3", kRunError, "Probe.Rename takes (text): argument 1 needs a text in double quotes, got 3"},
        RuntimeFault{"set Probe.nope 1", kRunError, "class 'Probe' has no field 'nope'"},
        RuntimeFault{"set Probe.count 1.5", kRunError,
                     "'1.5' is not a value for the int field 'count' (a whole number from -2147483648 to 2147483647)"},
        RuntimeFault{"set Probe.isDie 2", kRunError, "'2' is not a value for the bool field 'isDie'"},
        RuntimeFault{"set Probe.marks [1,x]", kRunError, "'[1,x]' is not a value for the int list field 'marks'"},
        // Past an int the float-to-int cast wrapped to -2147483648; past a float it read as a word.
        RuntimeFault{"set Probe.count 99999999999999999999", kRunError,
                     "'99999999999999999999' is not a value for the int field 'count' (a whole number from "
                     "-2147483648 to 2147483647)"},
        RuntimeFault{"set Probe.count 2147483648", kRunError,
                     "'2147483648' is not a value for the int field 'count' (a whole number from -2147483648 to "
                     "2147483647)"},
        RuntimeFault{"set Probe.speed 1e300", kRunError,
                     "'1e300' is not a value for the float field 'speed' (a number from -3.4e38 to 3.4e38)"},
        RuntimeFault{"call Probe.Aim 2", kRunError, "Probe.Aim takes (float, float), got 1 argument"},
        RuntimeFault{"call Probe.Aim 2 1e39", kRunError,
                     "Probe.Aim takes (float, float): argument 2 needs a number from -3.4e38 to 3.4e38, got 1e+39"},
        RuntimeFault{"call Probe.Aim 2 true", kRunError,
                     "Probe.Aim takes (float, float): argument 2 needs a number from -3.4e38 to 3.4e38, got true"},
        RuntimeFault{"call Probe.Add 4294967297", kRunError,
                     "Probe.Add takes (int): argument 1 needs a whole number from -2147483648 to 2147483647, got "
                     "4294967297"},
        RuntimeFault{"call Probe.Mixed 1 \"a\" @Go 1", kRunError,
                     "Probe.Mixed takes (bool, text, object, int): argument 1 needs true or false, got 1"},
        RuntimeFault{"call Probe.Mixed true \"a\" \"Go\" 1", kRunError,
                     "Probe.Mixed takes (bool, text, object, int): argument 3 needs @NAME, got \"Go\""},
        RuntimeFault{"call Probe.Mixed true \"a\" @Nobody 1", kRunError, "no object named 'Nobody'"},
        RuntimeFault{"call Probe.Befriend @Go", kRunError,
                     "Probe.Befriend takes (Probe): argument 1 is 'Go', which has no Probe"},
        RuntimeFault{"touch Hero Go", kRunError, "cannot touch: 'Hero' has no collider"},
        RuntimeFault{"touch Nobody Go", kRunError, "no object named 'Nobody'"},
        RuntimeFault{"show Nobody", kRunError, "no object named 'Nobody'"},
        RuntimeFault{"tap " + std::string(100, 'N'), kRunError, "no object named '" + std::string(60, 'N') + "\xE2\x80\xA6'"},
        RuntimeFault{"key Tab", kRunError, "unknown key 'Tab' (Delete, Insert, Escape, Space, Return, ...)"},
        // A call takes effect in the next frame; the content error it runs into is its line's.
        RuntimeFault{"call Probe.Break\nframes 1", kRunError, "content error: unknown template 'NoSuchTemplate'"},
        RuntimeFault{"expect components.Probe.count == 1", kRunExpectFailed,
                     "expect failed: components.Probe.count == 1 (was 0)"}),
    [](const ::testing::TestParamInfo<RuntimeFault>& p) { return "case" + std::to_string(p.index); });

// One tap on Go runs Hero's Bump, which raises both Hero's own count and the class-wide total.
// That total is set through the first Probe and read through the third, which shows that it is
// shared. The actors are the two Rivals, numbered from 0, while `Probe#` counts from 1 and
// includes Hero: setting isDie on `Probe#3` therefore makes `actors.1` not alive. Its x of 5 comes
// from the scene's i * 3 + 2 with i = 1, and stays there because neither a heading nor the stick
// moves it.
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

// With no scene named, `start` enters at Loading, which goes on to GameScene without a further
// command, so sceneLoads grows from 1 to 2. The `until` has 10 seconds to see the change. The
// preference is written before `start` and must still be there after the scene change.
TEST(ScriptRunner, CountsListsAndSceneLoadsFromStart) {
  auto r = test::runProbeScript(R"(
pref int x 1
start
frames 3
expect sceneLoads == 1
expect scene == "Loading"
until scene == "GameScene" 10
expect sceneLoads == 2
expect log.0 == "Remote config ready!"
expect prefs.x == 1
)");
  EXPECT_EQ(r.status, kRunPassed) << r.err;
}


// Aim stores x * 10 + y, so that swapped arguments would show: 2 and 0.5 give 20.5, where the
// reverse order would give 7. The later call with 1 and -3 gives 7 from whole numbers. `@Rival#2`
// picks the second object of that name, but the label holds the plain name, since the number
// belongs to the script's way of addressing and not to the object. The 0.5 read from `Probe#3`
// before the wait is the field's starting speed.
TEST(ScriptRunner, CallsPassEveryKindOfArgument) {
  auto r = test::runProbeScript(kScene + R"(
call Probe.Aim 2 0.5
call Probe#2.Mixed true "x y" @Rival#2 4
call Probe#3.Befriend @Rival
call Probe#3.SpeedUpAfter 0.5 7
frames 1
expect components.Probe.speed == 20.5
expect components.Probe#2.isDie == true
expect components.Probe#2.label == "x y@Rival"
expect components.Probe#2.count == 4
expect components.Probe#3.label == "friend of Rival"
# a routine is started: its wait runs on the game clock
expect components.Probe#3.speed == 0.5
wait 0.5
expect components.Probe#3.speed == 7
# a whole number goes into a float parameter
call Probe.Aim 1 -3
frames 1
expect components.Probe.speed == 7
)");
  EXPECT_EQ(r.status, kRunPassed) << r.err;
}

// Two colliders far apart, each with a component that counts the contacts it hears.
class Contacts final : public Component {
 public:
  static constexpr const char* kClassName = "Contacts";
  // Both fields are reflected so that a script can tell how many contacts arrived and also from
  // which side the latest came.
  static void reflect(ClassBuilder<Contacts>& b) { b.field("heard", &Contacts::heard).field("last", &Contacts::last); }
  // Each side of a pair has its own Contacts and hears the other collider, so one touch raises two
  // counters, one on Left and one on Right.
  void onTriggerEnter(Collider& other) override {
    ++heard;
    last = other.gameObject().name();
  }
  int heard = 0;
  std::string last = "none";
};

// Left and Right far apart; Body, a rigid body whose child Arm has a collider too.
void installContactScene(World& world) {
  // The order of creation fixes the script names: Left is made first and is `Contacts`, Right is
  // `Contacts#2`. They stand 100 units apart, so they do not overlap by themselves and a contact
  // heard in the tests comes from a `touch` line.
  world.registerScene("GameScene", [](World& w) {
    for (float x : {-50.0f, 50.0f}) {
      GameObject& g = w.createObject(x < 0 ? "Left" : "Right");
      g.transform().setPosition({x, 0, 0});
      g.addComponent<BoxCollider>().setTrigger(true);
      g.addComponent<Contacts>();
    }
    GameObject& body = w.createObject("Body");
    body.transform().setPosition({0, 0, 50});
    body.addComponent<RigidBody>();
    body.addComponent<SphereCollider>();
    // Arm has no rigid body of its own. As a child of Body its collider counts to Body's, which
    // makes the two a pair that `touch` must refuse.
    w.createObject("Arm", &body).addComponent<BoxCollider>().setTrigger(true);
  });
}

// A collider does not meet itself, nor another collider of the same rigid body, so a script asking
// for such a contact would test something play cannot produce. Both are refused as errors on the
// line, before a frame is run for them.
TEST(ScriptRunner, TouchRefusesPairsNoOverlapMakes) {
  RunOptions o;
  o.prepareWorld = installContactScene;
  struct Case {
    const char* line;
    const char* message;
  };
  // The first row names one object twice; the second names two objects whose colliders belong to
  // one body.
  for (const Case& c : {Case{"touch Left Left", "cannot touch: 'Left' and 'Left' are one collider"},
                        Case{"touch Body Arm", "cannot touch: 'Body' and 'Arm' are colliders of one body"}}) {
    auto r = test::runProbeScript(kScene + c.line + "\n", o);
    EXPECT_EQ(r.status, kRunError) << c.line;
    EXPECT_EQ(r.err, std::string("t.script:3: ") + c.message + "\n");
  }
}

// The two ways a touch can fail to land at once differ. With the time scale at 0 it is kept, and
// arrives in the first frame after time runs again, taking the count from 1 to 2. With Right
// hidden it is dropped: the count is still 2 after Right is shown and a frame has run. The frames
// run before the first touch set the baseline of 0, and the five after it show that a contact is
// not repeated.
TEST(ScriptRunner, TouchDeliversOneContactThroughTheNextStep) {
  RunOptions o;
  o.prepareWorld = installContactScene;
  auto r = test::runProbeScript(kScene + R"(
frames 2
expect components.Contacts.heard == 0
touch Right Left
expect components.Contacts.heard == 0
frames 1
expect components.Contacts.heard == 1
expect components.Contacts.last == "Right"
expect components.Contacts#2.heard == 1
expect components.Contacts#2.last == "Left"
# once, as a real begin: not again while nothing else happens
frames 5
expect components.Contacts.heard == 1
# a step of no time starts nothing: it waits for one that runs
timescale 0
touch Left Right
frames 3
expect components.Contacts.heard == 1
timescale 1
frames 1
expect components.Contacts.heard == 2
# a hidden side takes part in nothing
hide Right
touch Left Right
frames 1
expect objects.Right.activeSelf == false
expect components.Contacts.heard == 2
show Right
frames 1
expect objects.Right.active == true
expect components.Contacts.heard == 2
)",
                                o);
  EXPECT_EQ(r.status, kRunPassed) << r.err;
}

// Reads the device calendar every frame: the local clock, UTC, and two
// timers an hour long, one kept in UTC and one in local time.
class Clockface final : public Component {
 public:
  // This is the name under which scripts find the fields, as in `components.Clockface.localHour`,
  // so renaming it breaks the script text below.
  static constexpr const char* kClassName = "Clockface";
  static void reflect(ClassBuilder<Clockface>& b) {
    b.field("localHour", &Clockface::localHour)
        .field("utcHour", &Clockface::utcHour)
        .field("offsetMinutes", &Clockface::offsetMinutes)
        .field("utcTimerLeft", &Clockface::utcTimerLeft)
        .field("localTimerLeft", &Clockface::localTimerLeft);
  }
  // Both due times are fixed once, an hour ahead on their own clock. A later change of zone moves
  // localNow but not localDue, and that difference is what the test measures.
  void start() override {
    utcDue = world().calendar().utcNow() + TimeSpan::fromSeconds(3600);
    localDue = world().calendar().localNow() + TimeSpan::fromSeconds(3600);
  }
  void update() override {
    const Calendar& c = world().calendar();
    localHour = c.localNow().hour();
    utcHour = c.utcNow().hour();
    // Whole minutes, since an offset need not be whole hours: -05:30 reads as -330.
    offsetMinutes = static_cast<int>(c.utcOffset().totalSeconds() / 60);
    // The cast drops the fraction toward zero, so a timer with 3579.9 seconds left reads 3579. A
    // value below 0 means the due time has passed by at least a whole second.
    utcTimerLeft = static_cast<int>((utcDue - c.utcNow()).totalSeconds());
    localTimerLeft = static_cast<int>((localDue - c.localNow()).totalSeconds());
  }
  // The hours start at -1, which no clock shows, so a script expecting hour 0 cannot pass before
  // the first update has run.
  int localHour = -1, utcHour = -1, offsetMinutes = 0, utcTimerLeft = 0, localTimerLeft = 0;

 private:
  DateTime utcDue, localDue;
};

// The script starts at 01:59:50 at +01:00, which is 00:59:50 UTC. Some 20 seconds later UTC is
// about 01:00:10, and at +02:00 local time is 03:00:10: hours 1 and 3. The UTC timer has about
// 3580 of its 3600 seconds left, but the local one was due at 02:59:50 and is past. At -05:30 the
// local time is 19:30:10 of the day before, hence hour 19, with the UTC timer still untouched. The
// offset read straight after `zone` is the old one because the fields change only in update.
TEST(ScriptRunner, ZoneMovesLocalTimeAndLeavesUtcTimersAlone) {
  RunOptions o;
  o.prepareWorld = [](World& world) {
    world.registerScene("GameScene", [](World& w) { w.createObject("Clock").addComponent<Clockface>(); });
  };
  auto r = test::runProbeScript(R"(
clock 2026-03-29 01:59:50 +01:00
start GameScene
frames 2
expect components.Clockface.localHour == 1
expect components.Clockface.utcHour == 0
expect components.Clockface.offsetMinutes == 60
wait 20
# the clocks went forward: local time jumps an hour, UTC runs on
zone +02:00
expect components.Clockface.offsetMinutes == 60
frames 1
expect components.Clockface.offsetMinutes == 120
expect components.Clockface.localHour == 3
expect components.Clockface.utcHour == 1
expect components.Clockface.utcTimerLeft > 3570
expect components.Clockface.utcTimerLeft <= 3580
expect components.Clockface.localTimerLeft < 0
zone -05:30
frames 1
expect components.Clockface.offsetMinutes == -330
expect components.Clockface.localHour == 19
expect components.Clockface.utcTimerLeft > 3570
)",
                                o);
  EXPECT_EQ(r.status, kRunPassed) << r.err;
}

// A component that starts a background load of the scene "Other".
class Loader final : public Component {
 public:
  static constexpr const char* kClassName = "Loader";
  static void reflect(ClassBuilder<Loader>& b) {
    b.field("progress", &Loader::progress).op("LoadOther", &Loader::LoadOther);
  }
  // The handle is kept so that update can go on reading the progress of the load while it is under
  // way.
  void LoadOther() { load = world().loadSceneAsync("Other"); }
  void update() override {
    // Until LoadOther has been called there is no handle, and progress stays at 0.
    if (load) progress = load->progress;
  }
  float progress = 0;

 private:
  std::shared_ptr<SceneLoad> load;
};

void installLoaderScenes(World& world) {
  world.registerScene("GameScene", [](World& w) { w.createObject("Menu").addComponent<Loader>(); });
  world.registerScene("Other", [](World& w) { w.createObject("OtherRoot"); });
}

// The checks close in on the moment of the switch from both sides. With a delay of 2 s, GameScene
// is still there after 1 + 0.95 s and Other has replaced it 0.1 s later; with 3 s the bounds are
// 2.9 and 3.1 s. The small margins leave room for the frames in which the call lands and the load
// completes, so they should not be cut below a few frames.
TEST(ScriptRunner, ASlowDeviceHoldsBackgroundLoadsForTheDelay) {
  RunOptions o;
  o.prepareWorld = installLoaderScenes;
  for (const char* script : {
           // set before start: the load asked for after 1 frame is ready 2 s later
           "scene load-delay 2\nstart GameScene\nframes 1\ncall Loader.LoadOther\nwait 1\n"
           "expect scene == \"GameScene\"\nexpect components.Loader.progress > 0.4\n"
           "expect components.Loader.progress < 0.5\nwait 0.95\nexpect scene == \"GameScene\"\n"
           "wait 0.1\nexpect scene == \"Other\"\nexpect sceneLoads == 2\n",
           // set while the game runs, for the loads after it
           "start GameScene\nframes 1\nscene load-delay 3\ncall Loader.LoadOther\nwait 2.9\n"
           "expect scene == \"GameScene\"\nwait 0.2\nexpect scene == \"Other\"\n",
           // 0 restores the normal speed
           "scene load-delay 5\nstart GameScene\nscene load-delay 0\nframes 1\ncall Loader.LoadOther\nframes 1\n"
           "expect scene == \"Other\"\nexpect objects.OtherRoot.active == true\n",
       }) {
    auto r = test::runProbeScript(script, o);
    // The script is printed with the error, as the message names only a line number and the three
    // scripts share one name.
    EXPECT_EQ(r.status, kRunPassed) << script << "\n" << r.err;
  }
}

// Sets TMPDIR for one test: the runner's temporary data directory goes there.
class ScratchTmp : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before TMPDIR is changed, so the root lies in the usual temporary directory. The
    // process id keeps test programs running side by side apart, and clearing the path first
    // removes what an earlier process with the same id may have left.
    root = std::filesystem::temp_directory_path() / ("bf-runner-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "tmp");
    // Copied at once, because the pointer from getenv may not outlive the setenv below. An empty
    // optional records that the variable was not set, which is different from set but empty.
    if (const char* old = std::getenv("TMPDIR")) saved = old;
    ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process. Left changed, it would send later tests to a
    // directory that is deleted just below.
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
  // The hook replaces the fixture's default, so it has to install the Probe scene itself. It is
  // also the one moment the test can look at the directory, which is gone when the run returns;
  // the store file must already exist by then.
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
    // Checked after both runs, the second of which ends on a failed expectation, so cleaning up
    // must not depend on the script passing.
    EXPECT_TRUE(std::filesystem::is_empty(root / "tmp")) << "left behind: " << seen;
    // Each run starts from nothing: the second sees no x.
    if (script[0] == 's') EXPECT_EQ(r.status, kRunExpectFailed);
    else EXPECT_EQ(r.status, kRunPassed) << r.err;
  }
}

TEST_F(ScratchTmp, AGivenDataDirectoryKeepsProgressBetweenRuns) {
  RunOptions o;
  // SetUp creates only `tmp`, so the runner has to create this directory itself. It lies outside
  // `tmp` and must outlast the run.
  o.dataDir = root / "data";
  auto first = test::runProbeScript("pref int x 7\nstart GameScene\nframes 1\n", o);
  ASSERT_EQ(first.status, kRunPassed) << first.err;
  auto second = test::runProbeScript("start GameScene\nframes 1\nexpect prefs.x == 7\n", o);
  EXPECT_EQ(second.status, kRunPassed) << second.err;
  EXPECT_TRUE(std::filesystem::exists(root / "data" / "prefs.sqlite"));
}

TEST_F(ScratchTmp, ADamagedStoreMovedAsideIsReportedToTheRunAndItsLog) {
  std::filesystem::create_directories(root / "data");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // runner opens the file.
  std::ofstream(root / "data" / "prefs.sqlite") << "this is not a database, only a short text\n";
  RunOptions o;
  o.dataDir = root / "data";
  auto r = test::runProbeScript(R"(
pref int x 1
start GameScene
frames 1
expect log.0 contains "is damaged"
expect log.0 contains "moved it aside"
expect prefs.x == 1
)",
                                o);
  EXPECT_EQ(r.status, kRunPassed) << r.err;
  // The report carries the script's name but no line number, as it concerns the store and not a
  // command. It goes to the error stream although the run passes, so a passing status does not
  // imply an empty error text.
  EXPECT_EQ(r.err.rfind("t.script: preference store \"", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("moved it aside"), std::string::npos) << r.err;
  // Counts the names that begin with `prefs.sqlite`, which takes in the new store and the damaged
  // file, provided the latter keeps that beginning when moved.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(root / "data"))
    files += e.path().filename().string().rfind("prefs.sqlite", 0) == 0 ? 1 : 0;
  EXPECT_GE(files, 2) << "the damaged file was not kept beside the new store";

  // The store is sound now: a second run reports nothing.
  auto again = test::runProbeScript("start GameScene\nframes 1\nexpect log.count == 0\nexpect prefs.x == 1\n", o);
  EXPECT_EQ(again.status, kRunPassed) << again.err;
  // The x of 1 read by this run was written by the first one, into the store that replaced the
  // damaged file.
  EXPECT_EQ(again.err, "");
}

TEST(ScriptRunner, DevTurnsOnTheDeveloperKeysOnlyWhenAsked) {
  for (bool dev : {false, true}) {
    RunOptions o;
    o.developerMode = dev;
    // Starts as the opposite of the expected value, so the test fails if the hook is not called.
    // The flag is read inside the hook, which means it has to be set before the world is prepared.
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
  EXPECT_EQ(err.str(), file.string() + ":2: 'frames' needs a whole number from 0 to 10000000 for the frames, got 'two'\n");
  std::filesystem::remove(file);

  // The file has just been removed, so the same path now serves as the missing one. Fresh streams
  // keep the first message out of the comparison.
  std::ostringstream out2, err2;
  EXPECT_EQ(runScriptFile(file, {}, out2, err2), kRunError);
  EXPECT_EQ(err2.str(), file.string() + ": cannot read the script\n");
}

// What the primary pointer and the stick did this frame, as fields a script reads.
class Fingers final : public Component {
 public:
  static constexpr const char* kClassName = "Fingers";
  static void reflect(ClassBuilder<Fingers>& b) {
    b.field("releases", &Fingers::releases).field("held", &Fingers::held).field("x", &Fingers::x);
  }
  int releases = 0;
  bool held = false;
  float x = 0;
  void update() override {
    Input& in = Input::of(world());
    // Summed over frames, because a release is reported in the frame it happens and a script
    // looking later would miss it. The held state and the axis are simply the latest values.
    releases += in.pointerReleased() ? 1 : 0;
    held = in.stickHeld();
    x = in.stickAxes().x;
  }
};

// The pointer lines are a finger on the reference screen: on a button a press
// and a click (none when dragged off), anywhere else the floating stick, whose
// lift is a release; the steering keys' `stick rest` lets go without one.
TEST(ScriptRunner, PointerLinesPressButtonsAndWorkTheStickAsAFingerDoes) {
  RunOptions o;
  o.prepareWorld = [](World& world) {
    world.registerScene("GameScene", [](World& w) {
      GameObject& hero = w.createObject("Hero");
      hero.setTag("Player");
      hero.addComponent<test::Probe>();
      // Go calls Hero's Bump, so `components.Probe.count` is the number of clicks the button has
      // taken.
      test::addButton(w, "Go", hero, 100);  // 100..200 both ways
      w.createObject("Fingers").addComponent<Fingers>();
    });
  };
  auto r = test::runProbeScript(kScene + R"(
pointer down 150 150
frames 1
expect components.Probe.count == 0
expect components.Fingers.held == false
pointer move 600 900
pointer up 600 900
frames 1
expect components.Probe.count == 0
expect components.Fingers.releases == 0
pointer down 150 150
pointer move 190 110
pointer up 190 110
frames 1
expect components.Probe.count == 1
expect components.Fingers.releases == 0
pointer down 600 600
pointer move 1080 600
frames 1
expect components.Fingers.held == true
expect components.Fingers.x == 1
pointer move 600 0
frames 1
expect components.Fingers.x == 0
expect components.Probe.count == 1
pointer up 600 0
frames 1
expect components.Fingers.held == false
expect components.Fingers.releases == 1
stick 0.5 0
frames 1
expect components.Fingers.x == 0.5
stick rest
frames 1
expect components.Fingers.held == false
expect components.Fingers.releases == 1
stick 0.5 0
release
frames 1
expect components.Fingers.releases == 2
)",
                                o);
  EXPECT_EQ(r.status, kRunPassed) << r.err;
}

}  // namespace
}  // namespace bf::script
