#pragma once
// What a level network hands on besides its report: the schematic drawing
// as DXF, and the coordinate file of the points that also have plane
// coordinates, their adjusted heights in its H column.
#include <string>
#include <string_view>

#include "levelling/level_report.h"

namespace kestavo::level {

enum class HandoverFormat { Xlsx, Dxf };

struct HandoverFile {
  std::string bytes;
  std::string problem;  // why there is none
};

// Why this build cannot write `format`, or empty when it can.
std::string unavailableFormat(HandoverFormat format);

HandoverFile levelHandover(const LevelReport& report, HandoverFormat format);

// The coordinate file (name,code,E,N,H, one point a line, CRLF, UTF-8) of
// the points a plane coordinate file lists, in its order, with the
// adjusted height of each point the level network has, to the millimetre,
// and H empty for the others. A levelling file has no plane coordinates:
// a point without them cannot stand in the file, and is named in
// `withoutPlane` instead.
struct HeightedCoordinates {
  std::string bytes;
  std::string problem;       // why there is no file: the coordinate file cannot be read
  std::string withoutPlane;  // the level network's points the coordinate file does not list: "BM3、P7"
};
HeightedCoordinates heightedCoordinates(const LevelReport& report, std::string_view coordinateFile);

}  // namespace kestavo::level
