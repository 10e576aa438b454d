#include "standard/traverse_limits.h"

#include <array>
#include <cmath>

namespace kestavo {
namespace {

// Route length (km), mean side (km), angle error (″), the coefficient of
// √n in the angular closure (″) and the relative linear closure's
// denominator of each grade of traverse.
constexpr std::array<TraverseLimits, 5> kTraverseGrades{{
    {TraverseGrade::Third, "三等", 14, 3, 1.8, 3.6, 55000},
    {TraverseGrade::Fourth, "四等", 9, 1.5, 2.5, 5, 35000},
    {TraverseGrade::FirstClass, "一级", 4, 0.5, 5, 10, 15000},
    {TraverseGrade::SecondClass, "二级", 2.4, 0.25, 8, 16, 10000},
    {TraverseGrade::ThirdClass, "三级", 1.2, 0.1, 12, 24, 5000},
}};

}  // namespace

double TraverseLimits::angularLimit(int n) const { return closureCoefficient * std::sqrt(static_cast<double>(n)); }

std::span<const TraverseLimits> traverseGradeTable() { return kTraverseGrades; }

const TraverseLimits& traverseLimits(TraverseGrade grade) { return kTraverseGrades[static_cast<int>(grade)]; }

std::optional<TraverseGrade> traverseGradeNamed(std::string_view name) {
  for (const auto& g : kTraverseGrades)
    if (name == g.name) return g.grade;
  return std::nullopt;
}

}  // namespace kestavo
