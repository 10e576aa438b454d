#include "network/placing/placing_rounds.h"

#include <algorithm>

#include "network/placing/placing.h"

namespace kestavo::net {

// 0.1 m is some 20″ at 1 km, beyond what realistic noise leaves in
// approximate coordinates and far below a blunder's metre or degree; 1e-4
// of the sight lets long sights differ by their angular noise.
double disagreementTolerance(double metres) { return 0.1 + 1e-4 * metres; }

namespace {

// A point is placed once this many of its placings agree, or when no
// point has that many: the points that several ways place alike go first,
// so that a blunder, which places a point one way only, is outvoted before
// it places anything on its own.
constexpr std::size_t kAgreeingPlacings = 2;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

Choice chosen(const std::vector<Placing>& all) {
  if (all.empty()) return {};
  // The weak cuts only where no strong placing exists.
  std::vector<Placing> placings;
  for (const Placing& p : all)
    if (p.strong) placings.push_back(p);
  if (placings.empty()) placings = all;
  std::vector<std::size_t> best;
  for (std::size_t i = 0; i < placings.size(); ++i) {
    std::vector<std::size_t> group;
    for (std::size_t k = 0; k < placings.size(); ++k)
      if (distanceBetween(placings[i].at, placings[k].at) <=
          disagreementTolerance(std::max(placings[i].reach, placings[k].reach)))
        group.push_back(k);
    if (group.size() > best.size()) best = std::move(group);
  }
  const std::size_t agreeing = best.size() >= 2 ? best.size() : 1;
  if (agreeing == 1) {
    best.clear();
    for (std::size_t i = 0; i < placings.size(); ++i) best.push_back(i);
  }
  std::vector<double> xs, ys;
  for (std::size_t i : best) xs.push_back(placings[i].at.x), ys.push_back(placings[i].at.y);
  return {{median(xs), median(ys)}, agreeing};
}

void placeAll(PlacingState& state, std::vector<int> touched) {
  std::vector<Choice> choices(state.pointCount());
  for (;;) {
    for (int p : touched) choices[p] = chosen(placingsOf(state, p));
    std::size_t most = 0;
    for (int p = 0; p < state.pointCount(); ++p)
      if (!state.isPlaced(p)) most = std::max(most, choices[p].agreeing);
    if (most == 0) break;
    const std::size_t enough = std::min(most, kAgreeingPlacings);
    std::vector<int> points;
    std::vector<PlanePoint> where;
    for (int p = 0; p < state.pointCount(); ++p) {
      if (state.isPlaced(p) || choices[p].agreeing < enough) continue;
      points.push_back(p);
      where.push_back(choices[p].at);
    }
    touched = state.place(points, where);
  }
}

}  // namespace kestavo::net
