#pragma once
// What the search for approximate coordinates knows so far: every point by
// index (the known points first), which are placed and where, the sets
// and observations that touch each point, and each set's orientation once
// its placed targets (or an azimuth beside a direction) give one.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "network/model/plane_network.h"
#include "network/placing/approximate.h"

namespace kestavo::net {

// An observation with the set it belongs to.
struct ObservationAt {
  int set = 0;
  const Observation* observation = nullptr;
};

class PlacingState {
 public:
  explicit PlacingState(const PlaneNetwork& network);

  const PlaneNetwork& network() const { return network_; }
  int pointCount() const { return static_cast<int>(names_.size()); }
  int index(const std::string& name) const { return indices_.at(name); }
  const std::string& name(int point) const { return names_[point]; }
  bool isPlaced(int point) const { return placed_[point]; }
  PlanePoint at(int point) const { return at_[point]; }
  int station(int set) const { return stations_[set]; }
  int target(const Observation& o) const { return index(o.target); }

  // The observations made elsewhere towards the point, and the sets made at it.
  const std::vector<ObservationAt>& sightingsOf(int point) const { return sightings_[point]; }
  const std::vector<int>& setsAt(int point) const { return setsAt_[point]; }

  // The azimuth of the set's zero direction, radians, once it is known:
  // the median over its directions to placed points (and its azimuths
  // observed beside a direction to the same point).
  const std::optional<double>& orientation(int set) const { return orientation_[set]; }

  // Places the points, orients the sets they touch, and gives the unplaced
  // points that may now be placed in new ways.
  std::vector<int> place(const std::vector<int>& points, const std::vector<PlanePoint>& where);

  // Takes the set's zero direction to lie at `azimuth` (radians), for a
  // layout in a frame of its own; gives the set's unplaced targets.
  std::vector<int> assumeOrientation(int set, double azimuth);

 private:
  void orient(int set);

  const PlaneNetwork& network_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> indices_;
  std::vector<bool> placed_;
  std::vector<PlanePoint> at_;
  std::vector<int> stations_;
  std::vector<std::vector<ObservationAt>> sightings_;
  std::vector<std::vector<int>> setsAt_;
  std::vector<std::optional<double>> orientation_;
};

// The median of `angles` (radians) as a direction: each taken as its turn
// from the first, nearest zero.
double medianDirection(const std::vector<double>& angles);

}  // namespace kestavo::net
