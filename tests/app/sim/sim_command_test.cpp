// `brawlfield sim` with several bots and a balance report: each bot's figures
// printed in the order asked, the report written whole, and a report that
// cannot be written refused before the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/brawlfield_process.h"

namespace bf::test {
namespace {

// A file that cannot be opened comes back as an empty string, not an exception, so a missing
// report shows up as a failed check in the caller.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(SimCommand, SeveralBotsArePlayedInTurnAndDrawnInOneReport) {
  TempDir dir;
  const auto report = dir.path / "balance.html";
  ProcessResult r = runBrawlfield({"sim", "--players", "2", "--levels", "1", "--seed", "4", "--threads", "2", "--bot",
                                   "random,hunter", "--attempt-cap", "2", "--json", "--report", report.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<std::string> bots;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    // Only lines that open with a brace are parsed, since parse throws on text that is not JSON.
    if (line.empty() || line[0] != '{') continue;
    const auto j = nlohmann::ordered_json::parse(line);
    // ordered_json keeps the keys as printed, so begin() is the first key on the line; plain json
    // would sort them and hide the printed order.
    ASSERT_EQ(j.begin().key(), "bot") << line;
    bots.push_back(j["bot"]);
    EXPECT_EQ(j["levels"].size(), 1u) << line;
  }
  EXPECT_EQ(bots, (std::vector<std::string>{"random", "hunter"})) << r.output;

  const std::string page = readFile(report);
  // rfind from position 0 can match only at the very start, so this asks whether the page starts
  // with the doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << page.substr(0, 200);
  EXPECT_NE(page.find("</html>"), std::string::npos) << "written whole";
  const auto winRate = page.find("id=\"win-rate\"");
  ASSERT_NE(winRate, std::string::npos);
  // The search starts at the win-rate id, so a series drawn earlier in the page does not count.
  for (const char* bot : {"random", "hunter"})
    EXPECT_NE(page.find(std::string("<g class=\"series\" data-series=\"") + bot + "\"", winRate), std::string::npos)
        << bot;
  EXPECT_FALSE(std::filesystem::exists(dir.path / "balance.html.partial"));

  // As a table, each headed by its bot.
  r = runBrawlfield({"sim", "--players", "1", "--levels", "1", "--bot", "hunter,cautious", "--attempt-cap", "1"});
  ASSERT_EQ(r.status, 0) << r.output;
  // The text sought runs across the line break, so the table's heading must follow the bot's name
  // directly.
  const auto hunter = r.output.find("bot: hunter\nlevel  attempts");
  const auto cautious = r.output.find("bot: cautious\nlevel  attempts");
  EXPECT_NE(hunter, std::string::npos) << r.output;
  EXPECT_NE(cautious, std::string::npos) << r.output;
  // npos is the largest value, so this would still hold with cautious missing; the check above
  // rules that out.
  EXPECT_LT(hunter, cautious) << r.output;
}

TEST(SimCommand, AReportThatCannotBeWrittenOrABotNamedTwiceIsRefusedBeforeTheRun) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--report", (dir.path / "no-such-dir" / "r.html").string()},
       "brawlfield sim: cannot write the report " + (dir.path / "no-such-dir" / "r.html").string() +
           ": No such file or directory\n"},
      {{"--bot", "hunter,random,hunter"}, "brawlfield: --bot names hunter twice\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"sim", "--players", "1", "--levels", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = runBrawlfield(args);
    EXPECT_EQ(r.status, 2) << c.message << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("level  attempts"), std::string::npos) << "nothing was played: " << r.output;
  }
}

TEST(SimCommand, AReportThatCannotTakeItsPlaceAtTheEndLeavesWhatWasThere) {
  TempDir dir;
  // A folder in the report's place: the page is written beside it, then cannot replace it.
  const auto place = dir.path / "balance.html";
  std::filesystem::create_directory(place);
  // The temporary stream closes at the end of the statement, so the text is written before the
  // command starts. It would be lost if the folder were cleared to make room for the page.
  std::ofstream(place / "kept") << "an earlier file";
  const ProcessResult r =
      runBrawlfield({"sim", "--players", "1", "--levels", "1", "--attempt-cap", "1", "--report", place.string()});
  // Status 1, not the 2 of a report refused up front: this path fails only when the finished page
  // has to move into place.
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("brawlfield sim: cannot write the report " + place.string() + ": "), std::string::npos)
      << r.output;
  EXPECT_EQ(readFile(place / "kept"), "an earlier file");
  EXPECT_FALSE(std::filesystem::exists(dir.path / "balance.html.partial")) << "the partial page is removed";
}

}  // namespace
}  // namespace bf::test
