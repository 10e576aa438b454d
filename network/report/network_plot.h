#pragma once
// The adjusted network drawn to scale as SVG, as the figure's drawing is:
// north up and east right at one round map scale, known points as
// triangles and new points as circles with their names, every observed
// line, the traverse routes numbered as the report numbers them, the
// observation the w-test names, the new points' standard error ellipses magnified by a stated
// factor, a north arrow and a scale bar. 1600 × 1200 units, 160 mm wide on
// paper: its stated scale holds at that width.
#include <string>

#include "network/model/plane_adjustment.h"
#include "network/model/plane_network.h"
#include "report/plot.h"

namespace kestavo::net {

PlotFrame networkPlotFrame(const NetworkAdjustment& adjustment);

// The SVG document, without an XML declaration so that it can stand
// inline in HTML; names are escaped. Each point is a
// <g class="point known|new" data-name="…" transform="translate(x y)">.
std::string networkPlotSvg(const PlaneNetwork& network, const NetworkAdjustment& adjustment,
                           const std::string& title);

}  // namespace kestavo::net
