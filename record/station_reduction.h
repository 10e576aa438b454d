#pragma once
// A station of the record reduced as the field book reduces one, with its
// checks at once: the directions by the direction method (the field
// book's own reduction and its table 3.3.8 checks), the zenith angles
// Z = (VL − VR + 360°)/2 and index errors x = (VL + VR − 360°)/2 with
// 指标差较差 and 测回较差 (table 4.3.3), the slope distances' spread in a
// round and across rounds (section 3.3's distance table), and from them
// each target's horizontal distance D = S·sin Z and one-way height
// difference h = S·cos Z + (1 − k)·D²/(2R) + i − v.
#include <optional>
#include <string>
#include <vector>

#include "fieldbook/checks.h"
#include "fieldbook/reduction.h"
#include "record/station_record.h"

namespace kestavo::record {

// A value against its limit; equal to the limit is within it.
struct Judged {
  double value = 0;
  double limit = 0;
  bool over() const;
};

struct TargetReduction {
  std::string target;
  std::optional<double> direction;    // mean reduced direction, degrees
  std::optional<double> zenith;       // mean Z, degrees
  std::optional<double> indexError;   // mean x, seconds
  std::optional<Judged> zenithSpread;  // 测回较差 of Z, seconds (two rounds or more)
  std::optional<double> slope;        // mean of the rounds' means, m
  std::optional<Judged> readingSpread;  // 一测回读数较差, the largest over the rounds, mm
  std::optional<Judged> roundSpread;    // 单程各测回较差, mm (two rounds or more)
  std::optional<double> v;            // target height, m
  std::optional<double> horizontal;   // D = S·sin Z, m
  std::optional<double> dh;           // one-way h, m (with i and v)
};

struct StationReduction {
  std::string station;
  std::optional<double> i;
  std::vector<TargetReduction> targets;  // in the order first pointed at
  // The directions: reduced and checked by the field book's code, the
  // targets named as `directionTargets` (those read on the circle).
  std::vector<std::string> directionTargets;
  ReducedStation directions;
  StationChecks directionChecks;
  std::optional<Judged> indexSpread;  // 指标差较差 over the station, seconds
  std::vector<std::string> advice;    // every value over its limit, and the round to observe again
  bool directionOver = false, indexOver = false, distanceOver = false;
  bool over() const { return directionOver || indexOver || distanceOver; }
  const TargetReduction* target(const std::string& name) const;
};

// A station reduced, or nothing with `problem` set when its readings
// cannot be reduced (a round that misses a target, a distance without a
// zenith angle to make it horizontal).
std::optional<StationReduction> reduceSetup(const StationSetup& setup, const RecordDetails& details,
                                            std::string& problem);

// The zenith angle and the index error of one pair of readings, degrees
// and seconds.
struct ZenithPair {
  double zenith, indexError;
};
ZenithPair zenithOf(double vl, double vr);

// The one-way height difference of the record's formula, m.
double heightDifference(double slope, double zenithDegrees, double i, double v, const RecordDetails& details);

}  // namespace kestavo::record
