#include "standard/grade.h"

#include <array>

namespace kestavo {
namespace {

// Angle error, triangle closure and the weakest side's relative error of
// each grade of triangle network.
constexpr std::array<GradeLimits, 6> kGrades{{
    {Grade::None, "不评定", "none", 0, 0, 0},
    {Grade::Second, "二等", "second", 1.0, 3.5, 120000},
    {Grade::Third, "三等", "third", 1.8, 7.0, 70000},
    {Grade::Fourth, "四等", "fourth", 2.5, 9.0, 40000},
    {Grade::FirstClass, "一级", "class1", 5, 15, 20000},
    {Grade::SecondClass, "二级", "class2", 10, 30, 10000},
}};

}  // namespace

std::span<const GradeLimits> gradeTable() { return kGrades; }

const GradeLimits& gradeLimits(Grade grade) { return kGrades[static_cast<int>(grade)]; }

std::optional<Grade> gradeNamed(std::string_view name) {
  for (const auto& g : kGrades)
    if (name == g.name || name == g.key) return g.grade;
  return std::nullopt;
}

}  // namespace kestavo
