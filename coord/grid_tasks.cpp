#include "coord/grid_tasks.h"

#include <cmath>

#include "report/report_format.h"

namespace kestavo::coord {
namespace {

constexpr double kMostZoneDigits = 1000;
constexpr double kQuarterMeridianLimit = 10002000;  // m: no |X| on any ellipsoid is longer than its quarter meridian


std::string farProblem(double fromMeridianDegrees, const GridSystem& s) {
  return "离中央子午线 " + fixedText(std::abs(fromMeridianDegrees), 3) + "°（中央子午线 " +
         dmsText(s.centralMeridian, 0) + "），超出两侧 " + shortestText(kFarthestFromMeridian) +
         "°：这个点不在这个投影带中，高斯投影在此长度变形过大，不宜使用；请检查中央子午线或带号";
}

// Why the latitude and longitude of `p` cannot be projected in `s`; empty when they can.
std::string geographicProblem(const ListedPoint& p, const GridSystem& s) {
  const double b = p.values[0], l = p.values[1];
  if (std::abs(b) > 90) return placeText(p.line, 2, kGeographicColumns[0]) + "纬度 " + p.typed[0] + " 超出 ±90°";
  if (std::abs(l) > 180) return placeText(p.line, 3, kGeographicColumns[1]) + "经度 " + p.typed[1] + " 超出 ±180°";
  const double away = fromMeridian(l, s.centralMeridian);
  if (std::abs(away) > kFarthestFromMeridian) return placeText(p.line, 3, kGeographicColumns[1]) + farProblem(away, s);
  return {};
}

// Why the written X and Y of `p` cannot be taken back in `s`; empty when they can.
std::string gridProblem(const ListedPoint& p, const GridSystem& s) {
  const double x = p.values[0], written = p.values[1];
  if (std::abs(x) > kQuarterMeridianLimit)
    return placeText(p.line, 2, kGridColumns[0]) + "X = " + p.typed[0] + " m 比赤道到极点还远";
  // Zone numbers have three digits at most: a Y beyond them is far in any zone.
  const double millions = std::floor(written / kZonePrefixUnit);
  const long long prefix = std::abs(millions) < kMostZoneDigits ? static_cast<long long>(millions) : -1;
  if (s.zonePrefix != 0 && prefix != s.zonePrefix && prefix >= 0)
    return placeText(p.line, 3, kGridColumns[1]) + "Y = " + p.typed[1] + " 的带号是 " + std::to_string(prefix) +
           "，不是所给的 " + std::to_string(s.zonePrefix);
  const double y = s.yFromWritten(written);
  if (std::abs(y) > kFarthestEasting) {
    std::string why = placeText(p.line, 3, kGridColumns[1]) + "Y = " + p.typed[1] + " m 离中央子午线" +
                      (std::abs(y) < kQuarterMeridianLimit ? " " + fixedText(std::abs(y) / 1000, 3) + " km" : "很远") +
                      "，超出投影带";
    const double rest = written - prefix * kZonePrefixUnit - kFalseEasting;
    if (s.zonePrefix == 0 && prefix > 0 && std::abs(rest) <= kFarthestEasting)
      why += "；它似乎带有带号 " + std::to_string(prefix) + "，请给出带号（--zone-prefix " + std::to_string(prefix) + "）";
    return why;
  }
  return {};
}

GridRow projected(const std::string& name, double latitude, double longitude, const GridSystem& s,
                  const Projection& projection, std::string& problem) {
  GridRow row;
  row.name = name;
  row.latitude = latitude;
  row.longitude = longitude;
  double y = 0;
  if (!projection.forward(latitude, longitude, row.x, y)) problem = "点“" + name + "”无法投影";
  row.y = s.writtenY(y - kFalseEasting);
  const GridPoint factors = SeriesProjection(s).factors(latitude, longitude);
  row.convergence = factors.convergence;
  row.scale = factors.scale;
  return row;
}

// Latitude and longitude of `p`'s written X, Y in `s`, checked against
// the meridian once known.
bool takenBack(const ListedPoint& p, const GridSystem& s, const Projection& projection, double& latitude,
               double& longitude, std::string& problem) {
  if (!projection.inverse(p.values[0], s.yFromWritten(p.values[1]) + kFalseEasting, latitude, longitude)) {
    problem = "第 " + std::to_string(p.line) + " 行：点“" + p.name + "”无法反算";
    return false;
  }
  const double away = fromMeridian(longitude, s.centralMeridian);
  if (std::abs(away) > kFarthestFromMeridian || std::abs(latitude) > 90) {
    problem = placeText(p.line, 3, kGridColumns[1]) + farProblem(away, s);
    return false;
  }
  return true;
}

}  // namespace

double distortionMmPerKm(const GridRow& row, const GridSystem& system) { return (row.scale / system.k0() - 1) * 1e6; }

GridTask projectForward(const std::vector<ListedPoint>& points, const GridSystem& system, const Projection& projection) {
  GridTask task;
  for (const ListedPoint& p : points)
    if (std::string why = geographicProblem(p, system); !why.empty()) return {{}, why};
  for (const ListedPoint& p : points) {
    task.rows.push_back(projected(p.name, p.values[0], p.values[1], system, projection, task.problem));
    if (!task.problem.empty()) return {{}, task.problem};
  }
  return task;
}

GridTask projectInverse(const std::vector<ListedPoint>& points, const GridSystem& system, const Projection& projection) {
  GridTask task;
  for (const ListedPoint& p : points)
    if (std::string why = gridProblem(p, system); !why.empty()) return {{}, why};
  for (const ListedPoint& p : points) {
    double latitude = 0, longitude = 0;
    if (!takenBack(p, system, projection, latitude, longitude, task.problem)) return {{}, task.problem};
    GridRow row;
    row.name = p.name;
    row.latitude = latitude;
    row.longitude = longitude;
    row.x = p.values[0];
    row.y = p.values[1];
    const GridPoint factors = SeriesProjection(system).factors(latitude, longitude);
    row.convergence = factors.convergence;
    row.scale = factors.scale;
    task.rows.push_back(row);
  }
  return task;
}

GridTask rezone(const std::vector<ListedPoint>& points, const GridSystem& from, const Projection& fromProjection,
                const GridSystem& to, const Projection& toProjection) {
  GridTask task;
  for (const ListedPoint& p : points)
    if (std::string why = gridProblem(p, from); !why.empty()) return {{}, why};
  for (const ListedPoint& p : points) {
    double latitude = 0, longitude = 0;
    if (!takenBack(p, from, fromProjection, latitude, longitude, task.problem)) return {{}, task.problem};
    const double away = fromMeridian(longitude, to.centralMeridian);
    if (std::abs(away) > kFarthestFromMeridian)
      return {{}, "第 " + std::to_string(p.line) + " 行：点“" + p.name + "”在新的投影带中" + farProblem(away, to)};
    GridRow row = projected(p.name, latitude, longitude, to, toProjection, task.problem);
    if (!task.problem.empty()) return {{}, task.problem};
    row.fromX = p.values[0];
    row.fromY = p.values[1];
    task.rows.push_back(row);
  }
  return task;
}

}  // namespace kestavo::coord
