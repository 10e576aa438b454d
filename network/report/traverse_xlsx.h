#pragma once
// The traverses in the network's workbook, after its other sheets, where
// the network has traverse routes:
//   导线闭合差  one row per route: its kind and ends, n, the legs, ΣD with
//               the grade's route length, the mean side, fβ with its limit
//               ±c√n, fx, fy, f, K as 1/N with the grade's 1/N, and the
//               verdict (超限 in red);
//   导线计算表  each route's 导线计算表 under one header: its title and
//               closures, a row per point (angles as D°M′S″, the rest
//               numbers), the sums, and each new point's difference from
//               its adjusted coordinates.
// What the printed report's section 导线 shows, as numbers a spreadsheet
// can go on from.
#include <xlsxwriter.h>

#include "network/report/network_sheet.h"

namespace kestavo::net {

void addTraverseSheets(lxw_workbook* book, const NetworkReport& report);

}  // namespace kestavo::net
