#pragma once
// What the reduced record gives the rest of Kestavo:
//   its quantities, rows key,value,unit as kestavo-net's CSV:
//     rec.S.T.direction (deg), .zenith (deg), .index_error (″), .slope,
//     .horizontal, .surface (D_H), .grid (D_g), .dh (m, one way) of every
//     station S and target T; check.rec.S.direction, .index, .distance;
//     trig.K.from, .to, .D (m), .dh (m, the mean), .diff (mm) and
//     check.trig.K.diff of every line observed both ways; k and R;
//   the plane-network file: a head's line 1 and known points, then each
//     station's mean directions and its horizontal distances, reduced to
//     the projection surface and to the Gauss plane where the details ask;
//   the levelling file: a head's line 1 and benchmarks, then every line
//     observed both ways as a trigonometric height difference
//     from,to,dh,D,T (D in km).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/record_reduction.h"
#include "report/report_csv.h"

namespace kestavo::record {

// The distances on the Gauss plane by y_m, found from the head's known
// points and the approximate coordinates of the others; nothing where
// neither the record's #central_meridian_y= nor the head's #grid= gives
// the central meridian (`problem` set only where something is wrong).
struct GridDistances {
  std::vector<double> ym, dy, grid;  // per ReducedDistance, m
};

std::vector<ReportQuantity> recordQuantities(const RecordReduction& r, const GridDistances* grid);

// Empty with `problem` set when the head cannot be read or the network
// cannot be placed.
std::optional<GridDistances> gridDistances(const RecordReduction& r, std::string_view head, std::string& problem);
std::string recordNetworkFile(const RecordReduction& r, std::string_view head, const GridDistances* grid,
                              std::string& problem);
std::string recordLevelFile(const RecordReduction& r, std::string_view head, std::string& problem);

// A direction as packed DDD.MMSSss, to 0.01″: 43°05′07.53″ → "43.050753".
std::string packedDirection(double degrees);

}  // namespace kestavo::record
