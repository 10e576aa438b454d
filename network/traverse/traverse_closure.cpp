#include "network/traverse/traverse_closure.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "adjustment/portable_math.h"
#include "geometry/units.h"

namespace kestavo::net {

using adjustment::portableAtan2;
using adjustment::portableHypot;
namespace {

constexpr double kMetresPerKm = 1000;

// An angle difference brought into (−180°, 180°].
double wrapHalf(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

double azimuth(const PlanePoint& from, const PlanePoint& to) {
  return units::wrap360(portableAtan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi);
}

PlanePoint knownAt(const PlaneNetwork& network, const std::string& name) {
  const KnownPoint* k = network.knownPoint(name);
  return k ? PlanePoint{k->x, k->y} : PlanePoint{};
}

// Which angles of the route enter its angular closure (and are corrected).
std::vector<bool> closingAngles(const TraverseRoute& r) {
  const size_t m = r.points.size() - 1;
  std::vector<bool> counted(m + 1, false);
  for (size_t i = 0; i <= m; ++i) counted[i] = r.angles[i].has_value();
  if (r.kind == RouteKind::Closed) counted[0] = false;  // the orienting angle
  if (r.toJunction && r.foresight == r.points[m - 1]) counted[m] = false;  // the reference leg itself
  return counted;
}

struct Carried {
  std::vector<double> legs;  // azimuths, degrees
  double closing = 0;        // degrees
  PlanePoint end;            // metres
};

// Azimuths and coordinates carried from the start along the angles with
// their corrections (seconds).
Carried carry(const TraverseRoute& r, double backAzimuth, const std::vector<double>& corrections, PlanePoint start) {
  const size_t m = r.points.size() - 1;
  auto angle = [&](size_t i) { return r.angles[i].value_or(0) + corrections[i] / units::kSecondsPerDegree; };
  Carried c;
  double a = backAzimuth;  // the azimuth of the leg arriving at the start
  c.end = start;
  for (size_t i = 0; i < m; ++i) {
    a = units::wrap360(a + angle(i) - 180);
    c.legs.push_back(a);
    c.end.x += r.sides[i] * std::cos(units::radians(a));
    c.end.y += r.sides[i] * std::sin(units::radians(a));
  }
  c.closing = units::wrap360(a + angle(m) - 180);
  return c;
}

void setLinear(RouteClosure& c, const Carried& carried, PlanePoint closesOn) {
  c.linear = true;
  c.azimuths = carried.legs;
  c.closingAzimuth = carried.closing;
  c.end = closesOn;
  c.fx = (carried.end.x - closesOn.x) * units::kMillimetresPerMetre;
  c.fy = (carried.end.y - closesOn.y) * units::kMillimetresPerMetre;
  c.f = portableHypot(c.fx, c.fy);
  c.N = c.f == 0 ? std::numeric_limits<double>::infinity() : std::floor(c.length * units::kMillimetresPerMetre / c.f);
}

void correct(RouteClosure& c, const std::vector<bool>& counted) {
  for (size_t i = 0; i < counted.size(); ++i) c.corrections[i] = counted[i] ? -c.fb / c.n : 0;
}

}  // namespace

std::vector<RouteClosure> traverseClosures(const PlaneNetwork& network, const TraverseNetwork& routes) {
  std::vector<RouteClosure> closures(routes.routes.size());
  // The junction's routes: their closing azimuths and coordinates, with the corrected angles.
  struct AtJunction {
    size_t route;
    double azimuth;
    Carried carried;
  };
  std::vector<AtJunction> atJunction;

  for (size_t k = 0; k < routes.routes.size(); ++k) {
    const TraverseRoute& r = routes.routes[k];
    RouteClosure& c = closures[k];
    c.legs = static_cast<int>(r.sides.size());
    for (double d : r.sides) c.length += d;
    c.meanSide = c.legs > 0 ? c.length / c.legs : 0;
    c.corrections.assign(r.points.size(), 0);
    const std::vector<bool> counted = closingAngles(r);
    c.inClosure = counted;
    for (bool b : counted) c.n += b;
    c.start = knownAt(network, r.points.front());
    if (!r.backsight.empty()) {
      c.backAzimuth = azimuth(knownAt(network, r.backsight), c.start);
      bool everyAngle = true;
      for (size_t i = 0; i + 1 < r.points.size(); ++i) everyAngle = everyAngle && r.angles[i].has_value();
      if (everyAngle) {
        Carried carried = carry(r, c.backAzimuth, c.corrections, c.start);
        c.azimuths = carried.legs;
      }
    }
    if (!r.unchecked.empty()) continue;

    Carried raw = carry(r, c.backAzimuth, c.corrections, c.start);
    const PlanePoint last = knownAt(network, r.points.back());
    if (r.toJunction) {
      atJunction.push_back({k, raw.closing, {}});
    } else if (r.kind == RouteKind::Closed) {
      c.angular = true;
      c.fb = wrapHalf(raw.closing - raw.legs[0]) * units::kSecondsPerDegree;
      correct(c, counted);
      setLinear(c, carry(r, c.backAzimuth, c.corrections, c.start), c.start);
    } else if (!r.foresight.empty()) {
      c.angular = true;
      c.fb = wrapHalf(raw.closing - azimuth(last, knownAt(network, r.foresight))) * units::kSecondsPerDegree;
      correct(c, counted);
      setLinear(c, carry(r, c.backAzimuth, c.corrections, c.start), last);
    } else {
      setLinear(c, raw, last);
    }
  }

  if (atJunction.empty()) return closures;
  // The junction's reference azimuth: the mean of the carried ones, weights 1/n.
  double base = atJunction[0].azimuth, sum = 0, weights = 0;
  for (const AtJunction& j : atJunction) {
    double p = 1.0 / closures[j.route].n;
    sum += p * wrapHalf(j.azimuth - base);
    weights += p;
  }
  const double mean = base + sum / weights;
  PlanePoint junction{0, 0};
  double lengths = 0;
  for (AtJunction& j : atJunction) {
    const TraverseRoute& r = routes.routes[j.route];
    RouteClosure& c = closures[j.route];
    c.angular = true;
    c.fb = wrapHalf(j.azimuth - mean) * units::kSecondsPerDegree;
    correct(c, c.inClosure);
    j.carried = carry(r, c.backAzimuth, c.corrections, c.start);
    // Coordinates weighted 1/ΣD, summed relative to the first route's.
    const PlanePoint& first = atJunction[0].carried.end;
    junction.x += (j.carried.end.x - first.x) / c.length;
    junction.y += (j.carried.end.y - first.y) / c.length;
    lengths += 1 / c.length;
  }
  const PlanePoint& first = atJunction[0].carried.end;
  junction = {first.x + junction.x / lengths, first.y + junction.y / lengths};
  for (const AtJunction& j : atJunction) setLinear(closures[j.route], j.carried, junction);
  return closures;
}

RouteVerdict judgeRoute(const RouteClosure& closure, const TraverseLimits& limits) {
  RouteVerdict v;
  v.fbLimit = limits.angularLimit(closure.n);
  if (closure.angular) v.fbWithin = std::abs(closure.fb) <= v.fbLimit;
  if (closure.linear) {
    v.kWithin = closure.N >= limits.relativeClosure;
    v.lengthWithin = closure.length <= limits.routeLength * kMetresPerKm;
  }
  return v;
}

}  // namespace kestavo::net
