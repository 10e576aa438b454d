#include "network/placing/free_start.h"

#include <cmath>

#include "network/placing/placing.h"
#include "network/placing/placing_rounds.h"

namespace kestavo::net {
namespace {

bool seesUnplaced(const PlacingState& state, int set) {
  for (const Observation& o : state.network().sets[set].observations)
    if (o.kind == ObservationKind::Direction && !state.isPlaced(state.target(o))) return true;
  return false;
}

}  // namespace

std::optional<std::vector<int>> startFree(PlacingState& state) {
  const int sets = static_cast<int>(state.network().sets.size());
  for (int s = 0; s < sets; ++s) {
    const int station = state.station(s);
    if (!state.isPlaced(station) || state.orientation(s) || !seesUnplaced(state, s)) continue;
    // The layout: the station alone placed, its set turned to zero.
    PlacingState layout(state.network());
    const PlanePoint origin = state.at(station);
    layout.place({station}, {origin});
    placeAll(layout, layout.assumeOrientation(s, 0));
    // The placed point the layout reaches farthest from the station ties it.
    int tie = -1;
    double farthest = 0;
    for (int p = 0; p < state.pointCount(); ++p) {
      if (p == station || !state.isPlaced(p) || !layout.isPlaced(p)) continue;
      const double d = distanceBetween(origin, layout.at(p));
      if (d > farthest) tie = p, farthest = d;
    }
    if (tie < 0) continue;
    const double turn = azimuthBetween(origin, state.at(tie)) - azimuthBetween(origin, layout.at(tie));
    const double scale = distanceBetween(origin, state.at(tie)) / farthest;
    const double c = scale * std::cos(turn), sn = scale * std::sin(turn);
    std::vector<int> points;
    std::vector<PlanePoint> where;
    for (int p = 0; p < state.pointCount(); ++p) {
      if (state.isPlaced(p) || !layout.isPlaced(p)) continue;
      const double dx = layout.at(p).x - origin.x, dy = layout.at(p).y - origin.y;
      points.push_back(p);
      where.push_back({origin.x + c * dx - sn * dy, origin.y + sn * dx + c * dy});
    }
    if (!points.empty()) return state.place(points, where);
  }
  return std::nullopt;
}

}  // namespace kestavo::net
