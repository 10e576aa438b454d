#pragma once
// The projection tasks over a point list: latitude and longitude to the
// plane (forward), back (inverse), and from one zone's plane to another's
// (rezone: inverse, then forward). Every point is checked before any is
// computed; one that cannot be refuses the list, its line and column named.
#include <string>
#include <vector>

#include "coord/grid_system.h"
#include "coord/point_list.h"

namespace kestavo::coord {

// name,B,L and name,X,Y: the columns the tasks read.
inline constexpr ListColumn kGeographicColumns[] = {{"B", ValueKind::Angle}, {"L", ValueKind::Angle}};
inline constexpr ListColumn kGridColumns[] = {{"X", ValueKind::Metres}, {"Y", ValueKind::Metres}};

struct GridRow {
  std::string name;
  double latitude = 0, longitude = 0;  // degrees
  double x = 0, y = 0;                 // as written: Y with false easting and any zone prefix, m
  double convergence = 0;              // degrees
  double scale = 1;                    // point scale, k0 included
  double fromX = 0, fromY = 0;         // rezone: the point as given in the first zone, m
};

struct GridTask {
  std::vector<GridRow> rows;
  std::string problem;  // empty when every point was computed
};

// The length distortion at a point of a projection onto the surface of
// `system`, in mm per km of distance on that surface: (k/k0 − 1)·10⁶.
double distortionMmPerKm(const GridRow& row, const GridSystem& system);

GridTask projectForward(const std::vector<ListedPoint>& points, const GridSystem& system, const Projection& projection);
GridTask projectInverse(const std::vector<ListedPoint>& points, const GridSystem& system, const Projection& projection);
GridTask rezone(const std::vector<ListedPoint>& points, const GridSystem& from, const Projection& fromProjection,
                const GridSystem& to, const Projection& toProjection);

}  // namespace kestavo::coord
