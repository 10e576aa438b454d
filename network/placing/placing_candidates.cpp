#include "network/placing/placing_candidates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "network/placing/placing.h"

namespace kestavo::net {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// At most this many rays, distances and resection targets are combined
// for one point: enough placings for a median, a bounded amount of work.
constexpr std::size_t kCombinedAtMost = 8;

const double kGoodCutSine = std::sin(kGoodCutDegrees * kRadiansPerDegree);

// Whether the sights from p to a and to b cut well.
bool cutsWell(PlanePoint p, PlanePoint a, PlanePoint b) {
  return std::fabs(std::sin(azimuthBetween(p, a) - azimuthBetween(p, b))) >= kGoodCutSine;
}

// The point lies along `azimuth` from `origin`.
struct Ray {
  int origin;
  double azimuth;  // radians
};

// The point lies at `radius` metres from `centre`.
struct Circle {
  int centre;
  double radius;
};

struct Sightlines {
  std::vector<Ray> rays;
  std::vector<Circle> circles;
  // Directions of the point's own sets, by target: angles at the point.
  struct Seen {
    int set, target;
    double direction;  // radians
  };
  std::vector<Seen> seen;
};

Sightlines sightlinesOf(const PlacingState& state, const PlaneNetwork& network, int point) {
  Sightlines out;
  auto addRay = [&](int origin, double azimuth) {
    if (out.rays.size() < kCombinedAtMost) out.rays.push_back({origin, azimuth});
  };
  auto addCircle = [&](int centre, double radius) {
    if (out.circles.size() < kCombinedAtMost) out.circles.push_back({centre, radius});
  };
  for (const ObservationAt& seen : state.sightingsOf(point)) {
    const int station = state.station(seen.set);
    if (!state.isPlaced(station)) continue;
    const Observation& o = *seen.observation;
    if (o.kind == ObservationKind::Distance) addCircle(station, o.value);
    else if (o.kind == ObservationKind::Azimuth) addRay(station, o.value * kRadiansPerDegree);
    else if (const auto& zero = state.orientation(seen.set)) addRay(station, *zero + o.value * kRadiansPerDegree);
  }
  for (int s : state.setsAt(point)) {
    for (const Observation& o : network.sets[s].observations) {
      const int t = state.target(o);
      if (!state.isPlaced(t)) continue;
      const double angle = o.value * kRadiansPerDegree;
      if (o.kind == ObservationKind::Distance) {
        addCircle(t, o.value);
      } else if (o.kind == ObservationKind::Azimuth) {
        addRay(t, angle + std::numbers::pi);
      } else {
        if (const auto& zero = state.orientation(s)) addRay(t, *zero + angle + std::numbers::pi);
        out.seen.push_back({s, t, angle});
      }
    }
  }
  return out;
}

// Resections from each set at the point with three or more placed targets.
void addResections(const PlacingState& state, const Sightlines& lines, std::vector<Placing>& out) {
  std::vector<const Sightlines::Seen*> targets;
  for (std::size_t i = 0; i < lines.seen.size(); ++i) {
    const auto& first = lines.seen[i];
    if (i > 0 && first.set == lines.seen[i - 1].set) continue;
    targets.clear();
    for (std::size_t k = i; k < lines.seen.size() && lines.seen[k].set == first.set; ++k) {
      bool again = false;
      for (const auto* t : targets) again = again || t->target == lines.seen[k].target;
      if (!again && targets.size() < kCombinedAtMost) targets.push_back(&lines.seen[k]);
    }
    for (std::size_t a = 0; a < targets.size(); ++a)
      for (std::size_t b = a + 1; b < targets.size(); ++b)
        for (std::size_t c = b + 1; c < targets.size(); ++c) {
          const std::array<PlanePoint, 3> q{state.at(targets[a]->target), state.at(targets[b]->target),
                                            state.at(targets[c]->target)};
          const std::array<double, 3> r{targets[a]->direction, targets[b]->direction, targets[c]->direction};
          if (const auto p = resection(q, r)) {
            double reach = 0;
            for (const PlanePoint& seen : q) reach = std::max(reach, distanceBetween(*p, seen));
            const bool strong = cutsWell(*p, q[0], q[1]) && cutsWell(*p, q[1], q[2]) && cutsWell(*p, q[0], q[2]);
            out.push_back({*p, reach, strong});
          }
        }
  }
}

// How far `candidate` is from what the rays and the angles at the point
// say, radians: the worst disagreement, or nullopt with nothing to judge.
std::optional<double> sideError(const PlacingState& state, const Sightlines& lines, const Circle& one,
                                const Circle& other, PlanePoint candidate) {
  std::optional<double> worst;
  auto judge = [&](double error) { worst = std::max(worst.value_or(0.0), std::fabs(wrappedRadians(error))); };
  for (const Ray& ray : lines.rays) judge(azimuthBetween(state.at(ray.origin), candidate) - ray.azimuth);
  for (const auto& a : lines.seen)
    for (const auto& b : lines.seen)
      if (a.set == b.set && a.target == one.centre && b.target == other.centre)
        judge((azimuthBetween(candidate, state.at(b.target)) - azimuthBetween(candidate, state.at(a.target))) -
              (b.direction - a.direction));
  return worst;
}

void addDistanceIntersections(const PlacingState& state, const Sightlines& lines, std::vector<Placing>& out) {
  // The side within this of every ray and of the angle at the point, the
  // other beyond it: the mirror image turns the angle at the point by
  // twice the cut, at least 2 × kMinimumCutDegrees.
  constexpr double kRightSide = kMinimumCutDegrees * kRadiansPerDegree;
  for (std::size_t i = 0; i < lines.circles.size(); ++i)
    for (std::size_t k = i + 1; k < lines.circles.size(); ++k) {
      const Circle &one = lines.circles[i], &other = lines.circles[k];
      if (one.centre == other.centre) continue;
      const auto both = distanceIntersection(state.at(one.centre), one.radius, state.at(other.centre), other.radius);
      if (!both) continue;
      const auto first = sideError(state, lines, one, other, (*both)[0]);
      const auto second = sideError(state, lines, one, other, (*both)[1]);
      if (!first || !second) continue;  // nothing tells the sides apart
      const double reach = std::max(one.radius, other.radius);
      const PlanePoint c1 = state.at(one.centre), c2 = state.at(other.centre);
      for (int side = 0; side < 2; ++side) {
        const double right = side == 0 ? *first : *second, wrong = side == 0 ? *second : *first;
        const PlanePoint p = (*both)[side];
        if (right < kRightSide && wrong >= kRightSide) out.push_back({p, reach, cutsWell(p, c1, c2)});
      }
    }
}

}  // namespace

std::vector<Placing> placingsOf(const PlacingState& state, int point) {
  const Sightlines lines = sightlinesOf(state, state.network(), point);
  std::vector<Placing> out;
  for (const Ray& ray : lines.rays)
    for (const Circle& circle : lines.circles)
      if (circle.centre == ray.origin)
        out.push_back({polarPoint(state.at(ray.origin), ray.azimuth, circle.radius), circle.radius});
  for (std::size_t i = 0; i < lines.rays.size(); ++i)
    for (std::size_t k = i + 1; k < lines.rays.size(); ++k) {
      const Ray &a = lines.rays[i], &b = lines.rays[k];
      if (a.origin == b.origin) continue;
      const PlanePoint oa = state.at(a.origin), ob = state.at(b.origin);
      if (const auto p = intersection(oa, a.azimuth, ob, b.azimuth))
        out.push_back({*p, std::max(distanceBetween(*p, oa), distanceBetween(*p, ob)), cutsWell(*p, oa, ob)});
    }
  addResections(state, lines, out);
  addDistanceIntersections(state, lines, out);
  return out;
}

}  // namespace kestavo::net
