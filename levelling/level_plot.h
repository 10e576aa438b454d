#pragma once
// A schematic drawing of a level network's lines (levelling has no plane
// coordinates, so not to scale): points in columns by their number of
// lines from the nearest benchmark, benchmarks as triangles, new points as
// circles, each line from its point to the next with the suspect line in
// red. 1600 × 1200 units, as the figure's drawing.
#include <optional>
#include <string>
#include <vector>

#include "levelling/level_report.h"

namespace kestavo::level {

// A network with more points than this is not drawn: the report says so.
inline constexpr std::size_t kMostDrawnPoints = 400;

struct SchematicPoint {
  std::string name;
  bool known = false;
  double x = 0, y = 0;  // drawing units, x right, y down
};

// Where each point stands in the drawing (benchmarks, then new points as
// the report lists them); empty over kMostDrawnPoints.
std::vector<SchematicPoint> schematicLayout(const LevelReport& report);

// The SVG document, without an XML declaration, so that it can stand
// inline in HTML; names are escaped. Empty over kMostDrawnPoints.
std::string levelPlotSvg(const LevelReport& report);

}  // namespace kestavo::level
