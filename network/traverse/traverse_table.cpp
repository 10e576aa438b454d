#include "network/traverse/traverse_table.h"

#include <cmath>
#include <numbers>

#include "geometry/units.h"

namespace kestavo::net {
namespace {

TraverseTableRow knownRow(const PlaneNetwork& network, const std::string& name) {
  TraverseTableRow row;
  row.point = name;
  if (const KnownPoint* k = network.knownPoint(name)) {
    row.x = k->x;
    row.y = k->y;
  }
  return row;
}

}  // namespace

std::map<std::string, PlanePoint> adjustedCoordinates(const NetworkAdjustment& adjustment) {
  std::map<std::string, PlanePoint> points;
  for (const AdjustedPoint& p : adjustment.points) points[p.name] = {p.x, p.y};
  return points;
}

TraverseTable traverseTable(const PlaneNetwork& network, const TraverseRoute& route, const RouteClosure& closure,
                            const std::map<std::string, PlanePoint>* rigorous) {
  TraverseTable table;
  const size_t m = route.points.size() - 1;
  const bool carried = closure.azimuths.size() == m;
  if (!route.backsight.empty()) {
    TraverseTableRow row = knownRow(network, route.backsight);
    row.azimuth = closure.backAzimuth;
    table.rows.push_back(row);
  }
  PlanePoint at = closure.start;
  for (size_t i = 0; i <= m; ++i) {
    TraverseTableRow row;
    row.point = route.points[i];
    row.observed = route.angles[i];
    if (route.angles[i] && closure.corrections[i] != 0) row.correction = closure.corrections[i];
    if (route.angles[i]) row.corrected = *route.angles[i] + closure.corrections[i] / units::kSecondsPerDegree;
    if (carried) {
      row.x = at.x;
      row.y = at.y;
    }
    if (i < m) {
      row.side = route.sides[i];
      if (carried) {
        const double a = closure.azimuths[i], d = route.sides[i];
        row.azimuth = a;
        row.dx = d * std::cos(units::radians(a));
        row.dy = d * std::sin(units::radians(a));
        // fx and fy shared out in proportion to the sides.
        row.vx = closure.linear ? -closure.fx * d / closure.length : 0;
        row.vy = closure.linear ? -closure.fy * d / closure.length : 0;
        row.correctedDx = *row.dx + *row.vx / units::kMillimetresPerMetre;
        row.correctedDy = *row.dy + *row.vy / units::kMillimetresPerMetre;
        at.x += *row.correctedDx;
        at.y += *row.correctedDy;
        table.dx += *row.dx;
        table.dy += *row.dy;
        table.vx += *row.vx;
        table.vy += *row.vy;
        table.correctedDx += *row.correctedDx;
        table.correctedDy += *row.correctedDy;
      }
      table.sides += route.sides[i];
    } else if (closure.linear || closure.angular) {
      row.azimuth = closure.closingAzimuth;
    }
    if (closure.inClosure[i]) {
      table.observed += *route.angles[i];
      table.correction += closure.corrections[i];
      table.corrected += *row.corrected;
    }
    if (rigorous && row.x && network.knownPoint(row.point) == nullptr) {
      auto it = rigorous->find(row.point);
      if (it != rigorous->end()) {
        row.fromRigorousX = (*row.x - it->second.x) * units::kMillimetresPerMetre;
        row.fromRigorousY = (*row.y - it->second.y) * units::kMillimetresPerMetre;
      }
    }
    table.rows.push_back(row);
  }
  if (route.kind == RouteKind::Connecting && !route.toJunction && !route.foresight.empty())
    table.rows.push_back(knownRow(network, route.foresight));
  return table;
}

}  // namespace kestavo::net
