#pragma once
// The horizontal direction method's limits on a station's rounds, by the
// grade of the network and the instrument's class: GB 50026-2020's table
// 3.3.8 (half-round closure, 2C spread, spread of a direction across
// rounds) and the rounds each grade asks for (table 3.4.1). One table, in
// one place.
#include <optional>

#include "standard/grade.h"

namespace kestavo {

// The instrument's class: its nominal standard error of a direction, seconds.
enum class InstrumentClass { One = 1, Two = 2, Six = 6 };

// The standard the limits come from, for the report.
inline constexpr const char* kDirectionMethodSource =
    "GB 50026-2020《工程测量标准》表 3.3.8 水平角方向观测法的技术要求；测回数见表 3.4.1";

struct DirectionLimits {
  double closure;                // 半测回归零差, seconds
  std::optional<double> twoC;    // 一测回内 2C 互差, seconds; none for the 6″ class
  double spread;                 // 同一方向值各测回较差, seconds
};

// The row of the table a book is held to. The table lists a 1″ instrument
// for 四等 and above only; a better instrument than a grade's rows list is
// held to the row of the next class the table has (the 2″ row), so that no
// book is left unjudged. A 6″ instrument at 四等 and above has no row: the
// grade does not use it.
struct DirectionRow {
  InstrumentClass heldTo;       // the class whose row applies
  DirectionLimits limits;
};
// A figure without a grade is held to 一级及以下's rows, the table's widest.
std::optional<DirectionRow> directionRow(Grade grade, InstrumentClass c);
std::optional<DirectionLimits> directionLimits(Grade grade, InstrumentClass c);
// The rounds the grade asks for with this class (held to the same row);
// nothing without a grade or where the grade does not use the class.
std::optional<int> roundsRequired(Grade grade, InstrumentClass c);

}  // namespace kestavo
