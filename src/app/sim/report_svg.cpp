/*
 * Turns a Plot into SVG text, built up by string appends in a single pass. renderPlot lays out the
 * legend first, because its row count sets where the plot starts and how tall the image is. It
 * then fixes a Frame, which converts data values to drawing coordinates for the grid, band, series
 * and marks. SVG paints in document order, so the order of the appends is the stacking order.
 * Names and labels pass through escapeText exactly once on their way into the markup.
 */
#include "app/sim/report_svg.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace bf::sim::report {

namespace {

// Sizes are in viewBox units. The plot area is 760 - 70 - 20 = 670 wide; the left margin holds the
// y tick numbers and the rotated axis label.
constexpr double kWidth = 760, kPlotH = 208;
constexpr double kLeft = 70, kRight = 20, kBottom = 48;
constexpr double kPlotW = kWidth - kLeft - kRight;
// The legend runs in rows across the top; the plot starts below its last row.
constexpr double kLegendSwatch = 18, kLegendGap = 14, kLegendFirstRow = 16, kLegendRow = 18, kLegendBelow = 10;

// Coordinates keep one decimal, which bounds the page size; values a reader may want exactly go
// through formatNumber instead.
std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

// SVG y grows downward, so py subtracts from the bottom edge: with top 44 and a range of 0 to 1,
// 0.5 lands at 44 + 208 - 104 = 148. py clamps, so a value outside a fixed range sits on the edge
// of the plot; px does not clamp. An empty range gives the middle for x and the bottom for y
// instead of dividing by zero.
struct Frame {
  double x0, x1, y0, y1;
  double top;
  double px(double x) const { return kLeft + (x1 > x0 ? (x - x0) / (x1 - x0) : 0.5) * kPlotW; }
  double py(double y) const {
    const double t = y1 > y0 ? (y - y0) / (y1 - y0) : 0;
    return top + kPlotH - std::clamp(t, 0.0, 1.0) * kPlotH;
  }
};

// The top of the data, for a range from zero.
double dataTop(const Plot& p) {
  // Starting at 0 means that missing or wholly negative data yields 0, which renderPlot then
  // widens to a usable range.
  double top = 0;
  for (const Series& s : p.series) {
    for (const auto& v : s.y)
      if (v) top = std::max(top, *v);
    for (const auto& v : s.high)
      if (v) top = std::max(top, *v);
  }
  if (p.target)
    for (double v : p.target->high) top = std::max(top, v);
  return top;
}

// Runs of consecutive x indexes where `has(i)` holds: a line breaks at a level without a figure.
template <class Has>
std::vector<std::pair<std::size_t, std::size_t>> runsOf(std::size_t n, Has has) {
  // Both ends of a pair are inclusive: figures at indexes 0, 1 and 3 give (0,1) and (3,3).
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t i = 0; i < n;) {
    if (!has(i)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j + 1 < n && has(j + 1)) ++j;
    runs.emplace_back(i, j);
    i = j + 1;
  }
  return runs;
}

std::string areaPath(const Frame& f, const std::vector<double>& x, std::size_t from, std::size_t to,
                     const auto& low, const auto& high) {
  // The outline goes forward along the high edge and back along the low one, then closes. A run of
  // a single level therefore encloses no area.
  std::string d;
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "text" + std::string here.
  const auto point = [&](char command, std::size_t i, double y) {
    d += command;
    d += num(f.px(x[i]));
    d += ',';
    d += num(f.py(y));
  };
  for (std::size_t i = from; i <= to; ++i) point(i == from ? 'M' : 'L', i, high(i));
  // The index is unsigned, so it is tested before the decrement takes effect; this visits `to`
  // down to `from` and still ends when `from` is 0.
  for (std::size_t i = to + 1; i-- > from;) point('L', i, low(i));
  return d + "Z";
}

// The legend: one entry per series, then the off-scale mark's key and the band,
// wrapped into rows; returns the markup and the rows it took.
std::pair<std::string, int> legendOf(const Plot& p) {
  std::string s = "<g class=\"legend\">";
  double lx = kLeft;
  double ly = kLegendFirstRow;
  int rows = 1;
  // Room for an entry of this many characters, on this row or the next.
  const auto place = [&](std::size_t chars) {
    // The width is an estimate of 7.2 units per byte of the unescaped text: a 10-character name
    // takes 18 + 5 + 72 = 95, and the next entry starts 14 further on.
    const double w = kLegendSwatch + 5 + 7.2 * static_cast<double>(chars);
    // The first test keeps an entry wider than a whole row on the row it is on, rather than
    // leaving an empty row above it.
    if (lx > kLeft && lx + w > kWidth - kRight) {
      lx = kLeft;
      ly += kLegendRow;
      ++rows;
    }
    const double at = lx;
    lx += w + kLegendGap;
    return at;
  };
  for (const Series& ser : p.series) {
    // place may move ly to the next row, so it has to run before ly is read for the markup.
    const double x = place(ser.name.size());
    s += "<g class=\"entry\" style=\"--c:" + escapeText(ser.colour) + "\"><line class=\"swatch" +
         std::string(ser.dashed ? " dashed" : "") + "\" x1=\"" + num(x) + "\" x2=\"" + num(x + kLegendSwatch) +
         "\" y1=\"" + num(ly) + "\" y2=\"" + num(ly) + "\"/><text x=\"" + num(x + kLegendSwatch + 5) + "\" y=\"" +
         num(ly + 4) + "\">" + escapeText(ser.name) + "</text></g>";
  }
  const bool anyOffScale = std::any_of(p.series.begin(), p.series.end(), [](const Series& ser) {
    return std::find(ser.offScale.begin(), ser.offScale.end(), true) != ser.offScale.end();
  });
  if (anyOffScale) {
    const std::string label = "at the top: " + p.offScaleLabel;
    const double x = place(label.size());
    // The cross is 8 units wide and centred on the swatch area, drawn with the same relative path
    // as the marks in the plot.
    s += "<g class=\"entry off-scale-key\"><path d=\"M" + num(x + 5) + "," + num(ly - 4) + "l8,8m0,-8l-8,8\"/><text x=\"" +
         num(x + kLegendSwatch + 5) + "\" y=\"" + num(ly + 4) + "\">" + escapeText(label) + "</text></g>";
  }
  if (p.target) {
    const double x = place(p.target->label.size());
    s += "<g class=\"entry target\"><rect x=\"" + num(x) + "\" y=\"" + num(ly - 6) + "\" width=\"" +
         num(kLegendSwatch) + "\" height=\"12\"/><text x=\"" + num(x + kLegendSwatch + 5) + "\" y=\"" +
         num(ly + 4) + "\">" + escapeText(p.target->label) + "</text></g>";
  }
  return {s + "</g>\n", rows};
}

}  // namespace

std::string escapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input means the ampersands it writes are not escaped again. Bytes of
  // multi-byte UTF-8 characters match no case and pass through unchanged.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::vector<double> niceTicks(double lo, double hi, int count) {
  assert(count > 0 && "ask for at least one step");
  // Written as a negation so that a NaN bound also ends here, with a single tick.
  if (!(hi > lo)) return {lo};
  const double raw = (hi - lo) / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  // Takes the first candidate no smaller than the raw step: levels 1 to 50 in 10 steps give raw
  // 4.9 and power 1, so the step is 5.
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= raw) break;
  }
  std::vector<double> ticks;
  // Ticks are multiples of the step inside the range, so 1 to 50 gives 5, 10 and on to 50, not 1.
  // The tolerance of a billionth of a step keeps an end tick that rounding would push just
  // outside, and turns a near-zero remainder into a plain 0.
  for (double t = std::ceil(lo / step - 1e-9) * step; t <= hi + step * 1e-9; t += step)
    ticks.push_back(std::abs(t) < step * 1e-9 ? 0 : t);
  return ticks;
}

std::string formatNumber(double v, int decimals) {
  char b[48];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  std::string s = b;
  // Zeros are stripped only after a decimal point, so 2.50 becomes 2.5 and 3.00 becomes 3, while
  // 10 printed with no decimals stays 10.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A small negative value can round to -0.00, which the stripping leaves as -0.
  return s == "-0" ? "0" : s;
}

std::string renderPlot(const Plot& p) {
  // The loops below index every non-empty series vector by x, so the lengths must agree; the
  // asserts check this only in builds without NDEBUG.
  const std::size_t n = p.x.size();
  for ([[maybe_unused]] const Series& s : p.series)
    assert(s.y.size() == n && (s.low.empty() || s.low.size() == n) && (s.high.empty() || s.high.size() == n) &&
           (s.offScale.empty() || s.offScale.size() == n) && (s.flagged.empty() || s.flagged.size() == n) &&
           "a series has one value per x");
  assert((!p.target || (p.target->low.size() == n && p.target->high.size() == n)) && "the band has one pair per x");

  const auto [legend, legendRows] = legendOf(p);
  // One legend row gives top 44 and a height of 300; each further row adds 18 to both, so the plot
  // area keeps its size.
  const double top = kLegendFirstRow + kLegendRow * (legendRows - 1) + kLegendRow + kLegendBelow;
  const double height = top + kPlotH + kBottom;
  Frame f{};
  f.top = top;
  // Half a level of padding keeps the first and last points off the edges, and gives a single
  // level a range of width 1 that places it in the centre.
  f.x0 = n ? p.x.front() - 0.5 : 0;
  f.x1 = n ? p.x.back() + 0.5 : 1;
  f.y0 = p.yMin.value_or(0);
  double yTop = p.yMax.value_or(0);
  if (!p.yMax) {
    yTop = dataTop(p);
    // With no data, or only zeros, the range still needs some height for the ticks and for py.
    if (yTop <= f.y0) yTop = f.y0 + 1;
    const std::vector<double> probe = niceTicks(f.y0, yTop, 5);
    // Raises the top to the next tick above the data: a top of 0.93 gets ticks up to 0.8 in steps
    // of 0.2, so the axis ends at 1. Five steps make each one less than half the range, so probe
    // is not empty.
    yTop = probe.back() < yTop ? probe.back() + (probe.size() > 1 ? probe[1] - probe[0] : 1) : probe.back();
  }
  f.y1 = yTop;

  std::string s;
  s += "<svg class=\"plot\" id=\"" + escapeText(p.id) + "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
       num(kWidth) + " " + num(height) + "\" role=\"img\" aria-labelledby=\"" + escapeText(p.id) + "-title\">\n";
  s += "<title id=\"" + escapeText(p.id) + "-title\">" + escapeText(p.title) + "</title>\n";

  // Grid and axes.
  const std::vector<double> yTicks = niceTicks(f.y0, f.y1, 5);
  double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1;
  // Enough decimals to tell neighbouring ticks apart: a step of 0.2 needs 1, while steps of 5 or
  // 20 need 0.
  const int yDecimals = std::max(0, static_cast<int>(-std::floor(std::log10(yStep) + 1e-9)));
  s += "<g class=\"grid\">";
  for (double t : yTicks)
    s += "<line x1=\"" + num(kLeft) + "\" x2=\"" + num(kLeft + kPlotW) + "\" y1=\"" + num(f.py(t)) + "\" y2=\"" +
         num(f.py(t)) + "\"/>";
  s += "</g>\n<g class=\"axis y\">";
  for (double t : yTicks)
    s += "<text x=\"" + num(kLeft - 8) + "\" y=\"" + num(f.py(t) + 4) + "\" text-anchor=\"end\">" +
         formatNumber(t, yDecimals) + "</text>";
  s += "<text class=\"label\" transform=\"translate(16," + num(top + kPlotH / 2) +
       ") rotate(-90)\" text-anchor=\"middle\">" + escapeText(p.yLabel) + "</text></g>\n";
  s += "<g class=\"axis x\"><line x1=\"" + num(kLeft) + "\" x2=\"" + num(kLeft + kPlotW) + "\" y1=\"" +
       num(top + kPlotH) + "\" y2=\"" + num(top + kPlotH) + "\"/>";
  if (n) {
    const int xCount = static_cast<int>(std::min<std::size_t>(n, 10));
    for (double t : niceTicks(p.x.front(), p.x.back(), std::max(1, xCount))) {
      // Few levels can give fractional steps: levels 1 and 2 yield 1, 1.5 and 2, and 1.5 gets no
      // label.
      if (t != std::floor(t)) continue;  // levels are whole
      s += "<line x1=\"" + num(f.px(t)) + "\" x2=\"" + num(f.px(t)) + "\" y1=\"" + num(top + kPlotH) + "\" y2=\"" +
           num(top + kPlotH + 5) + "\"/><text x=\"" + num(f.px(t)) + "\" y=\"" + num(top + kPlotH + 19) +
           "\" text-anchor=\"middle\">" + formatNumber(t, 0) + "</text>";
    }
  }
  s += "<text class=\"label\" x=\"" + num(kLeft + kPlotW / 2) + "\" y=\"" + num(height - 8) +
       "\" text-anchor=\"middle\">" + escapeText(p.xLabel) + "</text></g>\n";

  // The target band under everything else.
  if (p.target && n) {
    s += "<g class=\"target\"><path d=\"" +
         areaPath(f, p.x, 0, n - 1, [&](std::size_t i) { return p.target->low[i]; },
                  [&](std::size_t i) { return p.target->high[i]; }) +
         "\"><title>" + escapeText(p.target->label) + "</title></path></g>\n";
  }

  // Set only when a value is drawn as a circle, so a plot holding nothing but off-scale marks
  // still says it has no figures.
  bool anyPoint = false;
  // Many levels side by side: smaller dots, so the lines still read.
  const bool dense = n > 30;
  for (std::size_t k = 0; k < p.series.size(); ++k) {
    const Series& ser = p.series[k];
    const std::string name = escapeText(ser.name);
    // Earlier lines are drawn wider, so one that lies on another still shows at its edges.
    const double width = 2 + 2.0 * static_cast<double>(p.series.size() - 1 - k) / static_cast<double>(p.series.size());
    // Three series get widths 3.3, 2.7 and 2. Colour and width are passed as the CSS custom
    // properties --c and --w.
    s += "<g class=\"series\" data-series=\"" + name + "\" style=\"--c:" + escapeText(ser.colour) +
         ";--w:" + formatNumber(width, 1) + "\">";
    if (!ser.low.empty() && !ser.high.empty()) {
      // A run needs both ends of the spread at each of its levels, which is what lets the lambdas
      // dereference them.
      for (auto [a, b] : runsOf(n, [&](std::size_t i) { return ser.low[i] && ser.high[i]; }))
        s += "<path class=\"spread\" d=\"" +
             areaPath(f, p.x, a, b, [&](std::size_t i) { return *ser.low[i]; },
                      [&](std::size_t i) { return *ser.high[i]; }) +
             "\"/>";
    }
    // All runs share one path, each opening with its own M, which makes the gap. A run of one
    // level draws no line and shows only as its circle.
    std::string d;
    for (auto [a, b] : runsOf(n, [&](std::size_t i) { return ser.y[i].has_value(); }))
      for (std::size_t i = a; i <= b; ++i) {
        d += i == a ? 'M' : 'L';  // appended: GCC 12 warns falsely on "text" + std::string
        d += num(f.px(p.x[i]));
        d += ',';
        d += num(f.py(*ser.y[i]));
      }
    if (!d.empty()) s += "<path class=\"line" + std::string(ser.dashed ? " dashed" : "") + "\" d=\"" + d + "\"/>";
    for (std::size_t i = 0; i < n; ++i) {
      const std::string level = formatNumber(p.x[i], 0);
      // The cross is centred on the plot's top edge. It replaces the circle even where the level
      // also has a value.
      if (!ser.offScale.empty() && ser.offScale[i]) {
        s += "<g class=\"off-scale\" data-x=\"" + level + "\"><path d=\"M" + num(f.px(p.x[i]) - 4) + "," +
             num(top - 4) + "l8,8m0,-8l-8,8\"/><title>" + name + ", level " + level + ": " +
             escapeText(p.offScaleLabel) + "</title></g>";
        continue;
      }
      if (!ser.y[i]) continue;
      anyPoint = true;
      const bool flagged = !ser.flagged.empty() && !ser.flagged[i].empty();
      const double v = *ser.y[i];
      // name is already escaped, so the tooltip is written out as it is and each further piece of
      // text is escaped when added.
      std::string tip = name + ", level " + level + ": " + formatNumber(v, 3);
      if (!ser.low.empty() && ser.low[i] && ser.high[i])
        tip += " (" + formatNumber(*ser.low[i], 2) + " to " + formatNumber(*ser.high[i], 2) + ")";
      if (flagged) tip += ", " + escapeText(ser.flagged[i]);
      // data-y and the tooltip carry the value itself, even where cy has been clamped to the edge
      // of a fixed range.
      s += "<circle class=\"point" + std::string(flagged ? " flagged" : "") + "\" data-x=\"" + level +
           "\" data-y=\"" + formatNumber(v, 6) + "\" cx=\"" + num(f.px(p.x[i])) + "\" cy=\"" + num(f.py(v)) +
           "\" r=\"" + (flagged ? "4.5" : dense ? "2" : "3") + "\"><title>" + tip + "</title></circle>";
    }
    s += "</g>\n";
  }
  if (!anyPoint)
    s += "<text class=\"empty\" x=\"" + num(kLeft + kPlotW / 2) + "\" y=\"" + num(top + kPlotH / 2) +
         "\" text-anchor=\"middle\">no figures for these levels</text>\n";

  s += legend;
  s += "</svg>\n";
  return s;
}

}  // namespace bf::sim::report
