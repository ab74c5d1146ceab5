#include <gtest/gtest.h>

#include <thread>

#include "script_fixture.h"

namespace bf::script {
namespace {

// Random headings, the stick, a tap, a key and the log: everything that could
// carry a trace of the machine, the thread or the run before it.
constexpr const char* kScript = R"(
clock 2026-05-01 12:00:00
pref int level 3
start GameScene
frames 1
call Probe.Wander
call Probe#2.Wander
stick 0.5 1
wait 2
release
dump
key Delete
tap Go
wait 1
dump
)";

std::string withSeed(std::uint64_t seed) { return "seed " + std::to_string(seed) + "\n" + kScript; }

TEST(ScriptDeterminism, OneScriptGivesTheSameDumpsToTheByteOnTwoThreads) {
  test::RunResult a, b;
  std::thread ta([&] { a = test::runProbeScript(withSeed(7)); });
  std::thread tb([&] { b = test::runProbeScript(withSeed(7)); });
  ta.join();
  tb.join();
  ASSERT_EQ(a.status, kRunPassed) << a.err;
  ASSERT_EQ(b.status, kRunPassed) << b.err;
  EXPECT_EQ(a.out, b.out);
  // The dumps carry the random walk, so a different seed must show.
  EXPECT_NE(a.out.find("Hero heads"), std::string::npos);
  auto c = test::runProbeScript(withSeed(8));
  ASSERT_EQ(c.status, kRunPassed) << c.err;
  EXPECT_NE(a.out, c.out);
}

TEST(ScriptDeterminism, TheGameItselfRunsTheSameTwice) {
  const std::string script = "seed 5\nclock 2026-05-01 12:00:00\nstart\nwait 3\ndump\n";
  std::ostringstream out1, err1, out2, err2;
  RunOptions o;
  o.dumpOnExit = true;
  ASSERT_EQ(runScript(parseScript(script, "g"), o, out1, err1), kRunPassed) << err1.str();
  ASSERT_EQ(runScript(parseScript(script, "g"), o, out2, err2), kRunPassed) << err2.str();
  EXPECT_EQ(out1.str(), out2.str());
}

}  // namespace
}  // namespace bf::script
