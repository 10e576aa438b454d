#pragma once
// The plane system a network file's #grid= detail names, for the report to
// state and for distances to be reduced onto: the ellipsoid, the central
// meridian and the projection surface, written among any other words as
//   #grid=CGCS2000 L0=117 H=500
//   #grid=1980 西安坐标系，L0=114.5，H=1200，prefix=38
// (an ellipsoid's key or name, L0= in degrees or 114°30′, H= in metres,
// prefix= the zone number in front of Y). A #grid= without L0= is free
// text, as it always was: it names no system.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coord/grid_system.h"

namespace kestavo::coord {

struct GridDetailRead {
  std::optional<GridSystem> system;  // when the detail names one
  std::string problem;               // why an L0=, H= or prefix= cannot be read; empty otherwise
};

GridDetailRead gridFromDetail(std::string_view detail);

// What a report states of the detail's system, a line each: the
// ellipsoid, the projection, the projection surface; the problem when an
// L0=, H= or prefix= cannot be read; nothing when the detail names no
// system.
std::vector<std::string> gridDetailStatement(std::string_view detail);

}  // namespace kestavo::coord
