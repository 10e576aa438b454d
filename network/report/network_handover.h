#pragma once
// The adjusted network handed over to the next person, as the job's
// figures are:
//   the coordinate file  no header, one point a line, "name,code,E,N,H",
//                        E the east (Y) and N the north (X) coordinate to
//                        the millimetre, code and H empty: the known points
//                        in the file's order, then the new points, each once;
//   the CAD drawing      DXF R12 at true ground coordinates in metres,
//                        x east and y north, drawn for plotting at 1:1000:
//                        text 3 mm high on paper (3 m) in the style KESTAVO
//                        (gbenor.shx with the big font gbcbig.shx), points
//                        as blocks. Layers:
//     KESTAVO_KNOWN    a triangle block and the name at each known point;
//     KESTAVO_NEW      a circle block and the name at each new point;
//     KESTAVO_LINE     every observed line once;
//     KESTAVO_ELLIPSE  each new point's standard error ellipse, magnified
//                      by the report drawing's factor, a closed polyline;
//     KESTAVO_TEXT     the network's name and the ellipses' factor;
//   the workbook         (network_handover_xlsx.cpp) 成果表, 观测与改正, 精度评定,
//                        and the traverses' 导线闭合差 and 导线计算表.
#include <string>

#include "network/report/network_sheet.h"

namespace kestavo::net {

struct HandoverFile {
  std::string bytes;    // the file, UTF-8 for the coordinate file
  std::string problem;  // why there is none
};

HandoverFile networkCoordinateFile(const NetworkAdjustment& adjustment);
std::string networkDxf(const NetworkReport& report);

// The Excel workbook; desktop and command line only (libxlsxwriter).
HandoverFile networkWorkbook(const NetworkReport& report);

// Plotted at 1:1000, these are millimetres on paper and metres on the ground.
inline constexpr double kDxfPlotScale = 1000;
inline constexpr double kDxfTextHeightMm = 3;

}  // namespace kestavo::net
