#pragma once
// The angle error m_β of an adjusted plane network from the data that can
// estimate it: the directions' own variance component (Helmert's estimate,
// adjustment/variance_components.h), each kind of observation with its
// share of the redundancy; and GB 50026's estimate from the traverse
// routes' angular closures, m_β = √([fβ fβ / n] / N). Either is judged
// against the grade only where its redundancy reaches kJudgedRedundancy;
// otherwise it is shown for reference and the routes are judged by their
// closures and lengths alone.
#include <vector>

#include "network/model/plane_adjustment.h"
#include "network/model/plane_network.h"
#include "network/traverse/traverse_report.h"

namespace kestavo::net {

// An estimate of a standard error from r redundant observations has a
// relative standard error of about 1/√(2r): some 16 % at r = 20. Below that
// it may be half again or two thirds of the true value by chance alone.
// The same count of closures is what triangulation practice asks for
// before it computes m_β from triangle closures.
inline constexpr double kJudgedRedundancy = 20;

// One kind of observation's variance component.
struct GroupError {
  ObservationKind kind = ObservationKind::Direction;
  int count = 0;
  double redundancy = 0;   // its share of the network's redundancy
  double s0 = 0;           // its a posteriori standard error of unit weight, seconds (as s0)
  bool estimated = false;  // its share allowed an estimate at all
};

enum class AngleBasis { None, Directions, Closures };

struct AngleErrorEstimate {
  std::vector<GroupError> groups;  // the kinds present, directions first
  bool converged = true;           // the variance components settled
  int excluded = 0;  // the observation left out of the estimate (a suspect distance or azimuth), or 0
  // m_β = √2 · s0 of the directions, seconds, and their redundancy: where
  // the network has directions with redundancy.
  bool fromDirections = false;
  double directions = 0, directionsRedundancy = 0;
  // GB 50026's estimate over the N routes with an angular closure.
  int closures = 0;
  double fromClosures = 0;
  AngleBasis judged = AngleBasis::None;  // the estimate with redundancy enough, directions first
  // The value a reviewer is given: the judged one, else the directions', else the closures'.
  double shown() const;
  bool anyShown() const { return fromDirections || closures > 0; }
};

AngleErrorEstimate estimateAngleError(const PlaneNetwork& network, const NetworkAdjustment& adjustment,
                                      const TraverseCheck& traverses);

}  // namespace kestavo::net
