#pragma once
// The traverses in the network's report: the section 导线 with each route's
// closures, verdicts and traverse table, the CSV rows trav.k.* and
// check.trav.k.*, and the closures over their limits as the conclusion
// names them.
#include <map>
#include <string>
#include <vector>

#include "network/traverse/side_differences.h"
#include "network/traverse/traverse_closure.h"
#include "network/traverse/traverse_routes.h"
#include "network/traverse/traverse_table.h"
#include "report/report_csv.h"
#include "report/report_sheet.h"
#include "standard/traverse_limits.h"

namespace kestavo::net {

struct TraverseCheck {
  TraverseNetwork network;
  std::vector<RouteClosure> closures;  // closures[k - 1] is route k's
  std::vector<TwoEndSide> sides;       // the sides measured from both ends
};

TraverseCheck checkTraverses(const PlaneNetwork& network);

// For every route k: trav.k.kind, from, to, n, legs, length, mean_side, and
// where computed fb, fx, fy, f, K; with a grade check.trav.k.fb, K, length.
std::vector<ReportQuantity> traverseQuantities(const TraverseCheck& check, const TraverseLimits* grade);

// Each closure over its limit, as the conclusion names it:
// "导线 1 角度闭合差 25.3″ > 20.0″".
std::vector<std::string> traverseOverLimits(const TraverseCheck& check, const TraverseLimits& grade);

// The section `title` ("导线") with the routes' closures and verdicts, then
// each route's table; none when the network has no route. `rigorous`, when
// given, adds each new point's difference from its adjusted coordinates.
std::vector<SheetSection> traverseSections(const PlaneNetwork& network, const TraverseCheck& check,
                                           const TraverseLimits* grade,
                                           const std::map<std::string, PlanePoint>* rigorous,
                                           const std::string& title = "导线");

}  // namespace kestavo::net
