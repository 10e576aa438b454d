#pragma once
// EDM distances of a traverse (测距) in the national engineering survey
// standard GB 50026-2020, section 3.3: the spread of the readings within
// one round (一测回读数较差) and of the rounds' means (单程各测回较差), by
// the distance meter's class (5 mm or 10 mm: its nominal error at 1 km).
// The rounds each grade asks for are shown, not judged.
#include <optional>
#include <string_view>

#include "standard/traverse_limits.h"

namespace kestavo {

enum class DistanceClass { Five = 5, Ten = 10 };

struct DistanceLimits {
  int rounds;            // 每边测回数, one way
  double readingSpread;  // 一测回读数较差, mm
  double roundSpread;    // 单程各测回较差, mm
};

// The row for the grade and the class; nothing where the table has none
// (a 5 mm class is listed for 三等 and 四等 only: below them a 5 mm meter
// is held to the 10 mm row, the table's widest).
std::optional<DistanceLimits> distanceLimits(TraverseGrade grade, DistanceClass c);
// "5" or "10" (also "5mm", "10 mm级").
std::optional<DistanceClass> distanceClassNamed(std::string_view text);

inline constexpr const char* kDistanceLimitSource =
    "GB 50026-2020《工程测量标准》3.3 节 测距的主要技术要求";

}  // namespace kestavo
