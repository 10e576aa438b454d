#pragma once
// The grades of a triangle network and their limits, in one table: the
// main technical requirements of triangle networks in the national
// engineering survey standard GB 50026-2020 (table 3.4.1).
#include <optional>
#include <span>
#include <string_view>

namespace kestavo {

enum class Grade { None, Second, Third, Fourth, FirstClass, SecondClass };

struct GradeLimits {
  Grade grade;
  const char* name;       // as the panel and the report show it: "二等"
  const char* key;        // for the command line: "second"
  double angleError;      // largest mean square error of an angle, seconds
  double triangleClosure; // largest triangle closure, seconds
  double weakestSide;     // denominator: the weakest side's relative error at most 1/weakestSide
};

// Every grade, "不评定" (no grade, all limits zero) first.
std::span<const GradeLimits> gradeTable();
const GradeLimits& gradeLimits(Grade grade);
// A grade by its Chinese name or its command-line key.
std::optional<Grade> gradeNamed(std::string_view name);

// The standard the limits come from, for the report.
inline constexpr const char* kGradeSource =
    "GB 50026-2020《工程测量标准》表 3.4.1 三角形网测量的主要技术要求";

// The verdicts the report writes beside a judged figure.
inline constexpr const char* kWithinLimit = "合格";
inline constexpr const char* kOverLimit = "超限";
// Beside an estimate shown but not judged: too little redundancy to stand.
inline constexpr const char* kForReference = "仅供参考";

}  // namespace kestavo
