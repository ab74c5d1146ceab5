#pragma once
// Line plots of per-level figures as inline SVG, for the balance report: our
// own few hundred lines instead of a charting library, so the page needs
// nothing from outside. Each point carries its series, level and value as data
// attributes and a tooltip, so the page can be checked and read as it is.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bf::sim::report {

// Text for HTML or SVG, as element content or a quoted attribute value.
std::string escapeText(std::string_view text);

struct Series {
  std::string name;
  std::string colour;  // a CSS colour
  bool dashed = false;
  // One value per x of the plot; none where the level has no figure (a gap in the line).
  std::vector<std::optional<double>> y;
  // Optional spread around the values (same length as y), drawn as a shaded band.
  std::vector<std::optional<double>> low, high;
  // Levels drawn at the top edge with `offScaleLabel` instead of a value (no win to divide by).
  std::vector<bool> offScale;
  // Points ringed, with why (same length as y, or empty); an empty reason is no ring.
  std::vector<std::string> flagged;
};

// A band of wanted values, e.g. the target win rate.
struct Band {
  std::string label;
  std::vector<double> low, high;  // per x of the plot
};

struct Plot {
  std::string id;  // the svg's id, unique on the page
  std::string title;
  std::string xLabel;
  std::string yLabel;  // with its unit
  std::vector<double> x;  // the levels, ascending
  std::vector<Series> series;
  std::optional<Band> target;
  std::optional<double> yMin, yMax;  // fixed range; else from 0 to the data's top
  std::string offScaleLabel = "no win";
};

std::string renderPlot(const Plot& plot);

// Tick values from about `count` steps of 1, 2 or 5 times a power of ten covering [lo, hi].
std::vector<double> niceTicks(double lo, double hi, int count);
// A number as the page shows it: at most `decimals` places, no trailing zeros.
std::string formatNumber(double v, int decimals = 2);

}  // namespace bf::sim::report
