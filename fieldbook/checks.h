#pragma once
// The direction method's limits on a station's rounds, by the grade of the
// network and the instrument's class, and the checks of a reduced station
// against them. One table, in one place.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fieldbook/reduction.h"
#include "standard/grade.h"

namespace kestavo {

// The instrument's class: its nominal standard error of a direction, seconds.
enum class InstrumentClass { One = 1, Two = 2, Six = 6 };
// "1", "2" or "6" (also "1″", "J2", "DJ6" and the like); nothing when the
// text names no class. The job keeps the class as "1", "2" or "6".
std::optional<InstrumentClass> instrumentClassNamed(std::string_view text);
// The class a figure is judged by: the one chosen, else 2″, the usual
// total station's.
inline constexpr InstrumentClass kDefaultInstrumentClass = InstrumentClass::Two;
const char* instrumentClassKey(InstrumentClass c);   // "2"
std::string instrumentClassName(InstrumentClass c);  // "2″级"

// The standard the limits come from, for the report.
inline constexpr const char* kDirectionMethodSource =
    "GB 50026-2020《工程测量标准》表 3.3.8 水平角方向观测法的技术要求；测回数见表 3.4.1";

struct DirectionLimits {
  double closure;                // 半测回归零差, seconds
  std::optional<double> twoC;    // 一测回内 2C 互差, seconds; none for the 6″ class
  double spread;                 // 同一方向值各测回较差, seconds
};

// The limits for a grade band and class; nothing where the table has none
// (a 6″ instrument for 四等 and above). A figure without a grade is held
// to 一级及以下's limits, the table's widest.
std::optional<DirectionLimits> directionLimits(Grade grade, InstrumentClass c);
// The rounds the grade asks for with this class; nothing without a grade
// or where the grade does not use the class.
std::optional<int> roundsRequired(Grade grade, InstrumentClass c);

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

struct StationChecks {
  Role station;
  std::vector<RoundChecks> rounds;  // one per round
  // Per target (by Role): 各测回较差, where two or more rounds reduced.
  std::array<std::optional<Check>, 4> spread;
  int observed = 0;                 // rounds that reduced
  std::optional<int> required;
  std::optional<DirectionLimits> limits;
  // The largest of each, over the station's rounds, as the CSV report gives them.
  std::optional<Check> largestTwoC, largestClosure, largestSpread;
  bool enoughRounds() const { return !required || observed >= *required; }
  bool over() const;
  // What to observe again, one line per round or direction beyond a limit:
  // "第 2 测回：2C互差 14.0″ 超限（限差 13″），重测本测回".
  std::vector<std::string> advice;
};

StationChecks checkStation(const ReducedStation& station, Grade grade, InstrumentClass c);

// "14.0″": seconds to 0.1″, as the field book shows them.
std::string secondsText(double seconds);

}  // namespace kestavo
