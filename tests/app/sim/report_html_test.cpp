// The balance report from a small fixed result: a self-contained page whose
// plots hold the figures of each policy at the right levels, leave out the
// levels nobody played, mark a policy that never wins, and escape what the
// run wrote.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/sim/report_html.h"

namespace bf::sim {
namespace {

// The tests rely on attempts as the divisor of both sums: playSquared is the sum of the squares of
// the attempts' seconds, not the square of play. It should be at least play² / attempts, or the
// variance worked out from it would be negative; for 200 s in 10 attempts that is 4000, and
// hunter() passes 4200. Kills, coins and won times keep their defaults until a test sets them.
LevelTally tally(int players, int attempts, int wins, double play, double playSquared) {
  LevelTally t;
  t.players = players;
  t.attempts = attempts;
  t.wins = wins;
  t.playSeconds = play;
  t.playSecondsSquared = playSquared;
  return t;
}

// Level 1 mostly won, level 2 played by nobody, level 3 never won.
SimResult hunter() {
  SimResult r;
  // A level sits at its number less one, so the blank tally in the middle keeps level 3 at index
  // 2.
  r.levels = {tally(9, 10, 9, 200, 4200), LevelTally{}, tally(4, 4, 0, 60, 1000)};
  // Kills are averaged over attempts, 30 / 10 = 3, but coins over players, 1800 / 9 = 200. The
  // unequal counts of attempts and players show up a wrong divisor.
  r.levels[0].kills = 30;
  r.levels[0].coinsEarned = 1800;
  r.levels[0].earnedToWin = 1800;
  // Unsorted, so that the median needs a sort: in order the fifth of the nine is 21, while the
  // fifth as written is 22.
  r.levels[0].wonPlaySeconds = {30, 12, 25, 18, 22, 40, 15, 21, 17};
  r.levelsWon = 9;
  // The reason carries a tag and a bare ampersand, for the test that looks for it escaped in the
  // page.
  r.stuck.push_back({3, 3, "content error: <script>alert(1)</script> & more"});
  return r;
}

// Two players with three attempts each, the cap set in threeLevels(), and no win. The resize adds
// levels 2 and 3 as blank tallies, so they exist with no players, rather than being absent from
// the result.
SimResult neverWins() {
  SimResult r;
  r.levels = {tally(2, 6, 0, 30, 200)};
  r.levels.resize(3);
  r.stuck.push_back({0, 1, "no win in 3 attempts"});
  r.stuck.push_back({1, 1, "no win in 3 attempts"});
  return r;
}

// The shared starting point: tests that need another run length or first level change their own
// copy.
SimOptions threeLevels() {
  SimOptions o;
  o.players = 10;
  o.levels = 3;
  o.seed = 42;
  o.attemptCap = 3;
  return o;
}

// The svg of that id, whole.
std::string plotOf(const std::string& page, const std::string& id) {
  // The closing quote belongs to the search, so that "coins" does not find "coins-to-date". An
  // unknown id gives an empty string, which callers can assert on.
  const auto at = page.find("<svg class=\"plot\" id=\"" + id + "\"");
  if (at == std::string::npos) return "";
  return page.substr(at, page.find("</svg>", at) + 6 - at);
}

// One series' group inside a plot.
std::string seriesOf(const std::string& svg, const std::string& name) {
  // The group ends at the first closing tag followed by a newline; a closing tag with anything
  // else after it does not end it. An absent series gives an empty string, in which points() finds
  // nothing.
  const auto at = svg.find("<g class=\"series\" data-series=\"" + name + "\"");
  if (at == std::string::npos) return "";
  return svg.substr(at, svg.find("</g>\n", at) - at);
}

// (level, value) of each point, in order.
std::vector<std::pair<std::string, std::string>> points(const std::string& svg) {
  // Built once, as compiling a regex is slow. The class may go on after "point", so flagged points
  // are found too. The raw string needs its own delimiter because the pattern itself holds a
  // parenthesis followed by a quote.
  static const std::regex re(R"re(<circle class="point[^"]*" data-x="([^"]*)" data-y="([^"]*)")re");
  std::vector<std::pair<std::string, std::string>> out;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
    out.emplace_back((*it)[1], (*it)[2]);
  return out;
}

using Points = std::vector<std::pair<std::string, std::string>>;

TEST(BalanceReport, ThePageNeedsNothingFromOutside) {
  const std::string page = renderReport(threeLevels(), {{"hunter", hunter()}, {"random", neverWins()}});
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  for (const char* outside : {"<script", "<link", "src=", "url(", "@import", "@font-face"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  // Links lead only to places on the page, each of which is there.
  const std::regex link("href=\"([^\"]*)\"");
  // Counted so that a page without links, on which the loop checks nothing, fails below.
  int links = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it, ++links) {
    const std::string to = (*it)[1];
    // Stops the test here, since the next check takes the first character to be the # and cuts it
    // off.
    ASSERT_EQ(to.rfind('#', 0), 0u) << to;
    EXPECT_NE(page.find("id=\"" + to.substr(1) + "\""), std::string::npos) << to;
  }
  EXPECT_GT(links, 0);
  // The only address on the page is the SVG namespace, which is never fetched.
  const std::regex address("https?://[^\"]*");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), address); it != std::sregex_iterator(); ++it)
    EXPECT_EQ(it->str(), "http://www.w3.org/2000/svg");
  EXPECT_NE(page.find("10 simulated players per policy, levels 1 to 3, seed 42"), std::string::npos);
}

TEST(BalanceReport, EachPlotHasAPointPerPlayedLevelForEachPolicy) {
  const std::string page = renderReport(threeLevels(), {{"hunter", hunter()}, {"random", neverWins()}});
  struct Case {
    std::string plot;
    Points hunter, random;
  };
  // Values are compared as text, so their formatting is checked along with the arithmetic. For the
  // hunter, level 1 gives 9 / 10 = 0.9 wins, 10 / 9 = 1.111111 attempts per win and 200 / 10 = 20
  // s; level 3 gives 60 / 4 = 15 s. The random bot's six attempts in 30 s give 5.
  const Case cases[] = {
      {"win-rate", {{"1", "0.9"}, {"3", "0"}}, {{"1", "0"}}},
      {"attempts-per-win", {{"1", "1.111111"}}, {}},
      {"play-time", {{"1", "20"}, {"3", "15"}}, {{"1", "5"}}},
      // The middle of level 1's nine wins; no point where nobody won.
      {"won-play-time", {{"1", "21"}}, {}},
      {"kills", {{"1", "3"}, {"3", "0"}}, {{"1", "0"}}},
      {"revives", {{"1", "0"}, {"3", "0"}}, {{"1", "0"}}},
      {"ads", {{"1", "0"}, {"3", "0"}}, {{"1", "0"}}},
      // Nobody played level 2: a true zero, not a gap.
      {"players", {{"1", "9"}, {"2", "0"}, {"3", "4"}}, {{"1", "2"}, {"2", "0"}, {"3", "0"}}},
  };
  for (const Case& c : cases) {
    const std::string svg = plotOf(page, c.plot);
    // A missing plot would yield no points and so agree with the cases that expect none; this
    // rules that out first.
    ASSERT_FALSE(svg.empty()) << c.plot;
    EXPECT_EQ(points(seriesOf(svg, "hunter")), c.hunter) << c.plot;
    EXPECT_EQ(points(seriesOf(svg, "random")), c.random) << c.plot;
  }
  const std::string coins = plotOf(page, "coins");
  // Level 3 has players but no coins, so it is a zero here; the totals to date below are divided
  // by wins and leave it out.
  EXPECT_EQ(points(seriesOf(coins, "hunter earned")), (Points{{"1", "200"}, {"3", "0"}}));
  EXPECT_EQ(points(seriesOf(coins, "hunter spent")), (Points{{"1", "0"}, {"3", "0"}}));
  // By a win: nobody won level 3, and the random bot won nothing.
  const std::string toDate = plotOf(page, "coins-to-date");
  EXPECT_EQ(points(seriesOf(toDate, "hunter earned")), (Points{{"1", "200"}}));
  EXPECT_EQ(points(seriesOf(toDate, "random earned")), Points{});
}

// A level that was tried without a win has no attempts per win to plot, yet must not look like one
// that nobody reached: the first gets a mark, the second nothing. In the economy row the averages
// become dashes while the counts stay 0.
TEST(BalanceReport, APolicyWithoutWinsIsMarkedWhereItTried) {
  const std::string page = renderReport(threeLevels(), {{"hunter", hunter()}, {"random", neverWins()}});
  const std::string perWin = plotOf(page, "attempts-per-win");
  // Level 3 for the hunter, level 1 for the random bot: tried, never won.
  EXPECT_NE(seriesOf(perWin, "hunter").find("class=\"off-scale\" data-x=\"3\""), std::string::npos) << perWin;
  const std::string random = seriesOf(perWin, "random");
  EXPECT_NE(random.find("class=\"off-scale\" data-x=\"1\""), std::string::npos) << random;
  EXPECT_EQ(random.find("data-x=\"2\""), std::string::npos) << "level 2 was not tried";
  // Its economy has nothing to average.
  EXPECT_NE(page.find("<td class=\"text\">level 3</td><td>—</td><td>—</td><td>0</td><td>—</td><td>—</td><td>0</td>"),
            std::string::npos);
}

TEST(BalanceReport, ThePlayTimeSpreadIsOneStandardDeviation) {
  // Attempts of 10 and 20 s: a mean of 15, a deviation of 5.
  SimResult r;
  // The squares of 10 and 20 add up to 500, and 500 / 2 - 15² = 25, whose root is 5. The divisor
  // is the number of attempts; one less would give about 7.07.
  r.levels = {tally(1, 2, 1, 30, 500)};
  const std::string svg = plotOf(renderReport(threeLevels(), {{"hunter", r}}), "play-time");
  EXPECT_NE(svg.find("hunter, level 1: 15 (10 to 20)"), std::string::npos) << svg;
  EXPECT_NE(svg.find("class=\"spread\""), std::string::npos) << svg;
}

TEST(BalanceReport, TheDifficultyCurveRingsLevelsOutsideTheBandOrOutOfLine) {
  SimOptions o = threeLevels();
  o.levels = 5;
  SimResult r;
  // Rates of 0.9, 0.9, 0.3, 0.9, 0.8: level 3 falls outside the band and out of line with its neighbours.
  for (int wins : {9, 9, 3, 9, 8}) r.levels.push_back(tally(10, 10, wins, 100, 1000));
  const std::string page = renderReport(o, {{"hunter", r}});
  const std::string svg = plotOf(page, "win-rate");
  EXPECT_NE(svg.find("<g class=\"target\"><path"), std::string::npos) << svg;
  // Matches only points whose class includes the flag, and captures their level.
  const std::regex ringed(R"re(<circle class="point flagged" data-x="([0-9]+)")re");
  std::vector<std::string> levels;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), ringed); it != std::sregex_iterator(); ++it)
    levels.push_back((*it)[1]);
  // Comparing the whole list also proves that levels 2 and 4, which have the low level as a
  // neighbour, are not ringed themselves.
  EXPECT_EQ(levels, std::vector<std::string>{"3"}) << svg;
  EXPECT_NE(svg.find("level 3: 0.3 (0.11 to 0.6), outside the target band and out of line</title>"), std::string::npos)
      << svg;
  // The summary names it in both columns.
  EXPECT_NE(page.find("<td class=\"text\">3</td><td class=\"text\">3</td>"), std::string::npos);
}

TEST(BalanceReport, ALevelIsOutsideTheBandOnlyWhenItsWholeIntervalIs) {
  // Level 1 wants 0.8 to 1.
  struct Case {
    int attempts, wins;
    bool outside;
  };
  // Few attempts leave a wide interval: 1 win in 2 reaches up into the band, while 50 in 100 has
  // the same rate and stays below it. 85 in 100 lies inside. A single loss is already enough to
  // put the level outside.
  const Case cases[] = {{10, 10, false}, {10, 3, true}, {2, 1, false}, {100, 50, true}, {100, 85, false}, {1, 0, true}};
  SimOptions o = threeLevels();
  o.levels = 1;
  for (const Case& c : cases) {
    SimResult r;
    // Every attempt counts as 10 s, so the squares sum to 100 for each and the play time has no
    // spread.
    r.levels = {tally(c.attempts, c.attempts, c.wins, 10.0 * c.attempts, 100.0 * c.attempts)};
    const std::string page = renderReport(o, {{"hunter", r}});
    // The row's end is part of the text, which pins the two cells to the last two columns. The
    // second is "none" throughout, as a lone level has no neighbours to be out of line with.
    const std::string cell = c.outside ? "<td class=\"text\">1</td><td class=\"text\">none</td></tr>"
                                       : "<td class=\"text\">none</td><td class=\"text\">none</td></tr>";
    EXPECT_NE(page.find(cell), std::string::npos) << c.wins << " of " << c.attempts;
    // The ring in the plot has to agree with the table in both directions.
    EXPECT_EQ(page.find("class=\"point flagged\"") != std::string::npos, c.outside) << c.wins << " of " << c.attempts;
  }
  // The interval is drawn and told: 3 wins in 10 lie between 0.11 and 0.6.
  SimResult r;
  r.levels = {tally(10, 10, 3, 100, 1000)};
  const std::string svg = plotOf(renderReport(o, {{"hunter", r}}), "win-rate");
  EXPECT_NE(svg.find("hunter, level 1: 0.3 (0.11 to 0.6), outside the target band</title>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("class=\"spread\""), std::string::npos) << svg;
}

TEST(BalanceReport, ALevelIsOutOfLineOnlyBeyondItsNoise) {
  // Levels won 9 times in 10 around a middle one far below them, or not far enough to tell.
  struct Case {
    int attempts, wins;
    bool outOfLine;
  };
  // The size of the gap alone does not decide: 1 win in 2 is further below 0.9 than 6 in 10, but
  // rests on too few attempts. 80 in 100 is only 0.1 below its neighbours and is not reported
  // either.
  const Case cases[] = {{10, 9, false}, {10, 6, true}, {2, 1, false}, {100, 60, true}, {100, 80, false}};
  SimOptions o = threeLevels();
  o.levels = 5;
  for (const Case& c : cases) {
    SimResult r;
    for (int level = 1; level <= 5; ++level) r.levels.push_back(tally(10, 10, 9, 100, 1000));
    // Index 2 is level 3, which has two levels on either side.
    r.levels[2] = tally(c.attempts, c.attempts, c.wins, 10.0 * c.attempts, 100.0 * c.attempts);
    const std::string page = renderReport(o, {{"hunter", r}});
    // Only the last column is read, so whether the level is also outside the band does not matter
    // here.
    const std::string cell = std::string("<td class=\"text\">") + (c.outOfLine ? "3" : "none") + "</td></tr>";
    EXPECT_NE(page.find(cell), std::string::npos) << c.wins << " of " << c.attempts;
  }
}

TEST(BalanceReport, TargetWinRateFallsFromNineTenthsToAHalfByLevelFifty) {
  // A straight line between levels 1 and 50, flat beyond both ends: level 25 is 24 of 49 steps
  // down, about 0.704.
  const std::pair<int, double> cases[] = {{0, 0.9}, {1, 0.9}, {25, 0.9 - 0.4 * 24 / 49}, {50, 0.5}, {51, 0.5}, {500, 0.5}};
  for (auto [level, rate] : cases) EXPECT_NEAR(targetWinRate(level), rate, 1e-12) << level;
}

TEST(BalanceReport, TheEconomyTableStatesWhatAPlayerHasEarnedByLevelTenTwentyAndTheLast) {
  SimOptions o = threeLevels();
  o.levels = 24;
  SimResult r;
  // Two players each earn 10 coins a level and spend 4 on every fifth.
  for (int level = 1; level <= 24; ++level) {
    LevelTally t = tally(2, 2, 2, 40, 800);
    t.coinsEarned = 20;
    t.coinsSpent = level % 5 == 0 ? 8 : 0;
    // Running totals over both winners, unlike coinsEarned, which is for this level alone. At
    // level 10 it is 200, which two wins turn into 100 each.
    t.earnedToWin = 2LL * 10 * level;
    // Integer division counts the fifth levels passed so far: 24 / 5 = 4, so 32 coins in total and
    // 16 for each player.
    t.spentToWin = 2LL * 4 * (level / 5);
    r.levels.push_back(t);
  }
  const std::string page = renderReport(o, {{"hunter", r}});
  EXPECT_NE(page.find("<td class=\"text\">level 10</td><td>100</td><td>8</td><td>2</td>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"text\">level 20</td><td>200</td><td>16</td><td>2</td>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"text\">level 24</td><td>240</td><td>16</td><td>2</td>"), std::string::npos);
  EXPECT_EQ(page.find("<td class=\"text\">level 50</td>"), std::string::npos) << "beyond the run";
  EXPECT_EQ(points(seriesOf(plotOf(page, "coins-to-date"), "hunter earned")).size(), 24u);
}

TEST(BalanceReport, StuckPlayersAreListedWithTheirReasonsEscaped) {
  SimOptions o = threeLevels();
  SimResult r = hunter();
  // Text from the off-floor list needs escaping as well, and so does the policy's name passed
  // below.
  r.offFloor.push_back({5, 12, "level 3, frame 99: opponent 1 at (<9>, 0)"});
  const std::string page = renderReport(o, {{"a<b>", r}});
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("a<b>"), std::string::npos);
  EXPECT_EQ(page.find("(<9>"), std::string::npos);
  EXPECT_NE(page.find("<td>3</td><td>3</td><td class=\"text\">content error: &lt;script&gt;alert(1)&lt;/script&gt; &amp; more</td>"),
            std::string::npos);
  EXPECT_NE(page.find("a&lt;b&gt;"), std::string::npos);
  EXPECT_NE(page.find("opponent 1 at (&lt;9&gt;, 0)"), std::string::npos);

  const std::string clean = renderReport(o, {{"hunter", neverWins()}});
  EXPECT_NE(clean.find("No fighter ever stood off its level's floor."), std::string::npos);
  EXPECT_EQ(clean.find("No player stopped short"), std::string::npos) << "two of them did";
  // A result with no levels at all must still render, though the options ask for three.
  EXPECT_NE(renderReport(o, {{"hunter", SimResult{}}}).find("No player stopped short"), std::string::npos);
}

TEST(BalanceReport, OnlyTheLevelsPlayedFromTheFirstOnAreDrawn) {
  SimOptions o = threeLevels();
  o.firstLevel = 31;
  // A count, not the last level: two levels from 31 on are 31 and 32.
  o.levels = 2;
  SimResult r;
  r.firstLevel = 31;
  // Levels keep their absolute index even when the run starts late, so 30 blank tallies come
  // before level 31.
  r.levels.resize(32);
  r.levels[30] = tally(3, 3, 3, 90, 2700);
  r.levels[31] = tally(3, 6, 3, 120, 2500);
  const std::string page = renderReport(o, {{"hunter", r}});
  EXPECT_EQ(points(seriesOf(plotOf(page, "win-rate"), "hunter")), (Points{{"31", "1"}, {"32", "0.5"}}));
  EXPECT_NE(page.find("levels 31 to 32"), std::string::npos);
  EXPECT_NE(page.find("counted from level 31"), std::string::npos);
}

}  // namespace
}  // namespace bf::sim
