#pragma once
// The classic traverse table (导线计算表) of one route: each point with its
// observed and corrected left angle, the azimuth and side of the leg that
// leaves it, ΔX and ΔY with their corrections (fx and fy distributed in
// proportion to the sides), the corrected increments and the coordinates;
// beside them, where the rigorous adjustment is given, how far each new
// point's coordinates are from its adjusted ones.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "network/model/plane_adjustment.h"
#include "network/placing/approximate.h"
#include "network/traverse/traverse_closure.h"
#include "network/traverse/traverse_routes.h"

namespace kestavo::net {

struct TraverseTableRow {
  std::string point;
  std::optional<double> observed;    // left angle, degrees
  std::optional<double> correction;  // seconds
  std::optional<double> corrected;   // degrees
  std::optional<double> azimuth;     // of the leg leaving the point (on the last row: the closing one), degrees
  std::optional<double> side;        // metres
  std::optional<double> dx, dy;      // ΔX, ΔY, metres
  std::optional<double> vx, vy;      // their corrections, mm
  std::optional<double> correctedDx, correctedDy;  // metres
  std::optional<double> x, y;        // metres
  std::optional<double> fromRigorousX, fromRigorousY;  // these coordinates minus the adjusted ones, mm
};

struct TraverseTable {
  std::vector<TraverseTableRow> rows;
  // Σ of the closure's angles (observed, corrections, corrected), of the
  // sides and of the increments, as the table's last line.
  double observed = 0, correction = 0, corrected = 0;  // degrees, seconds, degrees
  double sides = 0, dx = 0, dy = 0, vx = 0, vy = 0, correctedDx = 0, correctedDy = 0;  // m, m, m, mm, mm, m, m
};

// The adjusted coordinates of every point, as the table compares with.
std::map<std::string, PlanePoint> adjustedCoordinates(const NetworkAdjustment& adjustment);

TraverseTable traverseTable(const PlaneNetwork& network, const TraverseRoute& route, const RouteClosure& closure,
                            const std::map<std::string, PlanePoint>* rigorous = nullptr);

}  // namespace kestavo::net
