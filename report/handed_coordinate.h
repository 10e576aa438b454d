#pragma once
// A coordinate as the hand-over files write it.

#include <cstdio>
#include <string>

namespace kestavo {

// A coordinate or height in metres, written to the millimetre: two
// handed-over points are one when these texts agree.
inline std::string handedCoordinate(double metres) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f", metres);
  return text;
}

}  // namespace kestavo
