#include "standard/distance_limits.h"

#include <string>

namespace kestavo {
namespace {

struct Row {
  TraverseGrade grade;
  DistanceClass instrument;
  DistanceLimits limits;
};
// The rounds one way, the readings' spread and the rounds' spread (mm).
constexpr Row kRows[] = {
    {TraverseGrade::Third, DistanceClass::Five, {3, 5, 7}},
    {TraverseGrade::Third, DistanceClass::Ten, {4, 10, 15}},
    {TraverseGrade::Fourth, DistanceClass::Five, {2, 5, 7}},
    {TraverseGrade::Fourth, DistanceClass::Ten, {3, 10, 15}},
    {TraverseGrade::FirstClass, DistanceClass::Ten, {2, 10, 15}},
    {TraverseGrade::SecondClass, DistanceClass::Ten, {1, 10, 15}},
    {TraverseGrade::ThirdClass, DistanceClass::Ten, {1, 10, 15}},
};

}  // namespace

std::optional<DistanceLimits> distanceLimits(TraverseGrade grade, DistanceClass c) {
  for (const Row& row : kRows)
    if (row.grade == grade && row.instrument == c) return row.limits;
  // A better meter than the grade's rows list: the grade's 10 mm row.
  if (c == DistanceClass::Five) return distanceLimits(grade, DistanceClass::Ten);
  return std::nullopt;
}

std::optional<DistanceClass> distanceClassNamed(std::string_view text) {
  std::string digits;
  for (char ch : text)
    if (ch >= '0' && ch <= '9') digits += ch;
  if (digits == "5") return DistanceClass::Five;
  if (digits == "10") return DistanceClass::Ten;
  return std::nullopt;
}

}  // namespace kestavo
