/*
 * Feeds short scripts to parseScript and checks both outcomes: a ScriptError with the line number
 * and exact reason, or a Script whose command list holds what the lines said, in their order.
 * Refusals are table rows run by one parameterised test, so a new one needs a row and no code.
 * Accepted scripts are checked through each command's body, a variant read either with as, which
 * is tested against null first, or with bodyOf, which throws on another kind. No game runs here:
 * only parsing and the clipping of quoted words are tested.
 */
#include <gtest/gtest.h>

#include <variant>

#include "app/script/script.h"

namespace bf::script {
namespace {

// A command's body of the kind a test expects; another kind fails the test
// (std::bad_variant_access) instead of reading through a null pointer.
template <class T>
const T& bodyOf(const Command& c) {
  // The reference points into the command, so the Script it came from must outlive it. The tests
  // keep theirs in a local for that reason.
  return std::get<T>(c.body);
}

// One refused script with the error it must give. The pointers are to string literals, so rows can
// be copied freely into the generated tests.
struct BadLine {
  const char* text;
  int line;
  // Compared whole, so rewording a parser message means changing its rows too. It holds the reason
  // alone: neither the script's name nor the line number is part of what().
  const char* message;
};

// Shared by three tables, told apart by their prefixes Lines, Ranges and Pointer. Ranges holds
// values that narrow types would hide: 4294967297 is 2^32 + 1 and would become 1 in 32 bits, and
// 18446744073709551616 is 2^64, one past the largest 64-bit seed.
class BadScript : public ::testing::TestWithParam<BadLine> {};

// Uses try and catch instead of EXPECT_THROW because the exception's line and text are checked as
// well as its type. An exception of another type passes the catch and gtest reports it as a
// failure.
TEST_P(BadScript, StopsAtTheLineWithItsReason) {
  const BadLine& c = GetParam();
  try {
    parseScript(c.text, "t.script");
    // Reached only when the parser returned normally. FAIL records the failure and returns from
    // the test.
    FAIL() << "accepted: " << c.text;
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), c.line) << c.text;
    // The std::string makes this compare characters; two bare const char* would be compared by
    // address.
    EXPECT_EQ(std::string(e.what()), c.message) << c.text;
  }
}

// Each row breaks one rule, and the error must name the word as the parser read it: a quoted "1"
// after 'wait' is refused although its text is a number, and is reported without its quotes. Rows
// that need a running game put 'start' first, or the missing 'start' would be the error instead.
// The generator at the end names tests by position, so a row inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadScript,
    ::testing::Values(
        BadLine{"jump 3\n", 1, "unknown command 'jump'"},
        BadLine{"\n# comment\nstart\nframes x\n", 4, "'frames' needs a whole number from 0 to 10000000 for the frames, got 'x'"},
        BadLine{"start\nframes -1\n", 2, "'frames' needs a whole number from 0 to 10000000 for the frames, got '-1'"},
        BadLine{"start\nframes 2.5\n", 2, "'frames' needs a whole number from 0 to 10000000 for the frames, got '2.5'"},
        BadLine{"start\nwait\n", 2, "'wait' takes seconds"},
        BadLine{"start\nwait 1 2\n", 2, "'wait' takes seconds"},
        BadLine{"start\nwait \"1\"\n", 2, "'wait' needs a number from 0 to 86400 for the seconds, got '1'"},
        BadLine{"wait 1\n", 1, "'wait' needs the game running: put it after 'start'"},
        BadLine{"tap TapPLay\n", 1, "'tap' needs the game running: put it after 'start'"},
        BadLine{"start\nseed 4\n", 2, "'seed' must come before 'start'"},
        BadLine{"start\nstart\n", 2, "'start' comes once"},
        BadLine{"start Menu\n", 1, "'start': expected one of GameScene, got 'Menu'"},
        BadLine{"clock 2026-13-01 10:00:00\n", 1, "'clock' needs YYYY-MM-DD HH:MM:SS, got '2026-13-01 10:00:00'"},
        BadLine{"clock 2026-01-01\n", 1, "'clock' takes a date and a time: YYYY-MM-DD HH:MM:SS [+HH:MM]"},
        BadLine{"pref int level\n", 1, "'pref' takes a kind, a key and a value"},
        BadLine{"pref int level 1.5\n", 1, "'pref' needs a whole number from -2147483648 to 2147483647 for the value, got '1.5'"},
        BadLine{"pref int level 3000000000\n", 1,
                "'pref' needs a whole number from -2147483648 to 2147483647 for the value, got '3000000000'"},
        BadLine{"pref bool x 1\n", 1, "'pref': expected one of int, float, string, delete, delete-all, got 'bool'"},
        BadLine{"ads rewarded maybe\n", 1, "'ads': expected one of ready, unready, got 'maybe'"},
        BadLine{"ads rewarded outcome skip\n", 1, "'ads': expected one of watch, close, fail, got 'skip'"},
        BadLine{"ads interstitial outcome watch\n", 1, "'ads interstitial' takes ready or unready"},
        BadLine{"ads appopen fail 4\n", 1, "'ads appopen fail' tiers are 1, 2 and 3, got '4'"},
        BadLine{"ads load-fail banner 2\n", 1, "'ads': expected one of rewarded, interstitial, got 'banner'"},
        BadLine{"remote fetch later\n", 1, "'remote': expected one of ok, fail, throttle, cancel, unavailable, got 'later'"},
        BadLine{"start\nexpect gm.level = 1\n", 2, "unknown comparison '=' (use == != < <= > >= contains)"},
        BadLine{"start\nexpect gm.level < none\n", 2, "'<' needs a number or a text, got 'none'"},
        BadLine{"start\nexpect gm.level ==\n", 2, "'expect' takes PATH OP VALUE"},
        BadLine{"start\nuntil gm.level == 1 0\n", 2, "'until' needs a number above 0 and up to 86400 for the seconds, got '0'"},
        BadLine{"start\ncall GameManager\n", 2, "'call' needs CLASS.OPERATION, got 'GameManager'"},
        BadLine{"start\ncall GameManager#0.TapPLay\n", 2, "'GameManager#0.TapPLay': the instance after # is a number from 1"},
        BadLine{"start\ncall Spin.Go two\n", 2,
                "'call' arguments are numbers, true, false, text in double quotes or @NAME, got 'two'"},
        BadLine{"start\nset GameManager.level\n", 2, "'set' takes CLASS.FIELD VALUE"},
        BadLine{"start\nstick 0 2\n", 2, "'stick' axes are from -1 to 1, got '2'"},
        BadLine{"start\napp sleep\n", 2, "'app': expected one of pause, resume, got 'sleep'"},
        BadLine{"start\nexpect objects.a.text == \"LEVEL 1\n", 2, "unclosed quote"},
        BadLine{"start\ndump now\n", 2, "'dump' takes nothing"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return "case" + std::to_string(p.index); });

// Eight lines give seven commands, since the header comment yields none. The indexes below
// therefore run one behind the lines: commands[0] is 'seed' and commands[6] is 'expect'.
TEST(ScriptParser, ReadsNamesTextsAndComments) {
  const Script s = parseScript(
      "# header\n"
      "seed 9   # trailing comment\n"
      "start GameScene\n"
      "call EnemyMovement#2.Attack 3\n"
      "call Label.Say \"two words \\\"quoted\\\"\"\n"
      "set GameManager.isGameEnd true\n"
      "until objects.levelText.text == \"LEVEL 1\"\n"
      "expect log.count >= 0 \n",
      "t.script");
  EXPECT_EQ(s.seed, 9u);
  // Asserted, not just expected, because the lines below index up to 6 and would read past the end
  // of a shorter list.
  ASSERT_EQ(s.commands.size(), 7u);
  EXPECT_EQ(s.commands[0].line, 2);
  ASSERT_NE(s.commands[1].as<cmd::Start>(), nullptr);
  EXPECT_EQ(bodyOf<cmd::Start>(s.commands[1]).scene, "GameScene");

  const cmd::Call* attack = s.commands[2].as<cmd::Call>();
  ASSERT_NE(attack, nullptr);
  // "EnemyMovement#2.Attack" is split three ways: the class before the #, the instance between #
  // and the dot, and the operation after the dot.
  EXPECT_EQ(attack->target.className, "EnemyMovement");
  EXPECT_EQ(attack->target.name, "Attack");
  EXPECT_EQ(attack->target.instance, 2);
  ASSERT_EQ(attack->args.size(), 1u);
  // An unquoted number is stored as a double even when written whole, so std::get with an integer
  // type would not fit here.
  EXPECT_EQ(std::get<double>(attack->args[0]), 3);

  // After C++ unescaping, the script holds backslash-quote pairs inside a quoted argument. The
  // parser drops the outer quotes and the backslashes, and keeps the space, so this is one
  // argument and not two.
  EXPECT_EQ(std::get<std::string>(bodyOf<cmd::Call>(s.commands[3]).args[0]), "two words \"quoted\"");
  const cmd::Set* set = s.commands[4].as<cmd::Set>();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->target.instance, 1);  // no #N: the first instance
  // 'set' keeps its value as text, unlike 'call', whose bare true becomes a bool. The quoted flag
  // records that the word was written without quotes.
  EXPECT_EQ(set->value, "true");
  EXPECT_FALSE(set->quoted);

  const cmd::Until* until = s.commands[5].as<cmd::Until>();
  ASSERT_NE(until, nullptr);
  EXPECT_EQ(until->comparison.value.kind, ExpectValue::Kind::Text);
  EXPECT_EQ(until->comparison.value.text, "LEVEL 1");
  // The script gives no seconds after the value, so this is the default wait.
  EXPECT_EQ(until->timeout, 30.0);
  // The space before the line's end adds no word; a fourth one would not fit PATH OP VALUE.
  EXPECT_EQ(bodyOf<cmd::Expect>(s.commands[6]).comparison.op, CompareOp::Ge);
}

// Covers commands that take effect before 'start' (clock, zone, scene) and those that need it, in
// one script whose order the parser accepts: 'zone' comes after the 'clock' it changes.
TEST(ScriptParser, ReadsTheGrownCommands) {
  const Script s = parseScript(
      "clock 2026-03-29 00:30:00 +01:00\n"
      "zone -05:30\n"
      "scene load-delay 2.5\n"
      "start\n"
      "call GameManager.ShakeCamera 2 0.1\n"
      "call Probe.Mixed true \"a b\" @Rival#2 -7\n"
      "touch EnemyMovement Player\n"
      "show GameWinUI\n"
      "hide GameWinUI\n",
      "t.script");
  ASSERT_EQ(s.commands.size(), 9u);
  const cmd::Clock* clock = s.commands[0].as<cmd::Clock>();
  ASSERT_NE(clock, nullptr);
  // The written time is kept as it stands and the offset beside it: 00:30 with +01:00 stays 00:30
  // local and is not shifted to 23:30 of the day before.
  EXPECT_EQ(clock->local, *DateTime::fromCivil(2026, 3, 29, 0, 30, 0, DateKind::Local));
  EXPECT_EQ(clock->offset.totalSeconds(), 3600);
  // The sign covers the minutes too: -05:30 is -19800 seconds. Negating the hours alone would give
  // -16200.
  EXPECT_EQ(bodyOf<cmd::Zone>(s.commands[1]).offset.totalSeconds(), -(5 * 3600 + 30 * 60));
  EXPECT_EQ(bodyOf<cmd::SceneLoadDelay>(s.commands[2]).seconds, 2.5);

  const cmd::Call* shake = s.commands[4].as<cmd::Call>();
  ASSERT_NE(shake, nullptr);
  // Compares the kind of each argument as well as its value. Exact equality holds for 0.1 because
  // the script's text and the C++ literal round to the same double.
  EXPECT_EQ(shake->args, (std::vector<CallArg>{2.0, 0.1}));
  const cmd::Call* mixed = s.commands[5].as<cmd::Call>();
  ASSERT_NE(mixed, nullptr);
  // The @ marks an object name and is dropped, while #2 stays inside the name. The string is
  // wrapped explicitly so that it cannot be taken for another alternative, such as bool.
  EXPECT_EQ(mixed->args, (std::vector<CallArg>{true, std::string("a b"), ObjectName{"Rival#2"}, -7.0}));

  const cmd::Touch* touch = s.commands[6].as<cmd::Touch>();
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->target, "EnemyMovement");
  EXPECT_EQ(touch->other, "Player");
  // 'show' and 'hide' share one command type and differ only in this flag.
  EXPECT_TRUE(bodyOf<cmd::Show>(s.commands[7]).active);
  EXPECT_FALSE(bodyOf<cmd::Show>(s.commands[8]).active);
}

// Numbers the game cannot honour are refused at their line, naming the range:
// unchecked, each of these ran for ever, wrapped around, or stored infinity.
INSTANTIATE_TEST_SUITE_P(
    Ranges, BadScript,
    ::testing::Values(
        BadLine{"start\nwait 1e300\n", 2, "'wait' needs a number from 0 to 86400 for the seconds, got '1e300'"},
        BadLine{"start\nwait 86400.5\n", 2, "'wait' needs a number from 0 to 86400 for the seconds, got '86400.5'"},
        BadLine{"start\nuntil gm.level == 1 1e300\n", 2,
                "'until' needs a number above 0 and up to 86400 for the seconds, got '1e300'"},
        BadLine{"start\nframes 4294967297\n", 2,
                "'frames' needs a whole number from 0 to 10000000 for the frames, got '4294967297'"},
        BadLine{"start\nframes 2147483648\n", 2,
                "'frames' needs a whole number from 0 to 10000000 for the frames, got '2147483648'"},
        BadLine{"start\nframes 10000001\n", 2,
                "'frames' needs a whole number from 0 to 10000000 for the frames, got '10000001'"},
        BadLine{"ads load-fail rewarded 4294967297\n", 1,
                "'ads' needs a whole number from 0 to 1000000 for the count, got '4294967297'"},
        BadLine{"pref float k 1e300\n", 1, "'pref' needs a number from -3.4e+38 to 3.4e+38 for the value, got '1e300'"},
        BadLine{"pref float k -1e39\n", 1, "'pref' needs a number from -3.4e+38 to 3.4e+38 for the value, got '-1e39'"},
        BadLine{"ads duration 1e300\n", 1, "'ads' needs a number from 0 to 86400 for the seconds, got '1e300'"},
        BadLine{"scene load-delay 1e300\n", 1, "'scene' needs a number from 0 to 86400 for the seconds, got '1e300'"},
        BadLine{"scene load-delay -1\n", 1, "'scene' needs a number from 0 to 86400 for the seconds, got '-1'"},
        BadLine{"timescale 1e300\n", 1, "'timescale' needs a number from 0 to 100 for the time scale, got '1e300'"},
        BadLine{"seed 18446744073709551616\n", 1,
                "'seed' needs a whole number from 0 to 18446744073709551615 for the seed, got '18446744073709551616'"},
        BadLine{"clock 2026-01-01 10:00:00 +14:01\n", 1,
                "'clock' needs a UTC offset from -14:00 to +14:00 such as +02:00, got '+14:01'"},
        BadLine{"clock 2026-01-01 10:00:00\nzone 2:00\n", 2,
                "'zone' needs a UTC offset from -14:00 to +14:00 such as +02:00, got '2:00'"},
        BadLine{"zone +02:00\n", 1, "'zone' changes the device clock a 'clock' line sets: put a 'clock' before it"},
        BadLine{"scene fast 1\n", 1, "'scene': expected one of load-delay, got 'fast'"},
        BadLine{"touch A B\n", 1, "'touch' needs the game running: put it after 'start'"},
        BadLine{"start\ntouch A\n", 2, "'touch' takes TARGET OTHER: two object names"},
        BadLine{"start\nhide\n", 2, "'hide' takes an object name"},
        BadLine{"start\ncall Probe.Go @\n", 2,
                "'call' arguments are numbers, true, false, text in double quotes or @NAME, got '@'"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return "case" + std::to_string(p.index); });

// The window's own input, as a recording writes it: a point of the reference
// screen (1080 x 1920), and the stick let go without a release.
INSTANTIATE_TEST_SUITE_P(
    Pointer, BadScript,
    ::testing::Values(
        BadLine{"pointer down 1 2\n", 1, "'pointer' needs the game running: put it after 'start'"},
        BadLine{"start\npointer press 1 2\n", 2, "'pointer': expected one of down, move, up, got 'press'"},
        BadLine{"start\npointer down 1\n", 2,
                "'pointer' takes down, move or up and a point X Y of the reference screen"},
        BadLine{"start\npointer down -1 5\n", 2, "'pointer' needs a number from 0 to 1080 for x, got '-1'"},
        BadLine{"start\npointer up 5 1920.5\n", 2, "'pointer' needs a number from 0 to 1920 for y, got '1920.5'"},
        BadLine{"start\npointer move nan 5\n", 2, "'pointer' needs a number from 0 to 1080 for x, got 'nan'"},
        BadLine{"start\npointer move 5 \"7\"\n", 2, "'pointer' needs a number from 0 to 1920 for y, got '7'"},
        BadLine{"start\nstick still\n", 2, "'stick' takes X Y, or rest; got 'still'"},
        BadLine{"start\nstick 0\n", 2, "'stick' takes X Y, or rest; got '0'"},
        BadLine{"start\nstick \"rest\"\n", 2, "'stick' takes X Y, or rest; got 'rest'"},
        BadLine{"start\nstick rest 1\n", 2, "'stick' axes are from -1 to 1, got 'rest'"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return "case" + std::to_string(p.index); });

// Checks accepted points on the screen's edges, 0, 1080 and 1920, which pair with the refused rows
// just outside them, such as 1920.5.
TEST(ScriptParser, ReadsPointerLinesAndTheRestingStick) {
  const Script s = parseScript(
      "start\n"
      "pointer down 540 912.5  # TapPLay\n"
      "pointer move 0 1920\n"
      "pointer up 1080 0\n"
      "stick rest\n"
      "stick 0.7071067690849304 -1\n",
      "t.script");
  ASSERT_EQ(s.commands.size(), 6u);
  struct Want {
    cmd::Pointer::Phase phase;
    // Floats, like the values compared with them. Each one used here, 912.5 included, is exact in
    // binary, so plain equality is enough.
    float x, y;
  };
  const Want want[] = {{cmd::Pointer::Phase::Down, 540, 912.5f}, {cmd::Pointer::Phase::Move, 0, 1920},
                       {cmd::Pointer::Phase::Up, 1080, 0}};
  for (int i = 0; i < 3; ++i) {
    // The + 1 skips 'start' at index 0, so want[0] is checked against the first pointer line.
    const auto& p = bodyOf<cmd::Pointer>(s.commands[static_cast<std::size_t>(i + 1)]);
    EXPECT_EQ(p.phase, want[i].phase) << i;
    EXPECT_EQ(p.x, want[i].x) << i;
    EXPECT_EQ(p.y, want[i].y) << i;
  }
  // 'stick rest' is a command type of its own, not a Stick with both axes at 0.
  EXPECT_NE(s.commands[4].as<cmd::StickRest>(), nullptr);
  // A float's axes written through its double come back as that float.
  EXPECT_EQ(bodyOf<cmd::Stick>(s.commands[5]).x, 0.70710677f);
  // The range includes its ends: -1 is accepted, while the table above refuses 2.
  EXPECT_EQ(bodyOf<cmd::Stick>(s.commands[5]).y, -1.0f);
}

TEST(ScriptParser, LongWordsAreCutInMessages) {
  // A 10 MB word was echoed whole; a message quotes its first 60 characters.
  const std::string huge(10'000'000, 'x');
  // Puts the huge word in three places with different messages: an argument, the command name and
  // the comparison operator.
  for (const std::string& text : {"start\nframes " + huge + "\n", huge + "\n", "start\ntap A\nexpect a " + huge + " 1\n"}) {
    try {
      parseScript(text, "t.script");
      FAIL() << "accepted";
    } catch (const ScriptError& e) {
      const std::string m = e.what();
      // Leaves room for 60 quoted characters, the cut mark and the sentence around them. The
      // failure output is shortened as well, or it would print the whole word.
      EXPECT_LT(m.size(), 200u) << m.substr(0, 200);
      // The three bytes are the UTF-8 ellipsis. Finding it right after 60 x's and right before the
      // closing quote shows where the cut falls.
      EXPECT_NE(m.find(std::string(60, 'x') + "\xE2\x80\xA6'"), std::string::npos) << m;
      EXPECT_EQ(m.find(std::string(61, 'x')), std::string::npos) << m.substr(0, 200);
    }
  }
  // Never inside a UTF-8 sequence: 59 ASCII then a two-byte letter straddling the cut.
  const std::string mixed = std::string(59, 'a') + "\xC3\xA9" + std::string(10, 'b');
  // The two-byte letter fills bytes 60 and 61, so the cut moves back to 59 and drops the letter
  // whole instead of going past the limit.
  EXPECT_EQ(clipped(mixed), std::string(59, 'a') + "\xE2\x80\xA6");
  // The limit is inclusive: a word of exactly 60 comes back unchanged, with no ellipsis.
  EXPECT_EQ(clipped(std::string(60, 'c')), std::string(60, 'c'));
}

// These scripts have no 'start', so the test also relies on 'expect' being allowed before it,
// unlike 'wait' or 'tap'.
TEST(ScriptParser, ExpectValuesTakeTheirKindFromHowTheyAreWritten) {
  const Script s = parseScript(
      "expect a == 3.5\nexpect a == true\nexpect a == none\nexpect a == \"3\"\nexpect a == word\n", "t");
  EXPECT_EQ(bodyOf<cmd::Expect>(s.commands[0]).comparison.value.kind, ExpectValue::Kind::Number);
  EXPECT_EQ(bodyOf<cmd::Expect>(s.commands[0]).comparison.value.number, 3.5);
  EXPECT_EQ(bodyOf<cmd::Expect>(s.commands[1]).comparison.value.kind, ExpectValue::Kind::Bool);
  EXPECT_EQ(bodyOf<cmd::Expect>(s.commands[2]).comparison.value.kind, ExpectValue::Kind::None);
  EXPECT_EQ(bodyOf<cmd::Expect>(s.commands[3]).comparison.value.kind, ExpectValue::Kind::Text);  // quoted: text, not a number
  // A bare word that is neither a number, true nor none is no error: its text is kept.
  EXPECT_EQ(bodyOf<cmd::Expect>(s.commands[4]).comparison.value.text, "word");
}

}  // namespace
}  // namespace bf::script
