#pragma once
// The units a surveyor's quantities are converted between, each named once.
#include <cmath>
#include <numbers>

namespace kestavo::units {

// Millimetres in a metre: corrections, closures and errors are shown in mm.
inline constexpr double kMillimetresPerMetre = 1000;
// Arc seconds in a degree: angles' corrections and closures are in seconds.
inline constexpr double kSecondsPerDegree = 3600;

// An angle in degrees, in radians.
inline double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A direction in degrees brought into [0°, 360°).
inline double wrap360(double degrees) {
  double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

}  // namespace kestavo::units
