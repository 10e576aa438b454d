#pragma once
// The pieces generated networks are built from (see generated_networks.h):
// the true points, the noise asked for, seeded normal deviates that are
// the same on every platform, and a builder that numbers observations and
// lines as the plane-network file would hold them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "network/model/plane_network.h"

namespace kestavo::net::testing {

struct TruePoint {
  std::string name;
  double x, y;  // metres, X north, Y east
  bool known;
};

// The observations' standard errors. Where they are zero the network is
// noise-free and its a priori errors are 1″ for a direction and
// 1 mm + 1 ppm for a distance (the file needs positive ones).
struct Noise {
  double direction = 0;  // σ, arcseconds
  double distanceA = 0, distanceB = 0;  // mm, ppm
  unsigned seed = 1;
};

struct GeneratedNetwork {
  PlaneNetwork network;
  std::vector<TruePoint> truth;
};

namespace generated {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
// Coordinates and distances carry 0.1 mm and 0.01 mm, directions 0.0001″:
// what the file holds reads back to the same numbers.
constexpr double kCoordinateUnits = 1e4;  // per metre
constexpr double kDistanceUnits = 1e5;    // per metre
constexpr double kAngleUnits = 3600e4;    // per degree

inline double roundTo(double value, double units) { return std::round(value * units) / units; }

// The shortest text that reads back to `value` (by printf, which the
// browser build's library has where it lacks std::to_chars for doubles).
inline std::string shortest(double value) {
  char text[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

// Decimal degrees in [0, 360) as packed DDD.MMSSssss (four decimals of a
// second), and the degrees that text stands for.
inline std::string packedText(double degrees, double* exact = nullptr) {
  long long units = std::llround(degrees * kAngleUnits);
  const long long turn = 360LL * 3600 * 10000;
  units = ((units % turn) + turn) % turn;
  const long long d = units / 36000000, m = units / 600000 % 60, s = units % 600000;
  if (exact != nullptr) *exact = static_cast<double>(units) / kAngleUnits;
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%02lld%06lld", d, m, s);
  return text;
}

inline std::string distanceText(double metres) {
  char text[40];
  std::snprintf(text, sizeof text, "%.5f", metres);
  return text;
}

// Standard normal deviates from mt19937 by Box and Muller.
class Gauss {
 public:
  explicit Gauss(unsigned seed) : random_(seed) {}
  double uniform() { return (static_cast<double>(random_()) + 0.5) / 4294967296.0; }
  double operator()() {
    if (spare_) {
      spare_ = false;
      return second_;
    }
    const double radius = std::sqrt(-2 * std::log(uniform())), angle = 2 * kPi * uniform();
    second_ = radius * std::sin(angle);
    spare_ = true;
    return radius * std::cos(angle);
  }

 private:
  std::mt19937 random_;
  bool spare_ = false;
  double second_ = 0;
};

// Builds a network set by set, numbering observations and lines as the file
// written by networkFileText numbers them.
class Builder {
 public:
  explicit Builder(const Noise& noise) : noise_(noise), gauss_(noise.seed) {
    APriori& a = g_.network.apriori;
    a.direction = noise.direction > 0 ? noise.direction : 1;
    const bool distanceNoise = noise.distanceA > 0 || noise.distanceB > 0;
    a.distanceA = distanceNoise ? noise.distanceA : 1;
    a.distanceB = distanceNoise ? noise.distanceB : 1;
  }
  double uniform(double low, double high) { return low + (high - low) * gauss_.uniform(); }

  void point(const std::string& name, double x, double y, bool known) {
    x = roundTo(x, kCoordinateUnits);
    y = roundTo(y, kCoordinateUnits);
    g_.truth.push_back({name, x, y, known});
    where_[name] = {x, y};
    if (known) g_.network.known.push_back({name, x, y, 0});
  }
  void station(const std::string& name) {
    ObservationSet set;
    set.station = name;
    g_.network.sets.push_back(set);
    orientation_ = uniform(0, 360);
  }
  void direction(const std::string& target) {
    const double seconds = noise_.direction * gauss_();
    add(ObservationKind::Direction, target, azimuth(target) - orientation_ + seconds / 3600);
  }
  void distance(const std::string& target) {
    const double metres = length(target);
    const double sigma = (noise_.distanceA + noise_.distanceB * metres / 1000) / 1000;
    add(ObservationKind::Distance, target, metres + sigma * gauss_());
  }
  GeneratedNetwork finish() {
    int line = 2 + static_cast<int>(g_.network.known.size());  // after line 1, one a known point
    for (std::size_t i = 0; i < g_.network.known.size(); ++i) g_.network.known[i].line = 2 + static_cast<int>(i);
    int number = 0;
    for (ObservationSet& set : g_.network.sets) {
      set.line = line++;
      for (Observation& o : set.observations) {
        o.line = line++;
        o.number = ++number;
      }
    }
    return g_;
  }
  double azimuth(const std::string& target) const {
    const auto [x0, y0] = where_.at(g_.network.sets.back().station);
    const auto [x1, y1] = where_.at(target);
    const double a = std::atan2(y1 - y0, x1 - x0) / kDegree;
    return a < 0 ? a + 360 : a;
  }
  double length(const std::string& target) const {
    const auto [x0, y0] = where_.at(g_.network.sets.back().station);
    const auto [x1, y1] = where_.at(target);
    return std::hypot(x1 - x0, y1 - y0);
  }

 private:
  void add(ObservationKind kind, const std::string& target, double value) {
    Observation o;
    o.kind = kind;
    o.target = target;
    if (kind == ObservationKind::Distance) {
      o.value = roundTo(value, kDistanceUnits);
      o.text = distanceText(o.value);
    } else {
      o.text = packedText(value, &o.value);
    }
    g_.network.sets.back().observations.push_back(o);
  }

  Noise noise_;
  Gauss gauss_;
  GeneratedNetwork g_;
  std::map<std::string, std::pair<double, double>> where_;
  double orientation_ = 0;  // of the current set, degrees
};

// Where generated networks lie: a plane grid's false coordinates.
constexpr double kOriginX = 3512000, kOriginY = 39487000;

inline std::string numbered(const char* prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

// The stations of a traverse between its ends, observed along the route:
// directions back and forward, the leg's distance from its start (and from
// its end as well).
inline void traverseStation(Builder& b, const std::string& station, const std::string& back,
                            const std::string& forward, bool both) {
  b.station(station);
  b.direction(back);
  if (both) b.distance(back);
  b.direction(forward);
  b.distance(forward);
}

}  // namespace generated

}  // namespace kestavo::net::testing
