#pragma once
// The whole record reduced: every station (station_reduction), the lines
// observed from both ends with their mean height difference
// h = (h_AB − h_BA)/2 and its 对向观测高差较差 against table 4.3.2, the
// points' heights carried from the known ones, and every horizontal
// distance reduced to the projection surface H₀ by GB 50026's formula
//   D_H = D·(1 + (H₀ − H_m)/R)
// (H_m the line's mean height), where the record's details ask for it.
#include <optional>
#include <string>
#include <vector>

#include "record/station_reduction.h"

namespace kestavo::record {

struct TwoWayLine {
  int number = 0;  // K, from 1, in the order the stations observed them
  std::string from, to;  // the station that observed it first, and the other end
  double forward = 0, back = 0;  // h_AB and h_BA, m
  double distance = 0;           // the mean of the two horizontal distances, m
  double dh = 0;                 // (h_AB − h_BA)/2, m
  Judged difference;             // h_AB + h_BA against twoWayPerKm·√D, mm
};

// A horizontal distance as the network will take it.
struct ReducedDistance {
  std::string station, target;
  double horizontal = 0;               // D, m
  std::optional<double> meanHeight;    // H_m, m
  std::optional<double> surface;       // D_H, m: on the projection surface
};

struct RecordReduction {
  RecordDetails details;
  std::vector<StationReduction> stations;
  std::vector<TwoWayLine> lines;
  std::vector<ReducedDistance> distances;  // station by station, target by target
  std::map<std::string, double> heights;   // known, then carried along the lines, m
  bool over() const;
  const StationReduction* station(const std::string& name) const;
};

std::optional<RecordReduction> reduceRecord(const StationRecord& record, std::string& problem);

// GB 50026's reduction of a horizontal distance D to the projection
// surface of height H₀, from the line's mean height H_m (R in m).
double toProjectionSurface(double d, double projectionHeight, double meanHeight, double radius);
// And of D_H to the Gauss plane by y_m, the line's mean distance from the
// central meridian, and Δy, its ends' difference in y (R in m):
//   D_g = D_H·(1 + y_m²/(2R²) + Δy²/(24R²)).
double toGaussPlane(double surface, double ym, double dy, double radius);

}  // namespace kestavo::record
