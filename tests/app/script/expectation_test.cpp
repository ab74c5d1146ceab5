#include <gtest/gtest.h>

#include "app/script/expectation.h"
#include "script_fixture.h"

namespace bf::script {
namespace {

struct Case {
  const char* expect;  // PATH OP VALUE as a script writes it
  bool holds;
};

const Json& sampleState() {
  static const Json kState = Json::parse(R"({
    "a": {"n": 3, "f": 0.5, "t": "LEVEL 1", "b": true, "l": [1, 2, 3], "s": ["x", "y"], "e": []},
    "Spin": {"v": 1}, "Spin#2": {"v": 2}})");
  return kState;
}

class Comparisons : public ::testing::TestWithParam<Case> {};

TEST_P(Comparisons, HoldAsWritten) {
  const Script s = parseScript(std::string("expect ") + GetParam().expect, "t");
  const Comparison& c = s.commands.at(0).as<cmd::Expect>()->comparison;
  EXPECT_EQ(holds(valueAtPath(sampleState(), c.path), c.op, c.value), GetParam().holds) << GetParam().expect;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Comparisons,
    ::testing::Values(
        // numbers compare as numbers, whatever their kind
        Case{"a.n == 3", true}, Case{"a.n == 3.0", true}, Case{"a.n < 3.5", true}, Case{"a.n >= 4", false},
        Case{"a.f > 0.25", true}, Case{"a.f <= 0.5", true},
        // a number is not its text, nor a bool
        Case{"a.n == \"3\"", false}, Case{"a.n != \"3\"", true}, Case{"a.b == 1", false}, Case{"a.b == true", true},
        Case{"a.b != false", true},
        // text
        Case{"a.t == \"LEVEL 1\"", true}, Case{"a.t contains \"VEL\"", true}, Case{"a.t contains \"vel\"", false},
        Case{"a.t < \"M\"", true}, Case{"a.t > 3", false},
        // absent reads as none, and orders with nothing
        Case{"a.missing == none", true}, Case{"a.missing != none", false}, Case{"a.missing < 3", false},
        Case{"a.missing != 3", true}, Case{"nothing.at.all == none", true}, Case{"a.n == none", false},
        // lists: count, last, index, contains
        Case{"a.l.count == 3", true}, Case{"a.e.count == 0", true}, Case{"a.l.last == 3", true},
        Case{"a.e.last == none", true}, Case{"a.l.0 == 1", true}, Case{"a.l.3 == none", true},
        Case{"a.l contains 2", true}, Case{"a.l contains 4", false}, Case{"a.s contains \"y\"", true},
        Case{"a.s contains \"x y\"", false}, Case{"a contains \"n\"", false}, Case{"a.t.count == none", true},
        // NAME#1 is the first of a repeated name
        Case{"Spin#1.v == 1", true}, Case{"Spin.v == 1", true}, Case{"Spin#2.v == 2", true},
        Case{"Spin#3.v == none", true}),
    [](const ::testing::TestParamInfo<Case>& p) { return "case" + std::to_string(p.index); });

RunOptions dumpOnExit() {
  RunOptions o;
  o.dumpOnExit = true;
  return o;
}

int linesOf(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(ScriptUntil, RunsFramesUntilTheComparisonHolds) {
  // Tick adds one each half second: the third lands 1.5 s after the call.
  auto r = test::runProbeScript(
      "start GameScene\nframes 1\ncall Probe.Tick\nuntil components.Probe.count >= 3\n"
      "expect realTime >= 1.5\nexpect realTime < 1.55\nexpect components.Probe.count == 3\n");
  EXPECT_EQ(r.status, kRunPassed) << r.err;
}

TEST(ScriptUntil, RunsNoFrameWhenItAlreadyHolds) {
  auto r = test::runProbeScript("start GameScene\nframes 1\nuntil frame == 1\nexpect frame == 1\n");
  EXPECT_EQ(r.status, kRunPassed) << r.err;
}

TEST(ScriptUntil, FailsAsAnExpectAfterItsSecondsOfRealTime) {
  auto r = test::runProbeScript(
      "start GameScene\nframes 1\ncall Probe.Tick\nuntil components.Probe.count >= 100 0.9\ndump\n",
      dumpOnExit());
  EXPECT_EQ(r.status, kRunExpectFailed);
  EXPECT_EQ(r.err, "t.script:4: until timed out after 0.9 s: components.Probe.count >= 100 (was 1)\n");
  // Nothing after the failure ran (no dump of line 5); the exit dump shows the 0.9 s have passed.
  ASSERT_EQ(linesOf(r.out), 1);
  const Json state = Json::parse(r.out);
  EXPECT_NEAR(state["realTime"].get<double>(), 0.9 + 1.0 / 60, 1e-6);
}

TEST(ScriptExpect, FailsWithTheLineTheExpectationAndTheActualValue) {
  auto r = test::runProbeScript("start GameScene\nframes 1\n\nexpect components.Probe.label == \"hero\"\n");
  EXPECT_EQ(r.status, kRunExpectFailed);
  EXPECT_EQ(r.err, "t.script:4: expect failed: components.Probe.label == \"hero\" (was \"probe\")\n");
}

}  // namespace
}  // namespace bf::script
