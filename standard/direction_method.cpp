#include "standard/direction_method.h"

namespace kestavo {
namespace {

// Table 3.3.8: the limits (seconds) by band and class.
struct LimitsRow {
  bool fourthOrAbove;
  InstrumentClass instrument;
  DirectionLimits limits;
};
constexpr LimitsRow kLimits[] = {
    {true, InstrumentClass::One, {6, 9, 6}},
    {true, InstrumentClass::Two, {8, 13, 9}},
    {false, InstrumentClass::Two, {12, 18, 12}},
    {false, InstrumentClass::Six, {18, std::nullopt, 24}},
};

// Table 3.4.1: the rounds a grade asks for, by class.
struct RoundsRow {
  Grade grade;
  InstrumentClass instrument;
  int rounds;
};
constexpr RoundsRow kRounds[] = {
    {Grade::Second, InstrumentClass::One, 12},     {Grade::Third, InstrumentClass::One, 6},
    {Grade::Third, InstrumentClass::Two, 9},       {Grade::Fourth, InstrumentClass::One, 4},
    {Grade::Fourth, InstrumentClass::Two, 6},      {Grade::FirstClass, InstrumentClass::Two, 2},
    {Grade::FirstClass, InstrumentClass::Six, 4},  {Grade::SecondClass, InstrumentClass::Two, 1},
    {Grade::SecondClass, InstrumentClass::Six, 2},
};

bool fourthOrAbove(Grade g) { return g == Grade::Second || g == Grade::Third || g == Grade::Fourth; }

const LimitsRow* limitsRow(Grade grade, InstrumentClass c) {
  for (const LimitsRow& row : kLimits)
    if (row.fourthOrAbove == fourthOrAbove(grade) && row.instrument == c) return &row;
  return nullptr;
}

}  // namespace

std::optional<DirectionRow> directionRow(Grade grade, InstrumentClass c) {
  const LimitsRow* row = limitsRow(grade, c);
  // A 1″ instrument where the band lists none: the 2″ row.
  if (!row && c == InstrumentClass::One) row = limitsRow(grade, InstrumentClass::Two);
  if (!row) return std::nullopt;
  return DirectionRow{row->instrument, row->limits};
}

std::optional<DirectionLimits> directionLimits(Grade grade, InstrumentClass c) {
  const auto row = directionRow(grade, c);
  return row ? std::optional(row->limits) : std::nullopt;
}

std::optional<int> roundsRequired(Grade grade, InstrumentClass c) {
  const auto row = directionRow(grade, c);
  if (!row) return std::nullopt;
  for (const RoundsRow& r : kRounds)
    if (r.grade == grade && r.instrument == row->heldTo) return r.rounds;
  return std::nullopt;
}

}  // namespace kestavo
