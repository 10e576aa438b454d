#pragma once
// The figures of a job as a CAD drawing: DXF R12, plain ASCII, which every
// AutoCAD-compatible program opens. Every figure at its true ground
// coordinates in metres, with the CAD convention x = east (Y), y = north
// (X), drawn for a plot scale 1:N: each text 3 mm high on the paper, each
// point a 3 mm map symbol. Layers:
//   KESTAVO_POINT     each point once (see handed_points.h): a block
//                     inserted at it (KESTAVO_KNOWN, a triangle with its
//                     centre dot; KESTAVO_NEW, a circle with its centre
//                     dot) and its name beside it, "（超限）" after the
//                     name of a point only a figure that does not pass gave;
//   KESTAVO_LINE      the four sides and the two diagonals, AB included;
//   KESTAVO_ELLIPSE   each new point's standard error ellipse, magnified by
//                     the drawing's factor, as a closed polyline;
//   KESTAVO_REJECTED  the lines and ellipses of a figure that does not pass;
//   KESTAVO_TEXT      the figure's name and the ellipses' factor.
// Texts are in the style KESTAVO (the SHX font gbenor.shx with the Chinese
// big font gbcbig.shx), written exactly as typed: Chinese as GBK bytes
// ($DWGCODEPAGE ANSI_936), and every other character outside printable
// ASCII, and % and \ (which CAD programs read as codes), as \U+XXXX. A
// name is set beside its point where it covers no other name or symbol.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/dxf_groups.h"
#include "report/handed_points.h"
#include "report/report.h"

namespace kestavo {

// The plot scale 1:N a drawing is made for, unless one is asked for.
inline constexpr double kDefaultPlotScale = 1000;
// Text height and symbol size on the paper, millimetres.
inline constexpr double kDxfTextMm = 3;
inline constexpr double kDxfSymbolMm = 3;

// N of "1000" or "1:1000"; nothing for what is no scale.
std::optional<double> plotScaleNamed(std::string_view text);

class DxfDrawing {
 public:
  explicit DxfDrawing(double plotScale = kDefaultPlotScale) : scale_(plotScale) {}
  // A figure that did not reach its coordinates adds nothing.
  void add(const Report& report);
  std::string text() const;

 private:
  struct Caption {
    std::string text;
    double west, lowest;  // metres: the figure's west end and its lowest point
  };
  double scale_;
  PointRoster roster_;
  std::string figures_;  // the lines and ellipses, as DXF
  std::vector<Caption> captions_;
};

std::string jobDxf(std::span<const Report> reports, double plotScale = kDefaultPlotScale);

}  // namespace kestavo
