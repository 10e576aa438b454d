#pragma once
// A traverse's station record as the total station gives it: one row per
// pointing, with the header station,i,round,target,v,HL,HR,VL,VR,S.
//   station, target  the points' names
//   i, v             the instrument height at the station and the target
//                    (prism) height, metres; repeated, they must agree
//   round            the round (测回), from 1
//   HL, HR           the horizontal circle, face left and face right
//   VL, VR           the zenith (vertical circle) readings, both faces
//   S                one slope distance reading, metres
// Readings are packed DDD.MMSS (further digits decimals of a second) or a
// field book's form; any of them may be empty on a row (a round of
// directions alone, a distance read apart), and a target may be read
// several times in a round for its distance. The record's details are
// `#key=value` lines (see RecordDetails). Read by the job file's rules:
// UTF-8 with a byte-order mark or GB18030, CRLF or LF, the columns in any
// order, the formula guard; a bad value refuses the file with its line
// and column.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standard/distance_limits.h"
#include "standard/direction_method.h"
#include "standard/traverse_limits.h"
#include "standard/trig_levelling.h"

namespace kestavo::record {

// The earth's radius and the coefficient of refraction of the height
// formula, unless the record's details give others.
inline constexpr double kEarthRadiusKm = 6371;
inline constexpr double kRefraction = 0.14;

// What the record's `#key=value` lines set.
struct RecordDetails {
  TraverseGrade grade = TraverseGrade::Fourth;     // #grade= 三等 … 三级: directions and distances
  TrigGrade heightGrade = TrigGrade::Fourth;       // #height_grade= 四等 or 五等: zenith angles, two-way lines
  InstrumentClass angleClass = InstrumentClass::Two;  // #angle_class= 1, 2 or 6 (″)
  DistanceClass distanceClass = DistanceClass::Five;  // #distance_class= 5 or 10 (mm)
  double k = kRefraction;                          // #k=
  double radiusKm = kEarthRadiusKm;                // #R=, km
  std::optional<double> projectionHeight;          // #projection_height=, m: H₀ of the projection surface
  // #central_meridian_y=: the Y (m) the central meridian has in the
  // coordinates (500000, or with the zone's number before it).
  std::optional<double> centralMeridianY;
  std::map<std::string, double> heights;           // #height.NAME=, m: known heights
  std::string project;                             // #project=
};

struct Pointing {
  std::size_t line = 0;
  int round = 0;
  std::string target;
  std::optional<double> v;
  std::string hl, hr, vl, vr;  // as typed
  std::optional<double> slope;  // S, m
};

struct StationSetup {
  std::string station;
  std::optional<double> i;
  std::size_t line = 0;             // the first row
  std::vector<Pointing> pointings;  // in the file's order
};

struct StationRecord {
  RecordDetails details;
  std::vector<StationSetup> stations;  // in the order of their first row
};

inline constexpr std::size_t kMaxRecordBytes = 10 * 1024 * 1024;

struct RecordRead {
  std::optional<StationRecord> record;
  std::string problem;  // "第 7 行第 9 列（VR）“91.2x”…，没有打开。"
};
RecordRead readStationRecord(std::string_view bytes);

}  // namespace kestavo::record
