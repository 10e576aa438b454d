#pragma once
// The adjusted network as CSV, one row per quantity, for a spreadsheet or
// a script: the header key,value,unit, UTF-8 with a byte-order mark, CRLF
// line ends, every number the shortest text that reads back to the
// computed double. The rows, in order: points.known, points.new,
// observations, unknowns, dof, s0, chi2.test; X, Y, mx, my, mp and the
// ellipse of every new point in the order of its first appearance; v, r
// and w of every observation in the file's order; suspect,
// suspect.error, weakest.point; with a grade, grade, mbeta and
// check.mbeta; what the addenda add; conclusion.
#include <string>
#include <vector>

#include "network/report/network_verdict.h"

namespace kestavo::net {

inline constexpr const char* kNetworkCsvHeader = "key,value,unit";

std::vector<ReportQuantity> networkQuantities(const PlaneNetwork& network, const NetworkAdjustment& adjustment,
                                              const NetworkVerdict& verdict, const NetworkAddenda& addenda);

// Rows of quantities as this file writes them (the record's reduction
// writes its own rows the same way).
std::string quantitiesCsv(const std::vector<ReportQuantity>& quantities);

std::string networkCsv(const PlaneNetwork& network, const NetworkAdjustment& adjustment,
                       const NetworkVerdict& verdict, const NetworkAddenda& addenda);

}  // namespace kestavo::net
