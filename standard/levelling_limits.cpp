#include "standard/levelling_limits.h"

#include <array>
#include <cmath>

namespace kestavo {
namespace {

// Closure limits of table 4.2.1: flat ground ± c·√L mm (L the route's length
// in km), hilly ground ± c·√n mm (n its stations; given for 三等 and 四等 only).
constexpr std::array<LevelGradeLimits, 4> kLevelGrades{{
    {LevelGrade::Second, "二等", "second", 4, 0},
    {LevelGrade::Third, "三等", "third", 12, 4},
    {LevelGrade::Fourth, "四等", "fourth", 20, 6},
    {LevelGrade::Fifth, "五等", "fifth", 30, 0},
}};

}  // namespace

std::span<const LevelGradeLimits> levelGradeTable() { return kLevelGrades; }

const LevelGradeLimits& levelGradeLimits(LevelGrade grade) { return kLevelGrades[static_cast<int>(grade)]; }

std::optional<LevelGrade> levelGradeNamed(std::string_view name) {
  for (const auto& g : kLevelGrades)
    if (name == g.name || name == g.key) return g.grade;
  return std::nullopt;
}

std::optional<double> closureLimit(LevelGrade grade, RouteSize by, double size) {
  const LevelGradeLimits& g = levelGradeLimits(grade);
  const double perRoot = by == RouteSize::Kilometres ? g.perKm : g.perStation;
  if (perRoot == 0) return std::nullopt;
  return perRoot * std::sqrt(size);
}

}  // namespace kestavo
