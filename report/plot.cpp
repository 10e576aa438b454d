#include "report/plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "report/report_format.h"

namespace kestavo {
namespace {

// Room kept free around the figure for the names, the arrow and the bar.
constexpr double kMarginUnits = 170;
// The largest error ellipse's major semi-axis is drawn about this large.
constexpr double kEllipseUnits = 60;

struct GroundPoint {
  double north, east;
  int k;  // as the prompts number the points: 1 P1, 2 B, 3 P2, 4 A
};

// The smallest of 1, 2, 2.5, 5 times a power of ten that is at least x.
double roundUp(double x) {
  if (!(x > 0) || !std::isfinite(x)) return 1;
  const double decade = std::pow(10.0, std::floor(std::log10(x)));
  for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (step * decade >= x * (1 - 1e-12)) return step * decade;
  return 10 * decade;
}

// The largest of 1, 2, 5 times a power of ten that is at most x.
double roundDown(double x) {
  if (!(x > 0) || !std::isfinite(x)) return 1;
  const double decade = std::pow(10.0, std::floor(std::log10(x)));
  for (double step : {5.0, 2.0, 1.0})
    if (step * decade <= x * (1 + 1e-12)) return step * decade;
  return decade;
}

std::vector<GroundPoint> groundPoints(const Report& r) {
  const AdjustWork& w = r.work;
  std::vector<GroundPoint> points;
  const double xa = w.Xa, ya = w.Ya, xb = w.Xb, yb = w.Yb;
  points.push_back({xa, ya, 4});
  points.push_back({xb, yb, 2});
  if (r.hasCoordinates()) {
    points.push_back({w.Xp1, w.Yp1, 1});
    points.push_back({w.Xp2, w.Yp2, 3});
  }
  return points;
}

// Drawing units with two decimals, whatever the locale.
std::string num(double x) { return fixedText(x, 2); }

std::string groundLength(double metres) {
  if (metres >= 1000) return shortestText(metres / 1000) + " km";
  if (metres >= 1) return shortestText(metres) + " m";
  return shortestText(metres * 100) + " cm";
}

}  // namespace

PlotFrame plotFrame(const Report& report) {
  const auto points = groundPoints(report);
  double minN = points[0].north, maxN = minN, minE = points[0].east, maxE = minE;
  for (const auto& p : points) {
    minN = std::min(minN, p.north);
    maxN = std::max(maxN, p.north);
    minE = std::min(minE, p.east);
    maxE = std::max(maxE, p.east);
  }
  const double spanE = std::max(maxE - minE, 1e-3);
  const double spanN = std::max(maxN - minN, 1e-3);
  const double roomE = kPlotWidthUnits - 2 * kMarginUnits;
  const double roomN = kPlotHeightUnits - 2 * kMarginUnits;
  PlotFrame f{};
  // A round map scale at which the whole figure fits.
  const double paper = plotUnitMetres(report.plotWidthMm);
  const double needed = std::max(spanE / roomE, spanN / roomN) / paper;
  f.scale = roundUp(needed);
  f.metresPerUnit = f.scale * paper;
  // The figure in the middle of the drawing.
  f.east0 = (minE + maxE) / 2 - kPlotWidthUnits / 2 * f.metresPerUnit;
  f.north0 = (minN + maxN) / 2 + kPlotHeightUnits / 2 * f.metresPerUnit;
  const double largest =  // metres
      report.statistics && report.hasCoordinates()
          ? std::max(report.statistics->ellipse[0].a, report.statistics->ellipse[1].a) / 1000
          : 0;
  f.ellipseFactor = largest > 0 && std::isfinite(largest)
                        ? roundDown(kEllipseUnits * f.metresPerUnit / largest)
                        : 0;
  f.barMetres = roundDown(kPlotWidthUnits / 4 * f.metresPerUnit);
  return f;
}

std::string figurePlotSvg(const Report& report) {
  const PlotFrame f = plotFrame(report);
  const auto points = groundPoints(report);
  auto x = [&](double east) { return (east - f.east0) / f.metresPerUnit; };
  auto y = [&](double north) { return (f.north0 - north) / f.metresPerUnit; };
  std::array<const GroundPoint*, 5> at{};
  for (const auto& p : points) at[p.k] = &p;

  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + shortestText(report.plotWidthMm) +
         "mm\" height=\"" + shortestText(report.plotWidthMm * kPlotHeightUnits / kPlotWidthUnits) +
         "mm\" viewBox=\"0 0 " +
         num(kPlotWidthUnits) + " " + num(kPlotHeightUnits) + "\" role=\"img\" aria-label=\"" +
         escapeMarkup("图形：" + report.title()) + "\" data-scale=\"" + shortestText(f.scale) +
         "\" data-metres-per-unit=\"" + shortestText(f.metresPerUnit) + "\" data-east0=\"" +
         shortestText(f.east0) + "\" data-north0=\"" + shortestText(f.north0) +
         "\" font-family=\"sans-serif\" font-size=\"" + num(report.plotLabelUnits) + "\">\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + num(kPlotWidthUnits) + "\" height=\"" +
         num(kPlotHeightUnits) + "\" fill=\"white\" stroke=\"#888\" stroke-width=\"2\"/>\n";

  auto line = [&](int from, int to, const char* colour, const char* id) {
    if (!at[from] || !at[to]) return;
    svg += "<line id=\"" + std::string(id) + "\" x1=\"" + num(x(at[from]->east)) + "\" y1=\"" +
           num(y(at[from]->north)) + "\" x2=\"" + num(x(at[to]->east)) + "\" y2=\"" +
           num(y(at[to]->north)) + "\" stroke=\"" + colour + "\" stroke-width=\"4\"/>\n";
  };
  line(4, 1, "black", "line-AP1");
  line(1, 2, "black", "line-P1B");
  line(2, 3, "black", "line-BP2");
  line(3, 4, "black", "line-P2A");
  line(1, 3, "black", "line-P1P2");

  static const char* const kIds[] = {"", "P1", "B", "P2", "A"};
  for (const auto& p : points)
    svg += "<circle id=\"point-" + std::string(kIds[p.k]) + "\" cx=\"" + num(x(p.east)) +
           "\" cy=\"" + num(y(p.north)) + "\" r=\"8\" fill=\"black\"/>\n";
  // The base line over the points, red from end to end: its drawn length
  // can be measured against the stated scale.
  line(4, 2, "red", "line-AB");
  for (const auto& p : points)
    svg += "<text x=\"" + num(x(p.east) + 16) + "\" y=\"" + num(y(p.north) - 16) + "\">" +
           escapeMarkup(report.pointName(p.k)) + "</text>\n";
  if (f.ellipseFactor > 0) {
    const std::pair<int, const ErrorEllipse*> ellipses[] = {
        {1, &report.statistics->ellipse[0]}, {3, &report.statistics->ellipse[1]}};
    for (const auto& [k, e] : ellipses) {
      if (!at[k]) continue;
      const double drawn = f.ellipseFactor / 1000 / f.metresPerUnit;  // units per millimetre
      const std::string cx = num(x(at[k]->east)), cy = num(y(at[k]->north));
      // The major axis at azimuth φ points (sin φ, −cos φ) in the drawing,
      // whose y runs down: the x axis turned clockwise by φ − 90°.
      svg += "<ellipse id=\"error-" + std::string(kIds[k]) + "\" cx=\"" + cx + "\" cy=\"" + cy +
             "\" rx=\"" + num(e->a * drawn) + "\" ry=\"" + num(e->b * drawn) +
             "\" transform=\"rotate(" + num(e->phi - 90) + " " + cx + " " + cy +
             ")\" fill=\"none\" stroke=\"#0050c8\" stroke-width=\"3\"/>\n";
    }
  }

  // North arrow, top right.
  const double ax = kPlotWidthUnits - 80;
  svg += "<g id=\"north-arrow\"><line x1=\"" + num(ax) + "\" y1=\"150\" x2=\"" + num(ax) +
         "\" y2=\"60\" stroke=\"black\" stroke-width=\"4\"/><path d=\"M " + num(ax) + " 40 L " +
         num(ax - 18) + " 80 L " + num(ax + 18) + " 80 Z\" fill=\"black\"/><text x=\"" +
         num(ax - 12) + "\" y=\"190\">N</text></g>\n";

  // Scale bar, bottom left, and what the drawing states.
  const double bar = f.barMetres / f.metresPerUnit;
  svg += "<g id=\"scale-bar\"><line x1=\"60\" y1=\"" + num(kPlotHeightUnits - 90) + "\" x2=\"" +
         num(60 + bar) + "\" y2=\"" + num(kPlotHeightUnits - 90) +
         "\" stroke=\"black\" stroke-width=\"6\"/><text x=\"60\" y=\"" +
         num(kPlotHeightUnits - 110) + "\">" + groundLength(f.barMetres) + "</text></g>\n";
  std::string stated = "比例尺 1:" + shortestText(f.scale);
  if (f.ellipseFactor > 0) stated += "　误差椭圆放大 " + shortestText(f.ellipseFactor) + " 倍";
  svg += "<text id=\"plot-scale\" x=\"60\" y=\"" + num(kPlotHeightUnits - 30) + "\">" + stated +
         "</text>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace kestavo
