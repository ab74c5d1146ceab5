#include <gtest/gtest.h>

#include "app/script/script.h"

namespace bf::script {
namespace {

struct BadLine {
  const char* text;
  int line;
  const char* message;
};

class BadScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScript, StopsAtTheLineWithItsReason) {
  const BadLine& c = GetParam();
  try {
    parseScript(c.text, "t.script");
    FAIL() << "accepted: " << c.text;
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), c.line) << c.text;
    EXPECT_EQ(std::string(e.what()), c.message) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScript,
    ::testing::Values(
        BadLine{"jump 3\n", 1, "unknown command 'jump'"},
        BadLine{"\n# comment\nstart\nframes x\n", 4, "'frames' needs a whole number from 0 for the frames, got 'x'"},
        BadLine{"start\nframes -1\n", 2, "'frames' needs a whole number from 0 for the frames, got '-1'"},
        BadLine{"start\nframes 2.5\n", 2, "'frames' needs a whole number from 0 for the frames, got '2.5'"},
        BadLine{"start\nwait\n", 2, "'wait' takes seconds"},
        BadLine{"start\nwait 1 2\n", 2, "'wait' takes seconds"},
        BadLine{"start\nwait \"1\"\n", 2, "'wait' needs a number for the seconds, got '1'"},
        BadLine{"wait 1\n", 1, "'wait' needs the game running: put it after 'start'"},
        BadLine{"tap TapPLay\n", 1, "'tap' needs the game running: put it after 'start'"},
        BadLine{"start\nseed 4\n", 2, "'seed' must come before 'start'"},
        BadLine{"start\nstart\n", 2, "'start' comes once"},
        BadLine{"start Menu\n", 1, "'start': expected one of GameScene, got 'Menu'"},
        BadLine{"clock 2026-13-01 10:00:00\n", 1, "'clock' needs YYYY-MM-DD HH:MM:SS, got '2026-13-01 10:00:00'"},
        BadLine{"clock 2026-01-01\n", 1, "'clock' takes a date and a time: YYYY-MM-DD HH:MM:SS"},
        BadLine{"pref int level\n", 1, "'pref' takes a kind, a key and a value"},
        BadLine{"pref int level 1.5\n", 1, "'pref' needs a whole number for the value, got '1.5'"},
        BadLine{"pref int level 3000000000\n", 1, "'pref int' value out of range: '3000000000'"},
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
        BadLine{"start\nuntil gm.level == 1 0\n", 2, "'until' needs seconds above 0"},
        BadLine{"start\ncall GameManager\n", 2, "'call' needs CLASS.OPERATION, got 'GameManager'"},
        BadLine{"start\ncall GameManager#0.TapPLay\n", 2, "'GameManager#0.TapPLay': the instance after # is a number from 1"},
        BadLine{"start\ncall Spin.Go two\n", 2, "'call' needs a number for an argument (text goes in double quotes), got 'two'"},
        BadLine{"start\nset GameManager.level\n", 2, "'set' takes CLASS.FIELD VALUE"},
        BadLine{"start\nstick 0 2\n", 2, "'stick' axes are from -1 to 1"},
        BadLine{"start\napp sleep\n", 2, "'app': expected one of pause, resume, got 'sleep'"},
        BadLine{"start\nexpect objects.a.text == \"LEVEL 1\n", 2, "unclosed quote"},
        BadLine{"start\ndump now\n", 2, "'dump' takes nothing"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return "case" + std::to_string(p.index); });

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
  ASSERT_EQ(s.commands.size(), 7u);
  EXPECT_EQ(s.commands[0].line, 2);
  EXPECT_EQ(s.commands[1].words[0], "GameScene");

  const Command& attack = s.commands[2];
  EXPECT_EQ(attack.kind, CommandKind::Call);
  EXPECT_EQ(attack.words, (std::vector<std::string>{"EnemyMovement", "Attack"}));
  EXPECT_EQ(attack.integer, 2);
  ASSERT_EQ(attack.args.size(), 1u);
  EXPECT_EQ(std::get<double>(attack.args[0]), 3);

  EXPECT_EQ(std::get<std::string>(s.commands[3].args[0]), "two words \"quoted\"");
  EXPECT_EQ(s.commands[4].integer, 1);  // no #N: the first instance

  const Command& until = s.commands[5];
  EXPECT_EQ(until.comparison.value.kind, ExpectValue::Kind::Text);
  EXPECT_EQ(until.comparison.value.text, "LEVEL 1");
  EXPECT_EQ(until.timeout, 30.0);
  EXPECT_EQ(s.commands[6].comparison.op, CompareOp::Ge);
}

TEST(ScriptParser, ExpectValuesTakeTheirKindFromHowTheyAreWritten) {
  const Script s = parseScript(
      "expect a == 3.5\nexpect a == true\nexpect a == none\nexpect a == \"3\"\nexpect a == word\n", "t");
  EXPECT_EQ(s.commands[0].comparison.value.kind, ExpectValue::Kind::Number);
  EXPECT_EQ(s.commands[0].comparison.value.number, 3.5);
  EXPECT_EQ(s.commands[1].comparison.value.kind, ExpectValue::Kind::Bool);
  EXPECT_EQ(s.commands[2].comparison.value.kind, ExpectValue::Kind::None);
  EXPECT_EQ(s.commands[3].comparison.value.kind, ExpectValue::Kind::Text);  // quoted: text, not a number
  EXPECT_EQ(s.commands[4].comparison.value.text, "word");
}

}  // namespace
}  // namespace bf::script
