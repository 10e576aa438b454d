#pragma once
// The direction method's field book reduced: at each station the
// directions to the other points (the figure's three, or a traverse
// station's any number), read face left (盘左, L) and face
// right (盘右, R) in rounds (测回), turned into 2C, mean directions,
// half-round closures (半测回归零差), directions reduced to the first target
// (归零方向值), their spread across rounds (各测回同一方向值较差) and their
// means, and from those the eight angles of the figure.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fieldbook/readings.h"

namespace kestavo {

// One row of a round: what its two readings give, as soon as both are
// typed (the reduced direction once the first target's are too).
struct ReducedDirection {
  Role target;
  bool read = false;         // both readings typed and readable
  double twoC = 0;           // 2C = L − (R ± 180°), seconds
  double mean = 0;           // (L + (R ± 180°)) / 2, degrees in [0, 360)
  bool hasReduced = false;
  double reduced = 0;        // mean less the first target's, degrees in [0, 360)
  std::string problem;       // a reading that cannot be read
};

struct ReducedRound {
  std::vector<ReducedDirection> directions;  // one per row of the round, the closing one too
  bool complete = false;  // every target read (the closing row read or left empty)
  bool closed = false;
  double closureLeft = 0, closureRight = 0;  // L_end − L_start, R_end − R_start, seconds
  double twoCSpread = 0;                     // largest 2C − smallest, seconds
  std::string problem;  // a reading that cannot be read, or the targets wrong
  std::string missing;  // the first reading still to be typed
};

struct ReducedStation {
  Role station;
  std::vector<ReducedRound> rounds;
  // Per point (indexed by Role, one per label), over the rounds that reduced.
  std::vector<std::optional<double>> meanDirection;  // degrees from the first target
  std::vector<double> spread;                        // 各测回较差, seconds
  std::string problem;    // the first round's problem, with its number
  int completeRounds = 0;  // rounds that reduced
};

// Reduces a station's rounds. Every round must hold the three other points;
// the across-round values come from the complete rounds without a problem.
// Its texts name the targets by `labels`.
ReducedStation reduceStation(Role station, const std::vector<Round>& rounds,
                             const RoleLabels& labels = roleNames());

// The same for a station with any number of targets: point k is Role(k),
// named labels[k]; every round reads each of them once, in any order,
// and may close on its first. The station itself is none of them.
ReducedStation reduceTargets(const std::vector<Round>& rounds, std::span<const std::string> labels);

// The eight angles b(1)..b(8) (index 1..8), degrees, from the stations'
// mean directions, each the angle under 180° between its two targets;
// nullopt where a station lacks them.
std::array<std::optional<double>, 9> figureAngles(const std::array<ReducedStation, 4>& stations);

// A circle reading as typed (packed DDD.MMSS or a field book's form) in
// degrees, or nothing with the reason it cannot be read.
std::optional<double> readingDegrees(const std::string& typed, std::string& problem);

// A difference of directions as the turn nearest zero, degrees in (−180, 180].
double aroundZero(double degrees);

// An angle for the figure's cell: packed DDD.MMSSs rounded to 0.1″ of arc,
// always five decimals (52°00′02.14″ → "52.00021", 29°59′59.97″ → "30.00000").
std::string packedAngleText(double degrees);

}  // namespace kestavo
