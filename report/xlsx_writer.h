#pragma once
// The job's results as an Excel workbook (成果表), through libxlsxwriter:
//   成果表      every point once (see handed_points.h): the known points
//               first (已知), then the new ones with their figure; X and Y
//               (numbers shown to the millimetre), a new point's error
//               ellipse a and b in millimetres and the azimuth φ, and a
//               结论 that marks 坐标不一致 and, in red, the points of a
//               figure that does not pass with the reason;
//   观测与改正  one row per angle: observed and adjusted as D°M′S″ texts,
//               the correction in seconds (a number shown to 0.01″);
//   精度与检核  one row per figure: the closures, σ0, m_β, the weakest side
//               and its relative error as the report shows it (1/N), the
//               verdicts and the conclusion.
// Every sheet prints on A4 (landscape where it is wider than tall), one
// page wide, the project's details and the table's header on every page,
// and a footer 第 N 页 共 M 页.
// Numbers are numeric cells holding the computed doubles, shown rounded by
// their cell's format; every typed text is a text cell, never a formula.
// Desktop and command line only: the browser edition has no libxlsxwriter.
#include <span>
#include <string>

#include "report/report.h"

namespace kestavo {

struct Workbook {
  std::string bytes;    // the .xlsx file
  std::string problem;  // why there is none
};

Workbook jobWorkbook(std::span<const Report> reports);

}  // namespace kestavo
