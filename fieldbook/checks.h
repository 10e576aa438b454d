#pragma once
// A reduced station checked against the direction method's limits
// (standard/direction_method.h), and what to observe again: one piece of
// advice per station, naming the round to re-observe or asking for one
// more round.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fieldbook/reduction.h"
#include "standard/direction_method.h"
#include "standard/grade.h"

namespace kestavo {

// "1", "2" or "6" (also "1″", "J2", "DJ6" and the like); nothing when the
// text names no class. The job keeps the class as "1", "2" or "6".
std::optional<InstrumentClass> instrumentClassNamed(std::string_view text);
// The class a figure is judged by: the one chosen, else 2″, the usual
// total station's.
inline constexpr InstrumentClass kDefaultInstrumentClass = InstrumentClass::Two;
const char* instrumentClassKey(InstrumentClass c);   // "2"
std::string instrumentClassName(InstrumentClass c);  // "2″级"

// A value judged against its limit, on the value as shown (to 0.1″); equal
// to the limit is within it.
struct Check {
  double value = 0;                 // seconds
  std::optional<double> limit;      // none: not judged
  bool over() const;
};

struct RoundChecks {
  bool judged = false;         // the round is complete and read
  std::optional<Check> closureLeft, closureRight;  // closed rounds only
  std::optional<Check> twoC;   // 2C互差; none for the 6″ class
  bool over() const;
};

// One value beyond its limit: a round's own check, or a direction's spread
// across the rounds.
struct OverLimit {
  int round = -1;               // 0-based; -1 for a spread across rounds
  Role target = Role::A;        // the direction, for a spread
  const char* what = "";        // "2C互差", "盘左半测回归零差", "各测回方向值较差"
  Check check;
};

struct StationChecks {
  Role station;
  std::vector<RoundChecks> rounds;  // one per round
  // Per target (by Role, as the reduced station's): 各测回较差, where two
  // or more rounds reduced.
  std::vector<std::optional<Check>> spread;
  int observed = 0;                 // rounds that reduced
  std::optional<int> required;
  std::optional<DirectionLimits> limits;
  // The class whose row of the table judged, where the instrument's own
  // has none (a 1″ instrument at 一级 is held to the 2″ row).
  std::optional<InstrumentClass> heldTo;
  // The largest computed value of each over the station's rounds, as the
  // CSV report gives them.
  std::optional<Check> largestTwoC, largestClosure, largestSpread;
  std::vector<OverLimit> overLimits;
  // What to observe again: the rounds (0-based, ascending), or, with two
  // rounds that disagree and neither over on its own, one more round.
  std::vector<int> reobserve;
  bool oneMoreRound = false;
  bool enoughRounds() const { return !required || observed >= *required; }
  bool over() const;
  // For the CSV report: "2", "1,3", "加测" or "".
  std::string reobserveKey() const;
  // The lines a reader sees: each value over its limit, then the one piece
  // of advice ("重测第 2 测回"), then what the table lacks.
  std::vector<std::string> advice;
};

// The station's checks; the texts name the targets by `labels` (the
// figure's roles, or a traverse station's targets as reduceTargets had them).
StationChecks checkStation(const ReducedStation& station, Grade grade, InstrumentClass c,
                           std::span<const std::string> labels = roleNames());

// "14.0″": seconds to 0.1″, as the field book shows them.
std::string secondsText(double seconds);
// "第 2 测回 2C互差 42.0″ 超限" or "照准 B 东山 各测回方向值较差 16.3″ 超限";
// with `separator` "：" after the round or the target.
std::string overLimitText(const OverLimit& over, std::span<const std::string> labels, const char* separator = " ");

}  // namespace kestavo
