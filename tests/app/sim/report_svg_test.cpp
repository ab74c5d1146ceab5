// The report's plots: points where the values put them, gaps where a level has
// no figure, text escaped, and axes whose ticks cover the data.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/sim/report_svg.h"

namespace bf::sim::report {
namespace {

// One drawn point: the figures as text, exactly as written, and its place in the picture as
// numbers. cy grows downwards, so a higher value has a smaller cy.
struct Circle {
  std::string x, y;  // the data attributes
  double cx = 0, cy = 0;
};

std::vector<Circle> circles(const std::string& svg) {
  // The attributes must come in this order with nothing between them; a change in how points are
  // written leaves this pattern finding none.
  static const std::regex re(R"re(<circle class="point[^"]*" data-x="([^"]*)" data-y="([^"]*)" cx="([^"]*)" cy="([^"]*)")re");
  std::vector<Circle> out;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back({(*it)[1], (*it)[2], std::stod((*it)[3]), std::stod((*it)[4])});
  return out;
}

// Matches do not overlap, as the search resumes after each one. The text sought must not be empty,
// or the position would never advance.
int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

// The `d` of the series' line, empty when it has none.
std::string linePath(const std::string& svg) {
  // Takes the first line in the picture, so it suits plots with a single series.
  static const std::regex re(R"re(<path class="line[^"]*" d="([^"]*)")re");
  std::smatch m;
  return std::regex_search(svg, m, re) ? m[1].str() : "";
}

// y needs one entry for each of the three levels, with nullopt where there is no figure. The
// range, target, spread and marks are left at their defaults for tests to set.
Plot threeLevels(std::vector<std::optional<double>> y) {
  Plot p;
  p.id = "p";
  p.title = "t";
  p.xLabel = "level";
  p.yLabel = "win rate";
  p.x = {1, 2, 3};
  Series s;
  s.name = "hunter";
  s.colour = "#123456";
  s.y = std::move(y);
  p.series.push_back(s);
  return p;
}

TEST(ReportPlot, TextIsEscapedForElementsAndAttributes) {
  // Each character is escaped once: the ampersands that the replacements bring in are not escaped
  // again.
  EXPECT_EQ(escapeText(R"(<b class="x">Tom & 'Jerry'</b>)"),
            "&lt;b class=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/b&gt;");
  EXPECT_EQ(escapeText("level 3: 0.5"), "level 3: 0.5");

  Plot p = threeLevels({0.5, 0.5, 0.5});
  p.title = "<script>alert(1)</script>";
  p.yLabel = "a & b";
  // The quote and bracket would end the attribute and start a tag if written raw; the name has to
  // survive whole inside data-series.
  p.series[0].name = "\"><img src=x>";
  const std::string svg = renderPlot(p);
  EXPECT_EQ(svg.find("<script>"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("<img"), std::string::npos) << svg;
  EXPECT_NE(svg.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">a &amp; b<"), std::string::npos) << svg;
  EXPECT_NE(svg.find("data-series=\"&quot;&gt;&lt;img src=x&gt;\""), std::string::npos) << svg;
}

TEST(ReportPlot, PointsLieWhereTheirValuesAreOnEvenlySpacedLevels) {
  Plot p = threeLevels({0.0, 0.5, 1.0});
  // A fixed range makes 0.5 the exact middle of the axis, which the halfway check below relies on.
  p.yMin = 0;
  p.yMax = 1;
  const std::vector<Circle> c = circles(renderPlot(p));
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].x, "1");
  EXPECT_EQ(c[2].x, "3");
  EXPECT_EQ(c[1].y, "0.5");
  // Up the page as the value grows, the middle value halfway; levels evenly apart.
  EXPECT_GT(c[0].cy, c[1].cy);
  EXPECT_GT(c[1].cy, c[2].cy);
  // The positions are read back from printed text, so the comparison leaves some slack for
  // rounding.
  EXPECT_NEAR(c[1].cy, (c[0].cy + c[2].cy) / 2, 0.15);
  EXPECT_NEAR(c[1].cx - c[0].cx, c[2].cx - c[1].cx, 0.15);
  EXPECT_LT(c[0].cx, c[1].cx);
  // Inside the picture.
  for (const Circle& k : c) {
    EXPECT_GT(k.cx, 0);
    EXPECT_LT(k.cx, 760);
    EXPECT_GT(k.cy, 0);
    EXPECT_LT(k.cy, 300);
  }
}

TEST(ReportPlot, ALevelWithoutAFigureBreaksTheLine) {
  struct Case {
    std::vector<std::optional<double>> y;
    std::size_t points;
    int segments;
  };
  // Each M in a path starts a new stretch of line. A gap in the middle gives two stretches, a gap
  // at the start only one, and a lone point still begins a stretch of its own.
  const Case cases[] = {
      {{1.0, 2.0, 3.0}, 3, 1},
      {{1.0, std::nullopt, 3.0}, 2, 2},
      {{std::nullopt, 2.0, 3.0}, 2, 1},
      {{std::nullopt, std::nullopt, 3.0}, 1, 1},
  };
  for (const Case& k : cases) {
    const std::string svg = renderPlot(threeLevels(k.y));
    EXPECT_EQ(circles(svg).size(), k.points) << svg;
    EXPECT_EQ(count(linePath(svg), "M"), k.segments) << svg;
    EXPECT_EQ(svg.find("no figures"), std::string::npos) << svg;
  }
}

TEST(ReportPlot, APlotWithoutFiguresSaysSoAndDrawsNoLine) {
  const std::string svg = renderPlot(threeLevels({std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_TRUE(circles(svg).empty());
  EXPECT_EQ(linePath(svg), "");
  EXPECT_NE(svg.find("no figures for these levels"), std::string::npos) << svg;
  // The axes and legend are still there to read.
  EXPECT_NE(svg.find(">level<"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">hunter<"), std::string::npos) << svg;
}

TEST(ReportPlot, OffScaleLevelsAreMarkedInsteadOfDrawn) {
  Plot p = threeLevels({2.0, std::nullopt, std::nullopt});
  // Runs parallel to the levels. Level 2 is marked, while level 3 has no figure either but no
  // flag, so it stays a plain gap; hence the single mark expected.
  p.series[0].offScale = {false, true, false};
  const std::string svg = renderPlot(p);
  EXPECT_EQ(circles(svg).size(), 1u);
  EXPECT_EQ(count(svg, "class=\"off-scale\""), 1) << svg;
  EXPECT_NE(svg.find("class=\"off-scale\" data-x=\"2\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("hunter, level 2: no win"), std::string::npos) << svg;
  EXPECT_NE(svg.find("at the top: no win</text>"), std::string::npos) << "the legend says what the mark is";
  EXPECT_EQ(renderPlot(threeLevels({2.0, 1.0, 3.0})).find("at the top:"), std::string::npos) << "no mark, no key";
}

TEST(ReportPlot, TheRangeFromZeroCoversTheDataAndTheSpread) {
  // Four magnitudes, so that the choice of tick step is tried at different scales.
  for (double top : {0.3, 7.0, 95.0, 1234.0}) {
    Plot p = threeLevels({top / 2, top, top / 4});
    p.series[0].low = {0.0, top * 0.9, 0.0};
    // The spread rises a tenth above the highest point, so an axis fitted to the points alone
    // would be too short.
    p.series[0].high = {top, top * 1.1, top};
    const std::string svg = renderPlot(p);
    // The highest tick label is at or above the spread's top, and no point leaves the plot area.
    static const std::regex tick(R"re(<text x="62.0" y="[^"]*" text-anchor="end">([^<]*)</text>)re");
    // Below any label expected, so that finding no tick labels fails the next check.
    double highest = -1;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tick); it != std::sregex_iterator(); ++it)
      highest = std::max(highest, std::stod((*it)[1]));
    EXPECT_GE(highest, top * 1.1) << top << "\n" << svg;
    // An upper bound as well, so that the axis does not squash the data: for 7 the top label must
    // lie from 7.7 to below 19.25.
    EXPECT_LT(highest, top * 1.1 * 2.5) << top << "\n" << svg;
    for (const Circle& c : circles(svg)) EXPECT_GE(c.cy, 44.0) << top;
    EXPECT_EQ(count(svg, "class=\"spread\""), 1) << svg;
  }
}

TEST(ReportPlot, TheTargetBandAndFlaggedPointsShowInPlotAndLegend) {
  Plot p = threeLevels({0.9, 0.2, 0.8});
  // The label, then the lower and upper edge for each level.
  p.target = Band{"target band", {0.8, 0.7, 0.6}, {1.0, 0.9, 0.8}};
  // An empty string means not flagged; other text rings the point and is added, escaped, to its
  // title.
  p.series[0].flagged = {"", "out of line & low", ""};
  const std::string svg = renderPlot(p);
  EXPECT_EQ(count(svg, "<g class=\"target\"><path"), 1) << svg;
  EXPECT_NE(svg.find("class=\"entry target\""), std::string::npos) << svg;
  EXPECT_EQ(count(svg, "class=\"point flagged\""), 1) << svg;
  EXPECT_NE(svg.find("level 2: 0.2, out of line &amp; low</title>"), std::string::npos) << svg;
}

TEST(ReportPlot, AWideLegendWrapsIntoRowsAboveThePlot) {
  Plot p = threeLevels({1.0, 2.0, 3.0});
  const std::string narrow = renderPlot(p);
  // Seven more series with names of 21 characters. At the 7.2 units a character assumed below,
  // these names alone take about 1058, more than one row of 760 can hold.
  for (int i = 0; i < 7; ++i) {
    Series s = p.series[0];
    s.name = "policy number " + std::to_string(i) + " spent";
    p.series.push_back(s);
  }
  p.target = Band{"target band", {0, 0, 0}, {1, 1, 1}};
  const std::string wide = renderPlot(p);
  static const std::regex viewBox(R"re(viewBox="0 0 760.0 ([0-9.]+)")re");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(narrow, m, viewBox));
  // Read before the next search, which overwrites m.
  const double narrowHeight = std::stod(m[1]);
  ASSERT_TRUE(std::regex_search(wide, m, viewBox));
  EXPECT_GT(std::stod(m[1]), narrowHeight) << "the rows push the plot down";
  // Every entry's text ends inside the picture, and every row lies above the highest point.
  const auto legend = wide.substr(wide.find("<g class=\"legend\">"));
  static const std::regex text(R"re(<text x="([0-9.]+)" y="([0-9.]+)">([^<]*)</text>)re");
  double lowestRow = 0;
  int entries = 0;
  for (auto it = std::sregex_iterator(legend.begin(), legend.end(), text); it != std::sregex_iterator(); ++it, ++entries) {
    EXPECT_LE(std::stod((*it)[1]) + 7.2 * static_cast<double>((*it)[3].length()), 760.0) << (*it)[3];
    lowestRow = std::max(lowestRow, std::stod((*it)[2]));
  }
  // The original series, seven copies and the band; the count also shows that the loop really
  // looked at the legend.
  EXPECT_EQ(entries, 9);
  EXPECT_GT(lowestRow, 16 + 18) << "more than two rows were needed";
  for (const Circle& c : circles(wide)) EXPECT_GT(c.cy, lowestRow);
}

TEST(ReportPlot, TicksAreRoundNumbersCoveringTheRange) {
  struct Case {
    double lo, hi;
    int count;
    std::vector<double> ticks;
  };
  // The count is a wish, not a promise: steps are 1, 2 or 5 times a power of ten. For 0 to 300 in
  // 5, a step of 60 becomes 100 and leaves four ticks. From 1 the first tick is 5, the first
  // multiple in range, and an empty range gives one tick.
  const Case cases[] = {
      {0, 1, 5, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
      {0, 10, 5, {0, 2, 4, 6, 8, 10}},
      {1, 50, 10, {5, 10, 15, 20, 25, 30, 35, 40, 45, 50}},
      {0, 300, 5, {0, 100, 200, 300}},
      {3, 3, 5, {3}},
  };
  for (const Case& c : cases) {
    const std::vector<double> t = niceTicks(c.lo, c.hi, c.count);
    // Sizes must agree before the loop indexes both lists.
    ASSERT_EQ(t.size(), c.ticks.size()) << c.lo << ".." << c.hi;
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.ticks[i], 1e-9) << c.lo << ".." << c.hi;
  }
  EXPECT_EQ(formatNumber(0.5), "0.5");
  EXPECT_EQ(formatNumber(2.0), "2");
  EXPECT_EQ(formatNumber(1234.5678, 1), "1234.6");
  // Rounding to two decimals leaves zero, which must not keep its minus sign.
  EXPECT_EQ(formatNumber(-0.0001, 2), "0");
}

}  // namespace
}  // namespace bf::sim::report
