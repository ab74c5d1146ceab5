/*
 * Builds the whole balance report as one HTML string from the options and the tallies of each run.
 * Page works out one list of levels, and its figures turn each run's tallies into values matched
 * to that list by position, with an empty value where there is nothing to show. The helpers above
 * it supply the statistics: win rates, their intervals, and the marks for levels outside the
 * target band or out of line with their neighbours. Plots are drawn by renderPlot(), while the
 * tables are put together here.
 */
#include "app/sim/report_html.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "app/sim/report_svg.h"

namespace bf::sim {

namespace {

using report::escapeText;
using report::formatNumber;
using Values = std::vector<std::optional<double>>;

// Told apart by people with the common colour blindnesses.
constexpr const char* kColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7", "#e69f00", "#56b4e9"};
// Colours go by a run's place in the list and repeat after six: run 6 looks like run 0.
const char* colourOf(std::size_t run) { return kColours[run % std::size(kColours)]; }

// Stuck and off-floor players listed per policy before the rest are only counted.
constexpr std::size_t kListedPlayers = 200;

// Goes into the page's style element as it stands. Plot colours come through the --c variable, so
// one set of rules serves all series; a line is 2 wide unless --w says otherwise.
constexpr const char* kStyle = R"(
body { font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif; color: #1d2330;
  background: #f5f6f8; margin: 0; }
main { max-width: 820px; margin: 0 auto; padding: 24px 20px 48px; }
h1 { font-size: 26px; margin: 0 0 4px; }
h2 { font-size: 19px; margin: 36px 0 6px; border-bottom: 1px solid #d5d9e0; padding-bottom: 4px; }
p.run, p.note { color: #4a5263; margin: 4px 0 10px; }
nav { margin: 8px 0 0; font-size: 14px; }
nav a { color: #0b5cad; text-decoration: none; }
figure { background: #fff; border: 1px solid #dde1e7; border-radius: 6px; margin: 12px 0; padding: 8px 8px 4px; }
figcaption { font-weight: 600; margin: 2px 4px 0; }
figcaption span { font-weight: 400; color: #4a5263; }
svg.plot { width: 100%; height: auto; display: block; font-size: 12px; }
svg.plot .grid line { stroke: #e6e9ee; }
svg.plot .axis line { stroke: #8a93a3; }
svg.plot .axis text, svg.plot .legend text { fill: #3a4252; }
svg.plot .axis .label { font-size: 13px; fill: #1d2330; }
svg.plot .target path, svg.plot .legend .target rect { fill: #2e9e5b; opacity: .18; }
svg.plot .line { fill: none; stroke: var(--c); stroke-width: var(--w, 2); }
svg.plot .dashed { stroke-dasharray: 6 4; }
svg.plot .spread { fill: var(--c); opacity: .15; }
svg.plot .point { fill: var(--c); stroke: #fff; stroke-width: 1; }
svg.plot .point.flagged { stroke: #1d2330; stroke-width: 2.5; }
svg.plot .off-scale path { stroke: var(--c); stroke-width: 2; }
svg.plot .off-scale-key path { stroke: #3a4252; stroke-width: 2; }
svg.plot .legend .swatch { stroke: var(--c); stroke-width: 3; }
svg.plot .empty { fill: #8a93a3; font-size: 14px; }
table { border-collapse: collapse; background: #fff; margin: 8px 0; font-size: 14px; width: 100%; }
th, td { border: 1px solid #dde1e7; padding: 4px 8px; text-align: right; vertical-align: top; }
th { background: #eef0f4; }
td.text, th.text { text-align: left; }
td:has(> .swatch-dot), th:has(> .swatch-dot) { white-space: nowrap; }
td.bad { color: #c0162b; font-weight: 600; }
.swatch-dot { display: inline-block; width: 10px; height: 10px; border-radius: 50%; margin-right: 6px; }
details summary { cursor: pointer; margin: 8px 0; }
)";

// The figures of one run at a shown level, or none where the run has no tally for it.
const LevelTally* tallyAt(const SimResult& r, int level) {
  // Level 12 is at index 11. For level 0 the cast wraps to a huge number, but the level test comes
  // first and gives null.
  const auto i = static_cast<std::size_t>(level - 1);
  return level >= 1 && i < r.levels.size() ? &r.levels[i] : nullptr;
}

Values perLevel(const SimResult& r, const std::vector<double>& xs,
                const std::function<std::optional<double>(const LevelTally&)>& f) {
  // Gives exactly one value per entry of xs, so that series, flags and axis can share an index. A
  // level without a tally becomes an empty value, and f may return one as well.
  Values v;
  v.reserve(xs.size());
  for (double x : xs) {
    const LevelTally* t = tallyAt(r, static_cast<int>(x));
    v.push_back(t ? f(*t) : std::nullopt);
  }
  return v;
}

std::optional<double> ratio(double num, double den) {
  // No value rather than 0: a level nobody has tried must not look like one that nobody can win.
  if (den <= 0) return std::nullopt;
  return num / den;
}

std::optional<double> winRateOf(const LevelTally& t) { return ratio(t.wins, t.attempts); }

// The 95 % (Wilson) interval of a level's win rate: with a few players a level's
// rate is noisy, and the page shows how much.
std::pair<double, double> winRateInterval(const LevelTally& t) {
  // Without attempts nothing is known, so the interval is the full range.
  if (t.attempts <= 0) return {0, 1};
  constexpr double z = 1.96;
  // With 8 wins in 10 attempts the rate is 0.8 and the interval about 0.49 to 0.94. With 10 in 10
  // it is about 0.72 to 1: the terms in z keep some width even when p * (1 - p) is 0, so a perfect
  // score from a few attempts does not pass for certainty.
  const double n = t.attempts, p = static_cast<double>(t.wins) / n;
  const double scale = 1 + z * z / n;
  const double centre = (p + z * z / (2 * n)) / scale;
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / scale;
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// A level is outside the target band when its whole interval is: off by more than its noise.
bool outsideBand(const LevelTally& t, int level) {
  if (t.attempts <= 0) return false;
  // At level 50 the target is 0.5. A level won 8 times in 10 has a rate of 0.8 but an interval
  // from about 0.49, which still reaches the target, so it is not marked; more attempts at the
  // same rate would narrow the interval until it was.
  const auto [low, high] = winRateInterval(t);
  const double target = targetWinRate(level);
  return high < target - kTargetWinRateTolerance || low > target + kTargetWinRateTolerance;
}

std::vector<bool> outOfBand(const SimResult& r, const std::vector<double>& xs) {
  // Levels without a tally stay unmarked.
  std::vector<bool> out(xs.size(), false);
  for (std::size_t i = 0; i < xs.size(); ++i)
    if (const LevelTally* t = tallyAt(r, static_cast<int>(xs[i]))) out[i] = outsideBand(*t, static_cast<int>(xs[i]));
  return out;
}

// Levels whose win rate stands apart from the median of the four nearest
// levels with figures, by more than kOutOfLineWinRate and by more than its
// noise (the median lies outside its interval): a spike is caught, its
// neighbours are not.
std::vector<bool> outOfLine(const SimResult& r, const std::vector<double>& xs) {
  const Values rate = perLevel(r, xs, winRateOf);
  std::vector<bool> out(rate.size(), false);
  for (std::size_t i = 0; i < rate.size(); ++i) {
    // A level without attempts is neither judged nor used as a neighbour.
    if (!rate[i]) continue;
    std::vector<std::size_t> near;
    for (std::size_t j = 0; j < rate.size(); ++j)
      if (j != i && rate[j]) near.push_back(j);
    // The smaller index is taken from the larger, since the difference of unsigned values would
    // wrap below zero.
    const auto distance = [i](std::size_t j) { return j > i ? j - i : i - j; };
    // The candidates are in level order and the sort is stable, so at equal distance the lower
    // level comes first. Around index 5 the order is 4, 6, 3, 7; at index 0 it is 1, 2, 3, 4, all
    // from one side.
    std::stable_sort(near.begin(), near.end(), [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    // A single neighbour is too little to say which of the two stands apart.
    if (near.size() < 2) continue;
    near.resize(std::min<std::size_t>(near.size(), 4));
    std::vector<double> v;
    for (std::size_t j : near) v.push_back(*rate[j]);
    std::sort(v.begin(), v.end());
    // An even count takes the mean of the middle two: 0.6, 0.7, 0.8 and 0.9 give 0.75. A spike of
    // 0.2 next to three levels at 0.8 leaves their median at 0.8, which is why its neighbours are
    // not marked along with it.
    const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    const auto [low, high] = winRateInterval(*tallyAt(r, static_cast<int>(xs[i])));
    // Both tests must hold: the first ignores small differences however sure they are, the second
    // large ones that rest on few attempts.
    out[i] = std::abs(*rate[i] - median) > kOutOfLineWinRate && (median < low || median > high);
  }
  return out;
}

// marks and xs must be of the same length, as one index reads both.
std::string levelList(const std::vector<bool>& marks, const std::vector<double>& xs) {
  std::string s;
  for (std::size_t i = 0; i < xs.size(); ++i)
    if (marks[i]) s += (s.empty() ? "" : ", ") + formatNumber(xs[i], 0);
  return s.empty() ? "none" : s;
}

// The title and the explanation are escaped here; the plot's markup goes in as it is.
std::string figure(const std::string& title, const std::string& what, const report::Plot& plot) {
  return "<figure><figcaption>" + escapeText(title) + " <span>" + escapeText(what) + "</span></figcaption>\n" +
         report::renderPlot(plot) + "</figure>\n";
}

std::string swatch(std::size_t run) {
  return std::string("<span class=\"swatch-dot\" style=\"background:") + colourOf(run) + "\"></span>";
}

// Keeps references to the options and runs, so both must outlive it. xs_ is fixed in the
// constructor and is the shared axis: the value lists built from it have one entry per level in
// it, in the same order.
class Page {
 public:
  Page(const SimOptions& options, const std::vector<ReportRun>& runs) : options_(options), runs_(runs) {
    first_ = std::max(1, options.firstLevel);
    // Starting at level 5 with 10 levels asked for, the last is 14. A run with tallies beyond that
    // extends the axis, as the size of its list is its highest level. With no levels asked for and
    // no tallies the axis is empty, which the methods below allow for.
    int last = first_ - 1 + std::max(0, options.levels);
    for (const ReportRun& r : runs) last = std::max(last, static_cast<int>(r.result.levels.size()));
    for (int l = first_; l <= last; ++l) xs_.push_back(l);
  }

  std::string render() const {
    std::string s = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                    "<title>Brawlfield balance report</title>\n<style>" +
                    std::string(kStyle) + "</style>\n</head>\n<body>\n<main>\n";
    // The targets of these links must match the ids of the headings below and the one written by
    // summary().
    s += "<h1>Brawlfield balance report</h1>\n" + runLine() +
         "<nav><a href=\"#summary\">Summary</a> · <a href=\"#difficulty\">Difficulty</a> · <a href=\"#play\">Play</a> · "
         "<a href=\"#economy\">Economy</a> · <a href=\"#stuck\">Stuck players</a> · <a href=\"#levels\">Every "
         "level</a></nav>\n";
    s += summary();
    s += "<h2 id=\"difficulty\">Difficulty</h2>\n" + difficulty() + attemptsPerWin();
    s += "<h2 id=\"play\">Play</h2>\n" + wonPlayTime() + playTime() + perAttempt("kills", "Kills", "kills per attempt",
                                                                  [](const LevelTally& t) { return ratio(t.kills, t.attempts); });
    s += perPlayer("revives", "Revives", "revives per player",
                   [](const LevelTally& t) { return ratio(t.revives, t.players); });
    s += perPlayer("ads", "Ads shown", "full-screen ads per player",
                   [](const LevelTally& t) { return ratio(t.adsShown, t.players); });
    s += "<h2 id=\"economy\">Economy</h2>\n" + coinsPerLevel() + coinsToDate() + milestones();
    s += "<h2 id=\"stuck\">Stuck players</h2>\n" + reach() + stuckTable() + offFloorTable();
    s += "<h2 id=\"levels\">Every level</h2>\n" + levelTable();
    s += "</main>\n</body>\n</html>\n";
    return s;
  }

 private:
  std::string runLine() const {
    std::string bots;
    for (std::size_t i = 0; i < runs_.size(); ++i) bots += (i ? ", " : "") + runs_[i].bot;
    // The empty case is tested first because front() and back() need at least one level.
    const std::string levels = xs_.empty() ? "no levels"
                               : xs_.size() == 1
                                   ? "level " + formatNumber(xs_.front(), 0)
                                   : "levels " + formatNumber(xs_.front(), 0) + " to " + formatNumber(xs_.back(), 0);
    // Role offers and reward videos share one word here: accepting either kind reads as "taken".
    // The policy names are escaped, as they are free text to this page.
    return "<p class=\"run\">" + std::to_string(options_.players) + " simulated player" +
           (options_.players == 1 ? "" : "s") + " per policy, " + levels + ", seed " + std::to_string(options_.seed) +
           ". Policies: " + escapeText(bots.empty() ? "none" : bots) + ". Revive videos " +
           (options_.bot.takeRevives ? "taken" : "declined") + ", other video offers " +
           (options_.bot.takeRoleOffers || options_.bot.takeRewardVideos ? "taken" : "declined") +
           ". A player stops after " + std::to_string(options_.attemptCap) +
           (options_.attemptCap == 1 ? " attempt" : " attempts") + " at one level without a win.</p>\n";
  }

  report::Plot plot(std::string id, std::string title, std::string yLabel) const {
    report::Plot p;
    p.id = std::move(id);
    p.title = std::move(title);
    p.xLabel = "level";
    p.yLabel = std::move(yLabel);
    // Each series added to this plot needs as many values as there are levels here.
    p.x = xs_;
    return p;
  }

  report::Series series(std::size_t run, Values y, std::string suffix = "") const {
    report::Series s;
    // Two series of one run share its colour, so the suffix and a dashed line have to tell them
    // apart.
    s.name = runs_[run].bot + suffix;
    s.colour = colourOf(run);
    s.y = std::move(y);
    return s;
  }

  std::string summary() const {
    std::string s = "<h2 id=\"summary\">Summary</h2>\n<table><tr><th class=\"text\">policy</th><th>levels won</th>"
                    "<th>stuck players</th><th>win rate</th><th>play per attempt (s)</th>"
                    "<th class=\"text\">outside the target band</th><th class=\"text\">out of line</th></tr>\n";
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      const SimResult& r = runs_[i].result;
      // Adding up the tallies weighs levels by their attempts: 1 win in 1 attempt and 1 in 9 give
      // 0.2 overall, not the 0.56 that averaging the two rates would. The summed player count
      // would count a person once per level, so it is not shown.
      LevelTally all;
      for (double x : xs_)
        if (const LevelTally* t = tallyAt(r, static_cast<int>(x))) all.add(*t);
      const auto overall = winRateOf(all);
      s += "<tr><td class=\"text\">" + swatch(i) + escapeText(runs_[i].bot) + "</td><td>" +
           std::to_string(r.levelsWon) + "</td><td" + (r.stuck.empty() ? "" : " class=\"bad\"") + ">" +
           std::to_string(r.stuck.size()) + "</td><td>" + (overall ? formatNumber(*overall, 3) : "—") + "</td><td>" +
           (all.attempts ? formatNumber(all.meanPlaySeconds(), 1) : "—") + "</td><td class=\"text\">" +
           levelList(outOfBand(r, xs_), xs_) + "</td><td class=\"text\">" + levelList(outOfLine(r, xs_), xs_) +
           "</td></tr>\n";
    }
    // The tolerances are taken from the constants, but the line from 0.9 to 0.5, level 50 and the
    // four nearest levels are written out in the text. A change to targetWinRate() or outOfLine()
    // must be repeated here.
    s += "</table>\n<p class=\"note\">Target band: a win rate within " + formatNumber(kTargetWinRateTolerance, 2) +
         " of a line from 0.9 at level 1 to 0.5 at level 50 (0.5 after); a level is outside it when the whole 95 % "
         "interval of its win rate is. Out of line: more than " +
         formatNumber(kOutOfLineWinRate, 2) +
         " from the median win rate of the four nearest levels, with that median outside the level's interval.</p>\n";
    return s;
  }

  std::string difficulty() const {
    report::Plot p = plot("win-rate", "Difficulty curve", "win rate (wins per attempt)");
    // The scale is fixed to the full range of a rate, so the curves of different reports can be
    // compared by eye.
    p.yMin = 0;
    p.yMax = 1;
    report::Band band;
    band.label = "target band";
    for (double x : xs_) {
      const double t = targetWinRate(static_cast<int>(x));
      // Cut to 0 and 1, as the tolerance could carry the band past what a rate can be.
      band.low.push_back(std::max(0.0, t - kTargetWinRateTolerance));
      band.high.push_back(std::min(1.0, t + kTargetWinRateTolerance));
    }
    p.target = band;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      const SimResult& r = runs_[i].result;
      report::Series s = series(i, perLevel(r, xs_, winRateOf));
      // Levels without attempts are left empty here, because winRateInterval() would give 0 to 1
      // for them and the shading would fill the full height.
      s.low = perLevel(r, xs_, [](const LevelTally& t) -> std::optional<double> {
        if (!t.attempts) return std::nullopt;
        return winRateInterval(t).first;
      });
      s.high = perLevel(r, xs_, [](const LevelTally& t) -> std::optional<double> {
        if (!t.attempts) return std::nullopt;
        return winRateInterval(t).second;
      });
      const std::vector<bool> outside = outOfBand(r, xs_), line = outOfLine(r, xs_);
      s.flagged.resize(xs_.size());
      // The case of both faults is tested first; otherwise the second would be lost. An empty text
      // means the point is not flagged.
      for (std::size_t k = 0; k < xs_.size(); ++k)
        s.flagged[k] = outside[k] && line[k] ? "outside the target band and out of line"
                       : outside[k]          ? "outside the target band"
                       : line[k]             ? "out of line with the levels near it"
                                             : "";
      p.series.push_back(std::move(s));
    }
    return figure("Difficulty curve",
                  "win rate per level against the target band; shaded: its 95 % interval; ringed: outside the band "
                  "or out of line",
                  p);
  }

  std::string attemptsPerWin() const {
    report::Plot p = plot("attempts-per-win", "Attempts per win", "attempts per win");
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      const SimResult& r = runs_[i].result;
      // A level without a win has no ratio and leaves a gap in the line.
      report::Series s = series(i, perLevel(r, xs_, [](const LevelTally& t) { return ratio(t.attempts, t.wins); }));
      s.offScale.resize(xs_.size());
      for (std::size_t k = 0; k < xs_.size(); ++k) {
        const LevelTally* t = tallyAt(r, static_cast<int>(xs_[k]));
        // Marks the gaps that mean "tried but not won": 10 attempts and 0 wins get a cross, a
        // level nobody tried gets none.
        s.offScale[k] = t && t->attempts > 0 && t->wins == 0;
      }
      p.series.push_back(std::move(s));
    }
    return figure("Attempts per win", "a cross along the top: attempts, but no win", p);
  }

  // What a level lasts for those who beat it, against the length a level is made for.
  std::string wonPlayTime() const {
    report::Plot p = plot("won-play-time", "Won play time", "median play time of a win (s)");
    // The same two limits are repeated for each level, which draws the band flat.
    report::Band band{"made for: " + formatNumber(kWonPlayLow, 0) + " to " + formatNumber(kWonPlayHigh, 0) + " s",
                      std::vector<double>(xs_.size(), kWonPlayLow), std::vector<double>(xs_.size(), kWonPlayHigh)};
    p.target = std::move(band);
    for (std::size_t i = 0; i < runs_.size(); ++i)
      p.series.push_back(series(i, perLevel(runs_[i].result, xs_, [](const LevelTally& t) -> std::optional<double> {
                                  // The median itself gives 0 when there is no win, which would be
                                  // plotted as a win in no time.
                                  if (t.wonPlaySeconds.empty()) return std::nullopt;
                                  return t.medianWonPlaySeconds();
                                })));
    return figure("Won play time", "median game seconds from play to the win, over the players who won the level",
                  p);
  }

  std::string playTime() const {
    report::Plot p = plot("play-time", "Play time", "play time per attempt (s)");
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      const SimResult& r = runs_[i].result;
      report::Series s = series(i, perLevel(r, xs_, [](const LevelTally& t) -> std::optional<double> {
                                  if (!t.attempts) return std::nullopt;
                                  return t.meanPlaySeconds();
                                }));
      // Each level adds one entry to low and one to high, empty or not, so the shading stays in
      // line with the values in y.
      for (double x : xs_) {
        const LevelTally* t = tallyAt(r, static_cast<int>(x));
        if (!t || !t->attempts) {
          s.low.emplace_back();
          s.high.emplace_back();
          continue;
        }
        const double mean = t->meanPlaySeconds();
        // The variance is the mean of the squares less the square of the mean. Attempts of 30 and
        // 50 s give 3400 / 2 - 40 * 40 = 100, so a deviation of 10 s and shading from 30 to 50.
        // Rounding can leave a tiny negative number when the attempts are alike, and its root
        // would be NaN, hence the 0.
        const double sd = std::sqrt(std::max(0.0, t->playSecondsSquared / t->attempts - mean * mean));
        s.low.emplace_back(std::max(0.0, mean - sd));
        s.high.emplace_back(mean + sd);
      }
      p.series.push_back(std::move(s));
    }
    return figure("Play time", "mean game seconds from play to the level's end; shaded: one standard deviation", p);
  }

  std::string perAttempt(const std::string& id, const std::string& title, const std::string& yLabel,
                         const std::function<std::optional<double>(const LevelTally&)>& f) const {
    // f does the division, so it must divide by attempts for the caption to be true.
    report::Plot p = plot(id, title, yLabel);
    for (std::size_t i = 0; i < runs_.size(); ++i) p.series.push_back(series(i, perLevel(runs_[i].result, xs_, f)));
    return figure(title, "mean over every attempt at the level", p);
  }

  std::string perPlayer(const std::string& id, const std::string& title, const std::string& yLabel,
                        const std::function<std::optional<double>(const LevelTally&)>& f) const {
    // As in perAttempt(), but f must divide by players: with 2 players and 6 revives between them
    // the level shows 3, however many attempts they took.
    report::Plot p = plot(id, title, yLabel);
    for (std::size_t i = 0; i < runs_.size(); ++i) p.series.push_back(series(i, perLevel(runs_[i].result, xs_, f)));
    return figure(title, "mean over the players who played the level, all their attempts together", p);
  }

  std::string coinsPerLevel() const {
    report::Plot p = plot("coins", "Coins per level", "coins per player");
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      const SimResult& r = runs_[i].result;
      p.series.push_back(
          series(i, perLevel(r, xs_, [](const LevelTally& t) { return ratio(t.coinsEarned, t.players); }), " earned"));
      // Spending is drawn in the run's own colour but dashed, next to its earnings.
      report::Series spent =
          series(i, perLevel(r, xs_, [](const LevelTally& t) { return ratio(t.coinsSpent, t.players); }), " spent");
      spent.dashed = true;
      p.series.push_back(std::move(spent));
    }
    return figure("Coins per level", "earned and spent during the level's attempts, per player who played it", p);
  }

  std::string coinsToDate() const {
    report::Plot p = plot("coins-to-date", "Coins by each level's win", "coins since the first level played");
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      const SimResult& r = runs_[i].result;
      // Divided by wins, not players: the sums grow at a win, so players who never won the level
      // add nothing to them and must not be counted.
      p.series.push_back(
          series(i, perLevel(r, xs_, [](const LevelTally& t) { return ratio(static_cast<double>(t.earnedToWin), t.wins); }),
                 " earned"));
      report::Series spent = series(
          i, perLevel(r, xs_, [](const LevelTally& t) { return ratio(static_cast<double>(t.spentToWin), t.wins); }),
          " spent");
      spent.dashed = true;
      p.series.push_back(std::move(spent));
    }
    return figure("Coins by each level's win", "what a player has earned and spent in all by the time they win it", p);
  }

  std::string milestones() const {
    std::vector<int> at;
    // Milestones outside the levels shown are left out.
    for (int m : kEconomyMilestones)
      if (!xs_.empty() && m >= xs_.front() && m <= xs_.back()) at.push_back(m);
    // The last level closes the table unless it is already there, so a run too short for any
    // milestone still gets a row. Comparing with the last entry is enough as long as the
    // milestones are in rising order.
    if (!xs_.empty() && (at.empty() || at.back() != static_cast<int>(xs_.back())))
      at.push_back(static_cast<int>(xs_.back()));
    std::string s = "<table><tr><th class=\"text\">by the win of</th>";
    for (std::size_t i = 0; i < runs_.size(); ++i)
      s += "<th>" + swatch(i) + escapeText(runs_[i].bot) + ": earned</th><th>spent</th><th>players</th>";
    s += "</tr>\n";
    for (int level : at) {
      s += "<tr><td class=\"text\">level " + std::to_string(level) + "</td>";
      for (const ReportRun& run : runs_) {
        const LevelTally* t = tallyAt(run.result, level);
        // Without a win there is no mean to show. The three cells must still be written, as each
        // policy has three columns.
        if (!t || !t->wins) {
          s += "<td>—</td><td>—</td><td>0</td>";
          continue;
        }
        s += "<td>" + formatNumber(static_cast<double>(t->earnedToWin) / t->wins, 0) + "</td><td>" +
             formatNumber(static_cast<double>(t->spentToWin) / t->wins, 0) + "</td><td>" + std::to_string(t->wins) +
             "</td>";
      }
      s += "</tr>\n";
    }
    s += "</table>\n<p class=\"note\">Means over the players who won the level; counted from level " +
         std::to_string(first_) + ", the first one played.</p>\n";
    return s;
  }

  std::string reach() const {
    report::Plot p = plot("players", "Players per level", "players who played it");
    // A level within a run's tallies that nobody played is drawn as 0; one beyond their end is a
    // gap.
    for (std::size_t i = 0; i < runs_.size(); ++i)
      p.series.push_back(
          series(i, perLevel(runs_[i].result, xs_, [](const LevelTally& t) -> std::optional<double> { return t.players; })));
    return figure("Players per level", "a drop is where players stopped", p);
  }

  std::string stuckTable() const {
    // Counted over all policies first, so that a sentence can replace a table without rows.
    std::size_t total = 0;
    for (const ReportRun& r : runs_) total += r.result.stuck.size();
    if (total == 0) return "<p class=\"note\">No player stopped short of the levels asked for.</p>\n";
    std::string s = "<table><tr><th class=\"text\">policy</th><th>player</th><th>level</th>"
                    "<th class=\"text\">why it stopped</th></tr>\n";
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      const std::vector<StuckPlayer>& stuck = runs_[i].result.stuck;
      for (std::size_t k = 0; k < stuck.size() && k < kListedPlayers; ++k)
        s += "<tr><td class=\"text\">" + swatch(i) + escapeText(runs_[i].bot) + "</td><td>" +
             std::to_string(stuck[k].player) + "</td><td>" + std::to_string(stuck[k].level) +
             "</td><td class=\"text\">" + escapeText(stuck[k].reason) + "</td></tr>\n";
      // With 230 stuck players, 200 are listed and this row says "and 30 more". It spans the three
      // columns after the policy.
      if (stuck.size() > kListedPlayers)
        s += "<tr><td class=\"text\">" + escapeText(runs_[i].bot) + "</td><td colspan=\"3\" class=\"text\">and " +
             std::to_string(stuck.size() - kListedPlayers) + " more</td></tr>\n";
    }
    return s + "</table>\n";
  }

  std::string offFloorTable() const {
    // Built like stuckTable(), with the same limit per policy; the last column carries the
    // description of the first sighting.
    std::size_t total = 0;
    for (const ReportRun& r : runs_) total += r.result.offFloor.size();
    if (total == 0) return "<p class=\"note\">No fighter ever stood off its level's floor.</p>\n";
    std::string s = "<p class=\"note\">Fighters off their level's floor (such a level cannot end):</p>\n"
                    "<table><tr><th class=\"text\">policy</th><th>player</th><th>frames</th>"
                    "<th class=\"text\">first seen</th></tr>\n";
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      const std::vector<OffFloorPlayer>& off = runs_[i].result.offFloor;
      for (std::size_t k = 0; k < off.size() && k < kListedPlayers; ++k)
        s += "<tr><td class=\"text\">" + swatch(i) + escapeText(runs_[i].bot) + "</td><td>" +
             std::to_string(off[k].player) + "</td><td>" + std::to_string(off[k].frames) +
             "</td><td class=\"text\">" + escapeText(off[k].first) + "</td></tr>\n";
      if (off.size() > kListedPlayers)
        s += "<tr><td class=\"text\">" + escapeText(runs_[i].bot) + "</td><td colspan=\"3\" class=\"text\">and " +
             std::to_string(off.size() - kListedPlayers) + " more</td></tr>\n";
    }
    return s + "</table>\n";
  }

  std::string levelTable() const {
    // Folded away at first, as it has a row for each policy at each level.
    std::string s = "<details><summary>The figures of every level, per policy</summary>\n<table><tr><th>level</th>"
                    "<th class=\"text\">policy</th><th>players</th><th>attempts</th><th>wins</th><th>win rate</th>"
                    "<th>target</th><th>play (s)</th><th>kills</th><th>revives</th><th>ads</th><th>earned</th>"
                    "<th>spent</th></tr>\n";
    for (double x : xs_) {
      const int level = static_cast<int>(x);
      for (std::size_t i = 0; i < runs_.size(); ++i) {
        const LevelTally* t = tallyAt(runs_[i].result, level);
        // An empty tally stands in for a missing one, so a policy that never got this far still
        // has its row, with zeros for the counts and dashes for the rate and play time.
        const LevelTally none;
        const LevelTally& l = t ? *t : none;
        const auto rate = winRateOf(l);
        // Uses the same test as the summary's list, so a red rate here is a level named there.
        // Without attempts it is false, and the dash stays unmarked.
        const bool off = outsideBand(l, level);
        s += "<tr><td>" + std::to_string(level) + "</td><td class=\"text\">" + swatch(i) + escapeText(runs_[i].bot) +
             "</td><td>" + std::to_string(l.players) + "</td><td>" + std::to_string(l.attempts) + "</td><td>" +
             std::to_string(l.wins) + "</td><td" + (off ? " class=\"bad\"" : "") + ">" +
             (rate ? formatNumber(*rate, 3) : "—") + "</td><td>" + formatNumber(targetWinRate(level), 3) +
             "</td><td>" + (l.attempts ? formatNumber(l.meanPlaySeconds(), 1) : "—") + "</td><td>" +
             std::to_string(l.kills) + "</td><td>" + std::to_string(l.revives) + "</td><td>" +
             std::to_string(l.adsShown) + "</td><td>" + std::to_string(l.coinsEarned) + "</td><td>" +
             std::to_string(l.coinsSpent) + "</td></tr>\n";
      }
    }
    return s + "</table>\n</details>\n";
  }

  const SimOptions& options_;
  const std::vector<ReportRun>& runs_;
  // Kept apart from xs_, which can be empty, for the note under the milestones.
  int first_ = 1;
  std::vector<double> xs_;
};

}  // namespace

double targetWinRate(int level) {
  // Level 1 gives 0.9, level 8 is a seventh of the way down at about 0.84, and level 50 gives 0.5.
  // The clamp holds the ends, so level 80 also gives 0.5. Dividing by 49.0 keeps the fraction,
  // which whole numbers would drop.
  const double t = std::clamp((level - 1) / 49.0, 0.0, 1.0);
  return 0.9 - 0.4 * t;
}

std::string renderReport(const SimOptions& options, const std::vector<ReportRun>& runs) {
  // The page lives just for this call, so the references it holds stay valid.
  return Page(options, runs).render();
}

}  // namespace bf::sim
