/*
 * Sends a fixed mix of analytics and attribution calls through the simulated services and checks
 * where the entries end up. Both services write to one journal, which keeps this launch's entries
 * in memory and, given a data directory, also appends each as a line of JSON to a file. The tests
 * read that file back and count on the four entries that sendSome makes.
 */
#include "host/services/analytics_journal.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/analytics.h"
#include "platform/attribution.h"
#include "services_fixture.h"

namespace bf {
namespace {

// Each line is parsed by itself and a broken one throws, so a half-written entry fails the test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& p) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

void sendSome(World& w) {
  auto& a = *w.service<Analytics>();
  a.logEvent("level_win", {AnalyticsParam::integer("level", 3), AnalyticsParam::real("time", 12.5)});
  a.setUserProperty("total_spent", "0");
  w.service<Attribution>()->sendEvent("Interstitial_show", {{"af_level", "3"}});
  a.logEvent("coin_spent", AnalyticsParam::text("item", "skin 4"));
}

TEST(Analytics, EveryEntryIsAppendedToTheFileInOrderAndFlushedAtOnce) {
  test::TempDir dir;
  SimulatedServiceSettings s;
  s.dataDir = dir.path;
  test::ServicesWorld sw(s);
  sendSome(sw.w());
  // Read while the service is still open: each line is already on disk.
  const auto lines = readLines(dir.path / AnalyticsJournal::kFileName);
  ASSERT_EQ(lines.size(), 4u);
  // The parameters come out as an array of name, type and value, which keeps their order; a real
  // is written as "float".
  EXPECT_EQ(lines[0], nlohmann::json::parse(
                          R"({"service":"analytics","event":"level_win","params":[["level","int",3],["time","float",12.5]]})"));
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"service":"analytics","property":"total_spent","value":"0"})"));
  EXPECT_EQ(lines[2],
            nlohmann::json::parse(R"({"service":"attribution","event":"Interstitial_show","values":{"af_level":"3"}})"));
  EXPECT_EQ(lines[3]["params"][0], nlohmann::json::parse(R"(["item","string","skin 4"])"));

  // The dump's two lists split the same entries.
  EXPECT_EQ(sw.services->analytics.analyticsJson().size(), 3u);
  EXPECT_EQ(sw.services->analytics.attributionJson(),
            nlohmann::json::parse(R"([{"event":"Interstitial_show","values":{"af_level":"3"}}])"));
}

TEST(Analytics, ARelaunchAppendsToTheFile) {
  test::TempDir dir;
  SimulatedServiceSettings s;
  s.dataDir = dir.path;
  { test::ServicesWorld first(s); sendSome(first.w()); }
  // The first world is closed by now, and its four lines must have been left in place: 4 + 4 = 8.
  test::ServicesWorld second(s);
  sendSome(second.w());
  EXPECT_EQ(readLines(dir.path / AnalyticsJournal::kFileName).size(), 8u);
  EXPECT_EQ(second.services->analytics.entries().size(), 4u) << "memory holds this launch only";
}

TEST(Analytics, WithoutADataDirectoryEntriesStayInMemory) {
  test::ServicesWorld sw;
  sendSome(sw.w());
  EXPECT_TRUE(sw.services->analytics.file().empty());
  EXPECT_EQ(sw.services->analytics.entries().size(), 4u);
}

}  // namespace
}  // namespace bf
