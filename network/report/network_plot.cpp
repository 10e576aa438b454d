#include "network/report/network_plot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "network/traverse/traverse_routes.h"
#include "report/report_format.h"

namespace kestavo::net {
namespace {

// Room kept free around the network for the names, the arrow and the bar.
constexpr double kMarginUnits = 170;
// The largest error ellipse's major semi-axis is drawn about this large.
constexpr double kEllipseUnits = 60;
// Paper per drawing unit at the drawing's printed width, metres.
const double kPaperPerUnit = plotUnitMetres(kPlotPaperWidthMm);
constexpr double kLabelUnits = 34;
constexpr double kPointUnits = 10;  // a point's symbol, half its size
// A traverse route is drawn over its lines this wide, in a colour of its own.
constexpr double kRouteUnits = 8;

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

// Drawing units with two decimals, whatever the locale.
std::string num(double x) { return fixedText(x, 2); }

std::string groundLength(double metres) {
  if (metres >= 1000) return shortestText(metres / 1000) + " km";
  if (metres >= 1) return shortestText(metres) + " m";
  return shortestText(metres * 100) + " cm";
}

}  // namespace

PlotFrame networkPlotFrame(const NetworkAdjustment& a) {
  PlotFrame f{};
  if (a.points.empty()) {
    f.scale = 1;
    f.metresPerUnit = kPaperPerUnit;
    f.barMetres = 1;
    return f;
  }
  double minN = a.points[0].x, maxN = minN, minE = a.points[0].y, maxE = minE;
  double largest = 0;  // the largest major semi-axis, metres
  for (const AdjustedPoint& p : a.points) {
    minN = std::min(minN, p.x);
    maxN = std::max(maxN, p.x);
    minE = std::min(minE, p.y);
    maxE = std::max(maxE, p.y);
    if (!p.known && std::isfinite(p.a)) largest = std::max(largest, p.a / 1000);
  }
  const double spanE = std::max(maxE - minE, 1e-3);
  const double spanN = std::max(maxN - minN, 1e-3);
  const double roomE = kPlotWidthUnits - 2 * kMarginUnits;
  const double roomN = kPlotHeightUnits - 2 * kMarginUnits;
  // A round map scale at which the whole network fits.
  f.scale = roundUp(std::max(spanE / roomE, spanN / roomN) / kPaperPerUnit);
  f.metresPerUnit = f.scale * kPaperPerUnit;
  f.east0 = (minE + maxE) / 2 - kPlotWidthUnits / 2 * f.metresPerUnit;
  f.north0 = (minN + maxN) / 2 + kPlotHeightUnits / 2 * f.metresPerUnit;
  f.ellipseFactor = largest > 0 ? roundDown(kEllipseUnits * f.metresPerUnit / largest) : 0;
  f.barMetres = roundDown(kPlotWidthUnits / 4 * f.metresPerUnit);
  return f;
}

std::string networkPlotSvg(const PlaneNetwork& network, const NetworkAdjustment& a, const std::string& title) {
  const PlotFrame f = networkPlotFrame(a);
  auto x = [&](double east) { return (east - f.east0) / f.metresPerUnit; };
  auto y = [&](double north) { return (f.north0 - north) / f.metresPerUnit; };
  std::map<std::string, const AdjustedPoint*> at;
  for (const AdjustedPoint& p : a.points) at[p.name] = &p;

  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + shortestText(kPlotPaperWidthMm) +
         "mm\" height=\"" + shortestText(kPlotPaperWidthMm * kPlotHeightUnits / kPlotWidthUnits) +
         "mm\" viewBox=\"0 0 " + num(kPlotWidthUnits) + " " + num(kPlotHeightUnits) +
         "\" role=\"img\" aria-label=\"" + escapeMarkup("控制网：" + title) + "\" data-scale=\"" +
         shortestText(f.scale) + "\" data-metres-per-unit=\"" + shortestText(f.metresPerUnit) +
         "\" data-east0=\"" + shortestText(f.east0) + "\" data-north0=\"" + shortestText(f.north0) +
         "\" font-family=\"sans-serif\" font-size=\"" + num(kLabelUnits) + "\">\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + num(kPlotWidthUnits) + "\" height=\"" + num(kPlotHeightUnits) +
         "\" fill=\"white\" stroke=\"#888\" stroke-width=\"2\"/>\n";

  // Every observed line once, whichever end it was observed from.
  std::set<std::pair<std::string, std::string>> drawn;
  svg += "<g id=\"lines\" stroke=\"black\" stroke-width=\"2\">\n";
  for (const ObservationSet& set : network.sets)
    for (const Observation& o : set.observations) {
      auto key = std::minmax(set.station, o.target);
      const auto from = at.find(set.station), to = at.find(o.target);
      if (from == at.end() || to == at.end() || !drawn.insert(key).second) continue;
      svg += "<line x1=\"" + num(x(from->second->y)) + "\" y1=\"" + num(y(from->second->x)) + "\" x2=\"" +
             num(x(to->second->y)) + "\" y2=\"" + num(y(to->second->x)) + "\"/>\n";
    }
  svg += "</g>\n";

  // The traverse routes over the lines, each numbered at its first leg as
  // the report's 导线 section numbers it; unchecked routes dashed.
  const TraverseNetwork traverses = findTraverseRoutes(network);
  svg += "<g id=\"routes\" fill=\"none\" stroke=\"#2e8b57\" stroke-opacity=\"0.6\" stroke-width=\"" +
         num(kRouteUnits) + "\">\n";
  for (std::size_t k = 0; k < traverses.routes.size(); ++k) {
    const TraverseRoute& route = traverses.routes[k];
    std::string points;
    for (const std::string& name : route.points) {
      const auto p = at.find(name);
      if (p == at.end()) continue;
      points += num(x(p->second->y)) + "," + num(y(p->second->x)) + " ";
    }
    if (points.empty()) continue;
    points.pop_back();
    svg += "<polyline class=\"route\" data-route=\"" + std::to_string(k + 1) + "\" points=\"" + points + "\"" +
           (route.unchecked.empty() ? "" : " stroke-dasharray=\"24 12\"") + "/>\n";
    if (route.points.size() >= 2) {
      const auto p = at.find(route.points[0]), q = at.find(route.points[1]);
      if (p != at.end() && q != at.end())
        svg += "<text class=\"route-label\" stroke=\"none\" fill=\"#1b5e38\" x=\"" +
               num((x(p->second->y) + x(q->second->y)) / 2) + "\" y=\"" +
               num((y(p->second->x) + y(q->second->x)) / 2 - kRouteUnits) + "\">导线" +
               std::to_string(k + 1) + "</text>\n";
    }
  }
  svg += "</g>\n";

  // The observation the w-test names, red and dashed over its line.
  if (const AdjustedObservation* suspect = a.observation(a.suspect)) {
    const AdjustedObservation& o = *suspect;
    const auto from = at.find(o.station), to = at.find(o.target);
    if (from != at.end() && to != at.end())
      svg += "<line id=\"suspect\" data-observation=\"" + std::to_string(a.suspect) + "\" x1=\"" +
             num(x(from->second->y)) + "\" y1=\"" + num(y(from->second->x)) + "\" x2=\"" +
             num(x(to->second->y)) + "\" y2=\"" + num(y(to->second->x)) +
             "\" stroke=\"#c00000\" stroke-width=\"6\" stroke-dasharray=\"18 10\"/>\n";
  }

  const double drawnPerMm = f.ellipseFactor / 1000 / f.metresPerUnit;  // units per millimetre
  for (const AdjustedPoint& p : a.points) {
    const std::string cx = num(x(p.y)), cy = num(y(p.x));
    if (!p.known && f.ellipseFactor > 0)
      // The major axis at azimuth φ points (sin φ, −cos φ) in the drawing,
      // whose y runs down: the x axis turned clockwise by φ − 90°.
      svg += "<ellipse class=\"error\" data-name=\"" + escapeMarkup(p.name) + "\" cx=\"" + cx + "\" cy=\"" + cy +
             "\" rx=\"" + num(p.a * drawnPerMm) + "\" ry=\"" + num(p.b * drawnPerMm) + "\" transform=\"rotate(" +
             num(p.phi - 90) + " " + cx + " " + cy + ")\" fill=\"none\" stroke=\"#0050c8\" stroke-width=\"3\"/>\n";
    svg += "<g class=\"point " + std::string(p.known ? "known" : "new") + "\" data-name=\"" + escapeMarkup(p.name) +
           "\" transform=\"translate(" + cx + " " + cy + ")\">";
    if (p.known)
      svg += "<path d=\"M 0 " + num(-1.3 * kPointUnits) + " L " + num(1.15 * kPointUnits) + " " +
             num(0.65 * kPointUnits) + " L " + num(-1.15 * kPointUnits) + " " + num(0.65 * kPointUnits) +
             " Z\" fill=\"white\" stroke=\"black\" stroke-width=\"3\"/>";
    else
      svg += "<circle r=\"" + num(0.7 * kPointUnits) + "\" fill=\"white\" stroke=\"black\" stroke-width=\"3\"/>";
    svg += "<text x=\"" + num(1.6 * kPointUnits) + "\" y=\"" + num(-1.6 * kPointUnits) + "\">" +
           escapeMarkup(p.name) + "</text></g>\n";
  }

  // North arrow, top right.
  const double ax = kPlotWidthUnits - 80;
  svg += "<g id=\"north-arrow\"><line x1=\"" + num(ax) + "\" y1=\"150\" x2=\"" + num(ax) +
         "\" y2=\"60\" stroke=\"black\" stroke-width=\"4\"/><path d=\"M " + num(ax) + " 40 L " + num(ax - 18) +
         " 80 L " + num(ax + 18) + " 80 Z\" fill=\"black\"/><text x=\"" + num(ax - 12) + "\" y=\"190\">N</text></g>\n";
  // Scale bar, bottom left, and what the drawing states.
  const double bar = f.barMetres / f.metresPerUnit;
  svg += "<g id=\"scale-bar\" data-metres=\"" + shortestText(f.barMetres) + "\"><line x1=\"60\" y1=\"" +
         num(kPlotHeightUnits - 90) + "\" x2=\"" + num(60 + bar) + "\" y2=\"" + num(kPlotHeightUnits - 90) +
         "\" stroke=\"black\" stroke-width=\"6\"/><text x=\"60\" y=\"" + num(kPlotHeightUnits - 110) + "\">" +
         groundLength(f.barMetres) + "</text></g>\n";
  std::string stated = "比例尺 1:" + shortestText(f.scale);
  if (f.ellipseFactor > 0) stated += "　误差椭圆放大 " + shortestText(f.ellipseFactor) + " 倍";
  svg += "<text id=\"plot-scale\" x=\"60\" y=\"" + num(kPlotHeightUnits - 30) + "\">" + stated + "</text>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace kestavo::net
