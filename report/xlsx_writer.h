#pragma once
// The job's results as an Excel workbook (成果表), through libxlsxwriter:
//   成果表      one row per new point of each figure: figure, point, name,
//               X and Y (numbers shown to the millimetre), the error
//               ellipse's a and b in millimetres and the azimuth φ;
//   观测与改正  one row per angle: observed and adjusted as D°M′S″ texts,
//               the correction in seconds (a number shown to 0.01″);
//   精度与检核  one row per figure: the closures, σ0, m_β, the weakest side,
//               the verdicts and the conclusion.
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
