#include "levelling/level_plot.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "report/plot.h"
#include "report/report_format.h"

namespace kestavo::level {
namespace {

// Room kept free around the points for their names.
constexpr double kMarginUnits = 120;
constexpr double kMarkUnits = 14;    // a point's mark: the circle's radius, the triangle's half width
constexpr double kLabelUnits = 36;   // the names' text height

std::string num(double x) { return fixedText(x, 1); }

}  // namespace

std::vector<SchematicPoint> schematicLayout(const LevelReport& report) {
  const auto& points = report.adjustment.points;
  if (points.empty() || points.size() > kMostDrawnPoints) return {};
  std::unordered_map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < points.size(); ++i) index[points[i].name] = i;
  std::vector<std::vector<std::size_t>> next(points.size());
  for (const HeightDifference& d : report.network.lines) {
    const std::size_t a = index.at(d.from), b = index.at(d.to);
    next[a].push_back(b), next[b].push_back(a);
  }
  // Columns: lines from the first benchmark, breadth first; what it does
  // not reach, from the next benchmark.
  std::vector<int> column(points.size(), -1);
  for (std::size_t start = 0; start < points.size(); ++start) {
    if (!points[start].known || column[start] >= 0) continue;
    column[start] = 0;
    std::deque<std::size_t> queue{start};
    while (!queue.empty()) {
      const std::size_t at = queue.front();
      queue.pop_front();
      for (std::size_t other : next[at])
        if (column[other] < 0) column[other] = column[at] + 1, queue.push_back(other);
    }
  }
  const int columns = *std::max_element(column.begin(), column.end()) + 1;
  std::vector<int> rows(columns, 0), row(points.size(), 0);
  for (std::size_t i = 0; i < points.size(); ++i)
    if (column[i] >= 0) row[i] = rows[column[i]]++;
  const int mostRows = *std::max_element(rows.begin(), rows.end());
  const double dx = columns > 1 ? (kPlotWidthUnits - 2 * kMarginUnits) / (columns - 1) : 0;
  std::vector<SchematicPoint> out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int c = std::max(column[i], 0);
    // Each column's points spread evenly over the height, centred.
    const double dy = (kPlotHeightUnits - 2 * kMarginUnits) / std::max(mostRows, 1);
    const double top = kPlotHeightUnits / 2 - dy * (rows[c] - 1) / 2;
    out.push_back({points[i].name, points[i].known,
                   columns > 1 ? kMarginUnits + c * dx : kPlotWidthUnits / 2, top + row[i] * dy});
  }
  return out;
}

std::string levelPlotSvg(const LevelReport& report) {
  const std::vector<SchematicPoint> layout = schematicLayout(report);
  if (layout.empty()) return {};
  std::unordered_map<std::string, const SchematicPoint*> at;
  for (const SchematicPoint& p : layout) at[p.name] = &p;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + num(kPlotWidthUnits) + " " +
                    num(kPlotHeightUnits) + "\" width=\"" + shortestText(kPlotPaperWidthMm) +
                    "mm\" role=\"img\" aria-label=\"水准路线略图\" font-family=\"sans-serif\" font-size=\"" +
                    num(kLabelUnits) + "\">\n";
  for (const HeightDifference& d : report.network.lines) {
    const SchematicPoint& a = *at.at(d.from);
    const SchematicPoint& b = *at.at(d.to);
    const bool suspect = d.number == report.adjustment.suspect;
    svg += "<line class=\"line" + std::string(suspect ? " suspect" : "") + "\" data-line=\"" +
           std::to_string(d.number) + "\" x1=\"" + num(a.x) + "\" y1=\"" + num(a.y) + "\" x2=\"" + num(b.x) +
           "\" y2=\"" + num(b.y) + "\" stroke=\"" + (suspect ? "#c00000" : "#000") + "\" stroke-width=\"" +
           (suspect ? "6" : "3") + "\"/>\n";
  }
  for (const SchematicPoint& p : layout) {
    svg += "<g class=\"point " + std::string(p.known ? "known" : "new") + "\" data-name=\"" + escapeMarkup(p.name) +
           "\" transform=\"translate(" + num(p.x) + " " + num(p.y) + ")\">";
    if (p.known)
      svg += "<polygon points=\"0,-" + num(kMarkUnits * 1.2) + " " + num(kMarkUnits) + "," + num(kMarkUnits * 0.8) +
             " -" + num(kMarkUnits) + "," + num(kMarkUnits * 0.8) + "\" fill=\"#000\"/>";
    else
      svg += "<circle r=\"" + num(kMarkUnits) + "\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"3\"/>";
    svg += "<text x=\"" + num(kMarkUnits * 1.5) + "\" y=\"-" + num(kMarkUnits * 1.5) + "\">" + escapeMarkup(p.name) +
           "</text></g>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace kestavo::level
