#pragma once
// The grades of a traverse and their limits: the main technical
// requirements of traverse surveys in the national engineering survey
// standard GB 50026-2020 (table 3.3.1). A traverse has grades of its own
// (三等 to 三级), apart from the triangle network's in standard/grade.h.
#include <optional>
#include <span>
#include <string_view>

namespace kestavo {

enum class TraverseGrade { Third, Fourth, FirstClass, SecondClass, ThirdClass };

struct TraverseLimits {
  TraverseGrade grade;
  const char* name;           // as the report and --grade write it: "四等"
  double routeLength;         // longest route, km
  double meanSide;            // the mean side the grade is designed for, km (shown, not judged)
  double angleError;          // mean square error of an angle, seconds (shown)
  double closureCoefficient;  // the angular closure may reach closureCoefficient·√n seconds, n the angles
  double relativeClosure;     // denominator: the relative linear closure at most 1/relativeClosure

  // The angular closure's limit for n angles, seconds.
  double angularLimit(int n) const;
};

// Every grade, 三等 first.
std::span<const TraverseLimits> traverseGradeTable();
const TraverseLimits& traverseLimits(TraverseGrade grade);
// A grade by its name: 三等, 四等, 一级, 二级, 三级.
std::optional<TraverseGrade> traverseGradeNamed(std::string_view name);

// The standard the limits come from, for the report.
inline constexpr const char* kTraverseLimitSource =
    "GB 50026-2020《工程测量标准》表 3.3.1 导线测量的主要技术要求";

}  // namespace kestavo
