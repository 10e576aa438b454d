#pragma once
// The figures of a job as a CAD drawing: DXF R12, plain ASCII, which every
// AutoCAD-compatible program opens. Every figure at its true ground
// coordinates in metres, with the CAD convention x = east (Y), y = north
// (X). Layers:
//   KESTAVO_POINT    a POINT and a TEXT name at each of the four points;
//   KESTAVO_LINE     the four sides and the two diagonals, AB included;
//   KESTAVO_ELLIPSE  each new point's standard error ellipse, magnified by
//                    the drawing's factor, as a closed polyline;
//   KESTAVO_TEXT     the figure's name and the ellipses' factor.
// Names are written exactly as typed: Chinese as GBK bytes ($DWGCODEPAGE
// ANSI_936), and every other character outside printable ASCII, and % and
// \ (which CAD programs read as codes), as \U+XXXX.
#include <span>
#include <string>

#include "report/report.h"

namespace kestavo {

// Figures that did not reach their coordinates are left out.
std::string jobDxf(std::span<const Report> reports);
// The same in pieces, for writing a long job figure by figure.
std::string dxfBegin();
std::string dxfFigure(const Report& report);
std::string dxfEnd();

// A text as DXF writes it: GBK bytes, or \U+XXXX for what is neither plain
// printable ASCII nor GBK.
std::string dxfText(std::string_view utf8);

}  // namespace kestavo
