#pragma once
// Traverses made from true coordinates for the tests: every direction is the
// true azimuth less the set's random orientation plus a normal error, every
// distance the true one plus a normal error; the errors are kept, so that a
// test can work out the closures from the coordinates and the errors alone.
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "network/model/plane_network.h"
#include "network/placing/approximate.h"

namespace kestavo::net::testing {

inline double trueAzimuth(const PlanePoint& a, const PlanePoint& b) {
  double d = std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi;
  return d < 0 ? d + 360 : d;
}

class TraverseMaker {
 public:
  // Standard errors of the made observations: directions in seconds, distances in mm.
  TraverseMaker(unsigned seed, double directionError, double distanceError)
      : random_(seed), directionError_(directionError), distanceError_(distanceError) {
    network.apriori = {2, 2, 2};
  }

  void known(const std::string& name, double x, double y) {
    network.known.push_back({name, x, y, 0});
    truth[name] = {x, y};
  }
  void place(const std::string& name, double x, double y) { truth[name] = {x, y}; }

  // A set at `station`: directions to `directions` in that order, then distances to `distances`.
  void observe(const std::string& station, const std::vector<std::string>& directions,
               const std::vector<std::string>& distances = {}) {
    ObservationSet set;
    set.station = station;
    set.line = ++line_;
    const double orientation = std::uniform_real_distribution<double>(0, 360)(random_);
    std::normal_distribution<double> normal(0, 1);
    for (const std::string& t : directions) {
      const double error = directionError_ * normal(random_);  // seconds
      double value = trueAzimuth(truth.at(station), truth.at(t)) - orientation + error / 3600;
      value = std::fmod(value + 720, 360);
      directionErrors.emplace(std::pair{station, t}, error);
      set.observations.push_back({ObservationKind::Direction, t, "", value, ++line_, ++number_});
    }
    for (const std::string& t : distances) {
      const PlanePoint &a = truth.at(station), &b = truth.at(t);
      const double error = distanceError_ * normal(random_);  // mm
      distanceErrors[ordered(station, t)].push_back(error);
      set.observations.push_back(
          {ObservationKind::Distance, t, "", std::hypot(b.x - a.x, b.y - a.y) + error / 1000, ++line_, ++number_});
    }
    network.sets.push_back(std::move(set));
  }

  // Moves the direction from `station` to `target` in its first set by `seconds`.
  void slip(const std::string& station, const std::string& target, double seconds) {
    for (ObservationSet& set : network.sets)
      if (set.station == station)
        for (Observation& o : set.observations)
          if (o.kind == ObservationKind::Direction && o.target == target) {
            o.value += seconds / 3600;
            directionErrors[{station, target}] += seconds;
            return;
          }
  }

  // The observed left angle at `station` from `from` to `to`, as the true
  // angle plus the errors put on its two directions, degrees.
  double angle(const std::string& station, const std::string& from, const std::string& to) const {
    const PlanePoint& s = truth.at(station);
    double a = trueAzimuth(s, truth.at(to)) - trueAzimuth(s, truth.at(from)) +
               (directionErrors.at({station, to}) - directionErrors.at({station, from})) / 3600;
    return std::fmod(a + 720, 360);
  }
  // The mean of the distances made between a and b, metres.
  double side(const std::string& a, const std::string& b) const {
    const PlanePoint &p = truth.at(a), &q = truth.at(b);
    const std::vector<double>& errors = distanceErrors.at(ordered(a, b));
    double sum = 0;
    for (double e : errors) sum += e;
    return std::hypot(q.x - p.x, q.y - p.y) + sum / static_cast<double>(errors.size()) / 1000;
  }

  PlaneNetwork network;
  std::map<std::string, PlanePoint> truth;
  std::map<std::pair<std::string, std::string>, double> directionErrors;        // seconds
  std::map<std::pair<std::string, std::string>, std::vector<double>> distanceErrors;  // mm

  std::mt19937& random() { return random_; }

 private:
  static std::pair<std::string, std::string> ordered(const std::string& a, const std::string& b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
  }

  std::mt19937 random_;
  double directionError_, distanceError_;
  int line_ = 1, number_ = 0;
};

// The points of a traverse: a backsight, the start, the new points, the end
// and a foresight (a closed traverse: the start again and no foresight).
struct TraverseShape {
  std::string backsight, start, end, foresight;
  std::vector<std::string> points;  // start, new points, end
};

// A connecting traverse of `legs` legs wandering north-east from
// (3512000, 39487000): sides of 150 to 600 m, turns up to ±50°.
// `prefix` names its points, so that several share a network.
inline TraverseShape connectingTraverse(TraverseMaker& maker, int legs, bool bothEnds, const std::string& prefix = "",
                                        PlanePoint from = {3512000, 39487000}, double heading = 45) {
  std::uniform_real_distribution<double> side(150, 600), turn(-50, 50);
  TraverseShape shape{prefix + "B", prefix + "A", prefix + "C", prefix + "D", {}};
  const double rad = std::numbers::pi / 180;
  maker.known(shape.start, from.x, from.y);
  maker.known(shape.backsight, from.x + 1000 * std::cos((heading + 160) * rad), from.y + 1000 * std::sin((heading + 160) * rad));
  shape.points.push_back(shape.start);
  PlanePoint at = from;
  for (int i = 1; i <= legs; ++i) {
    const double d = side(maker.random()), a = (heading + turn(maker.random())) * rad;
    at = {at.x + d * std::cos(a), at.y + d * std::sin(a)};
    const std::string name = i == legs ? shape.end : prefix + "P" + std::to_string(i);
    if (i == legs)
      maker.known(name, at.x, at.y);
    else
      maker.place(name, at.x, at.y);
    shape.points.push_back(name);
  }
  maker.known(shape.foresight, at.x + 800 * std::cos((heading - 30) * rad), at.y + 800 * std::sin((heading - 30) * rad));

  const auto& p = shape.points;
  for (size_t i = 0; i < p.size(); ++i) {
    std::vector<std::string> directions{i == 0 ? shape.backsight : p[i - 1], i + 1 == p.size() ? shape.foresight : p[i + 1]};
    std::vector<std::string> distances;
    if (i + 1 < p.size()) distances.push_back(p[i + 1]);
    if (bothEnds && i > 0) distances.push_back(p[i - 1]);
    maker.observe(p[i], directions, distances);
  }
  return shape;
}

// A closed traverse of `legs` legs round a centre, started at a known point
// oriented by a direction to a second known point.
inline TraverseShape closedTraverse(TraverseMaker& maker, int legs, bool bothEnds) {
  std::uniform_real_distribution<double> radius(250, 450), jitter(-0.25, 0.25);
  TraverseShape shape{"B", "A", "A", "", {}};
  const double rad = std::numbers::pi / 180, step = 360.0 / legs;
  const PlanePoint centre{3520000, 39490000};
  for (int i = 0; i < legs; ++i) {
    const double r = radius(maker.random()), a = (i + jitter(maker.random())) * step * rad;
    const std::string name = i == 0 ? shape.start : "P" + std::to_string(i);
    const PlanePoint p{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    if (i == 0)
      maker.known(name, p.x, p.y);
    else
      maker.place(name, p.x, p.y);
    shape.points.push_back(name);
  }
  maker.known(shape.backsight, centre.x + 2000, centre.y - 500);
  shape.points.push_back(shape.start);
  const auto& p = shape.points;
  for (int i = 0; i < legs; ++i) {
    const std::string& prev = i == 0 ? p[legs - 1] : p[i - 1];
    std::vector<std::string> directions{prev, p[i + 1]};
    if (i == 0) directions.insert(directions.begin(), shape.backsight);
    std::vector<std::string> distances{p[i + 1]};
    if (bothEnds) distances.push_back(prev);
    maker.observe(p[i], directions, distances);
  }
  return shape;
}

}  // namespace kestavo::net::testing
