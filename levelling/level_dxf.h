#pragma once
// The level network's schematic drawing as a CAD file: DXF R12, as the
// figure's drawing file, in millimetres of paper (levelling has no plane
// coordinates, so the drawing is a diagram, not a map). Layers:
//   KESTAVO_POINT    benchmarks as closed triangles, new points as circles;
//   KESTAVO_LINE     each levelling line from its point to the next;
//   KESTAVO_SUSPECT  the line the w-test names, if any;
//   KESTAVO_TEXT     each point's name and adjusted height, 3 mm high, in a
//                    text style with gbenor.shx and the Chinese big font
//                    gbcbig.shx; Chinese as GBK bytes ($DWGCODEPAGE ANSI_936).
#include <string>

#include "levelling/level_report.h"

namespace kestavo::level {

// Empty for a network with more points than the schematic draws.
std::string levelDxf(const LevelReport& report);

}  // namespace kestavo::level
