// The real `brawlfield` given bad numbers: exit 2 and one plain line that
// names the option and what it takes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/brawlfield_process.h"

namespace bf::test {
namespace {

// One refused command line, paired with the text its output must contain.
struct BadOption {
  // The first entry is the subcommand. At least two entries are needed, because the loop below
  // reads the one before the last.
  std::vector<std::string> args;
  std::string message;
};

// Each case checks exit status, wording and number length. The wording can depend on the value:
// --players answers -1 and abc with "1 or more", but 99999999999 with the whole range up to
// 2147483647.
TEST(CommandLine, ANumberOutOfRangeIsRefusedNamingTheOptionAndItsRange) {
  // Fatal, so a missing executable gives one clear failure with its path instead of a failure for
  // every case.
  ASSERT_TRUE(std::filesystem::exists(brawlfieldExecutable())) << brawlfieldExecutable();
  const std::vector<BadOption> cases = {
      {{"sim", "--players", "-1"}, "--players: wants a whole number, 1 or more (got '-1')"},
      {{"sim", "--players", "abc"}, "--players: wants a whole number, 1 or more (got 'abc')"},
      {{"sim", "--players", "99999999999"}, "--players: wants a whole number from 1 to 2147483647 (got '99999999999')"},
      {{"sim", "--levels", "0"}, "--levels: wants a whole number from 1 to 1000 (got '0')"},
      {{"sim", "--threads", "2000"}, "--threads: wants a whole number from 1 to 1024 (got '2000')"},
      {{"sim", "--attempt-cap", "0"}, "--attempt-cap: wants a whole number, 1 or more (got '0')"},
      {{"sim", "--seed", "-5"}, "--seed: wants a whole number from 0 to 18446744073709551615 (got '-5')"},
      {{"sim", "--seed", "18446744073709551616"},
       "--seed: wants a whole number from 0 to 18446744073709551615 (got '18446744073709551616')"},
      {{"sim", "--shard", "5/4", "--out", "x.jsonl"}, "--shard: wants a shard from 1 to 4 (got '5/4')"},
      {{"sim", "--shard", "2/4"}, "--shard requires --out"},
      {{"sim", "--out", "x.jsonl", "--json"}, "--json excludes --out"},
      {{"run", "--script", "x.script", "--seed", "-1"},
       "--seed: wants a whole number from 0 to 18446744073709551615 (got '-1')"},
      {{"demo", "--seconds", "0"}, "--seconds: wants a number of seconds, above 0 (got '0')"},
      {{"demo", "--seconds", "inf"}, "--seconds: wants a number of seconds, above 0 (got 'inf')"},
      {{"demo", "--seed", "-1"}, "--seed: wants a whole number from 0 to 18446744073709551615 (got '-1')"},
      {{"play", "--bench", "0"}, "--bench: wants a whole number, 1 or more (got '0')"},
      {{"play", "--bench-crowd", "-1"}, "--bench-crowd: wants a whole number, 0 or more (got '-1')"},
      {{"play", "--screenshot", "x.png", "--at", "-0.5"}, "--at: wants a number of seconds, 0 or more (got '-0.5')"},
      {{"play", "--rewarded-seconds", "-3"}, "--rewarded-seconds: wants a number of seconds, 0 or more (got '-3')"},
      {{"play", "--seed", "-5"}, "--seed: wants a whole number from 0 to 18446744073709551615 (got '-5')"},
  };
  // The bounds of a double written out in full run to hundreds of digits.
  const std::regex longNumber("[0-9]{21,}");
  for (const BadOption& c : cases) {
    // The label for failures is the subcommand and the last two arguments. For the 5/4 shard case
    // that is "sim --out x.jsonl", so look at the output as well to see which option was refused.
    const std::string what = c.args[0] + " " + c.args[c.args.size() - 2] + " " + c.args.back();
    const ProcessResult r = runBrawlfield(c.args);
    EXPECT_EQ(r.status, 2) << what << "\n" << r.output;
    // The added newline makes the message end its line, so extra words after it fail the test.
    // Text in front of it is allowed.
    EXPECT_NE(r.output.find(c.message + "\n"), std::string::npos) << what << "\n" << r.output;
    // The largest seed, 18446744073709551615, has 20 digits and so has the refused value one above
    // it. Both pass, while 21 digits in a row fail.
    EXPECT_FALSE(std::regex_search(r.output, longNumber)) << what << "\n" << r.output;
  }
}

TEST(CommandLine, NumbersAreReadAsWrittenInDecimal) {
  // A leading zero is not octal, and the largest seed is taken whole.
  ProcessResult r = runBrawlfield({"demo", "--seconds", "0.1", "--seed", "010"});
  EXPECT_EQ(r.status, 0) << r.output;
  // Read as octal, 010 would be 8. The comma stops "seed 10" from also matching a seed such as
  // 100.
  EXPECT_NE(r.output.find("seed 10,"), std::string::npos) << r.output;
  r = runBrawlfield({"demo", "--seconds", "0.1", "--seed", "18446744073709551615"});
  EXPECT_EQ(r.status, 0) << r.output;
  // This is 2 to the 64th minus 1, which a signed 64-bit integer or a double could not hold
  // exactly.
  EXPECT_NE(r.output.find("seed 18446744073709551615,"), std::string::npos) << r.output;
  // The lowest values of each range are taken.
  r = runBrawlfield({"sim", "--players", "1", "--levels", "1", "--threads", "1", "--seed", "0", "--json"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("\"levels\""), std::string::npos) << r.output;
}

}  // namespace
}  // namespace bf::test
