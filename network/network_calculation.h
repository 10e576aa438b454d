#pragma once
// The one way from a network as read to its adjusted and judged result:
// the grade (the one asked for, or the file's own), the approximate
// coordinates, the adjustment, the traverse closures and the verdict.
// kestavo-net and the network window calculate through it, so that what
// each shows is the same calculation.
#include <optional>
#include <string>

#include "network/report/network_sheet.h"

namespace kestavo::net {

// What a calculation made, kept whole (`network` as adjusted: without the
// points that could not be placed, which the adjustment's leftOut names), so that the report and the
// hand-over files (workbook, drawing, coordinate file) can be written from
// it later.
struct CalculatedNetwork {
  PlaneNetwork network;
  NetworkAdjustment adjustment;
  NetworkVerdict verdict;
  NetworkAddenda addenda;
  std::string title, when, version;
  NetworkReport report() const { return {network, adjustment, verdict, addenda, title, when, version}; }
};

// Empty, with `why` saying what stopped it (the file's grade unknown, no
// new point that can be placed, an adjustment that did not converge), when
// there is nothing to report. Points that cannot be placed beside others
// that can are left out with their observations, and the rest adjusted. `grade` empty: the file's own #grade=, if any.
std::optional<CalculatedNetwork> calculateNetwork(const PlaneNetwork& network, NetworkGrade grade,
                                                  std::string title, std::string& why);

}  // namespace kestavo::net
