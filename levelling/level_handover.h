#pragma once
// What a level network hands on besides its report: the schematic drawing
// as DXF, the workbook, and the coordinate file of the points that also have plane
// coordinates, their adjusted heights in its H column.
#include <string>
#include <string_view>

#include "levelling/level_report.h"

namespace kestavo::level {

struct HandoverFile {
  std::string bytes;
  std::string problem;  // why there is none
};

// The schematic drawing as DXF (level_dxf.h); refused, saying why, over
// the points the schematic draws.
HandoverFile levelDrawing(const LevelReport& report);

// The workbook (高程成果表, 高差观测与改正, 路线闭合差, 精度评定), each sheet
// on A4 fitted to one page wide, its header row repeated on every page, a
// footer 第 N 页 共 M 页; numbers as numeric cells of the computed doubles,
// names as text cells, 超限 in red. Through libxlsxwriter (level_xlsx.cpp):
// the desktop and the command line only.
HandoverFile levelWorkbook(const LevelReport& report);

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
