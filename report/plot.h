#pragma once
// The figure drawn to scale as SVG: north up and east right at one scale,
// the four points with their names, the six lines (AB red, as in the
// window), a north arrow, a scale bar, and the standard error
// ellipses of P1 and P2.
#include <string>

#include "report/report.h"

namespace kestavo {

// Where the drawing puts the ground, and at what scale.
struct PlotFrame {
  double scale;           // the map scale 1 : scale, a round number
  double metresPerUnit;   // ground metres per unit of the drawing
  double east0, north0;   // the ground point at the drawing's origin (top left)
  double ellipseFactor;   // how many times the error ellipses are magnified
  double barMetres;       // the scale bar's length on the ground
};

// The drawing's size in its own units: 1600 × 1200, 4:3. On paper it is
// Report::plotWidthMm wide, 160 mm unless a printed page sets it smaller;
// its stated scale is always the one at that width.
inline constexpr double kPlotWidthUnits = 1600;
inline constexpr double kPlotHeightUnits = 1200;
inline constexpr double kPlotPaperWidthMm = 160;
inline constexpr double kPlotUnitMetres = 0.0001;  // 0.1 mm of paper at 160 mm
// Metres of paper per drawing unit for a drawing `paperWidthMm` wide.
inline double plotUnitMetres(double paperWidthMm) { return paperWidthMm / kPlotWidthUnits / 1000; }

PlotFrame plotFrame(const Report& report);

// Labels for a drawing shown under 400 CSS pixels wide (a phone): at
// least 12 pixels there.
inline constexpr double kPlotPhoneLabelUnits = 60;

// The SVG document, without an XML declaration so that it can stand
// inline in HTML. Point names are escaped. A calculation that did not
// reach the coordinates draws A and B alone.
std::string figurePlotSvg(const Report& report);

}  // namespace kestavo
