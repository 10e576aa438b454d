#pragma once
// The coordinate tasks' CSV for a spreadsheet or the next command: UTF-8
// with a byte-order mark, CRLF line ends. A point list is name,X,Y or
// name,B,L (X and Y to 0.1 mm, B and L packed to 0.00001″), which the
// tasks read back; the four parameters are key,value,unit rows, every
// number the shortest text that reads back to the computed value.
#include <array>
#include <string>
#include <vector>

#include "coord/four_parameters.h"
#include "coord/grid_tasks.h"
#include "coord/seven_parameters.h"

namespace kestavo::coord {

inline constexpr int kMetreDecimals = 4;          // X, Y to 0.1 mm
inline constexpr int kAngleSecondDecimals = 5;    // B, L to 0.00001″

struct NamedPoint {
  std::string name;
  double X = 0, Y = 0;  // m
};

std::string gridCsv(const std::vector<GridRow>& rows);        // name,X,Y
std::string geographicCsv(const std::vector<GridRow>& rows);  // name,B,L
std::string pointsCsv(const std::vector<NamedPoint>& points); // name,X,Y
std::string fourParameterCsv(const FourParameterFit& fit);    // key,value,unit
std::string sevenParameterCsv(const SevenParameterFit& fit);  // key,value,unit

struct NamedCartesian {
  std::string name;
  std::array<double, 3> p{};  // m
};
std::string cartesianCsv(const std::vector<NamedCartesian>& points);  // name,X,Y,Z

}  // namespace kestavo::coord
