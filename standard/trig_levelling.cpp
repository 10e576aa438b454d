#include "standard/trig_levelling.h"

#include <array>
#include <cmath>

namespace kestavo {
namespace {

// Table 4.3.2's two-way difference and closure coefficients (mm per √km)
// and table 4.3.3's zenith-angle rows for a 2″ instrument.
constexpr std::array<TrigLimits, 2> kTrigGrades{{
    {TrigGrade::Fourth, "四等", "fourth", 40, 20, 3, 7, 7},
    {TrigGrade::Fifth, "五等", "fifth", 60, 30, 2, 10, 10},
}};

}  // namespace

double TrigLimits::twoWayLimit(double kilometres) const { return twoWayPerKm * std::sqrt(kilometres); }
double TrigLimits::closureLimit(double kilometres) const { return closurePerKm * std::sqrt(kilometres); }

std::span<const TrigLimits> trigGradeTable() { return kTrigGrades; }

const TrigLimits& trigLimits(TrigGrade grade) { return kTrigGrades[static_cast<int>(grade)]; }

std::optional<TrigGrade> trigGradeNamed(std::string_view name) {
  for (const TrigLimits& g : kTrigGrades)
    if (name == g.name || name == g.key) return g.grade;
  return std::nullopt;
}

}  // namespace kestavo
