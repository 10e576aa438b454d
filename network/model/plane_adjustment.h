#pragma once
// The rigorous adjustment of a plane network by parametric least squares:
// unknowns the X and Y of every new point and one orientation per set of
// directions, weights from the a priori standard errors (unit weight: one
// direction's mβ), linearised at the approximate coordinates and iterated
// until the largest coordinate correction is under 0.01 mm. With it the
// statistics a reviewer signs: s0 and its χ² test, point errors and
// standard error ellipses, redundancy numbers, Baarda's w-test.
#include <string>
#include <vector>

#include "adjustment/statistical_tests.h"
#include "network/model/plane_network.h"
#include "network/placing/approximate.h"

namespace kestavo::net {

// The iteration stops once every coordinate correction is under this, mm.
inline constexpr double kConvergedCorrectionMm = 0.01;
inline constexpr int kMaxIterations = 10;
// The tests' levels; the χ² test is of s0 against mβ.
using adjustment::ChiSquareTest;
using adjustment::kChiSquareAlpha;
using adjustment::kCriticalW;

struct AdjustedPoint {
  std::string name;
  bool known = false;
  double x = 0, y = 0;          // metres
  double mx = 0, my = 0, mp = 0;  // a posteriori standard errors, mm (0 for known points)
  double a = 0, b = 0;          // standard error ellipse's semi-axes, mm, a >= b
  double phi = 0;               // azimuth of the major axis, degrees, [0, 180)
};

struct AdjustedObservation {
  int number = 0;  // in the file's order, from 1
  int set = 0;     // index into PlaneNetwork::sets
  ObservationKind kind = ObservationKind::Direction;
  std::string station, target;
  double observed = 0;  // degrees or metres, as read
  // observed + v, degrees or metres: a direction stays in its set's frame
  // (its adjusted azimuth is this plus the set's orientation).
  double adjusted = 0;
  double v = 0;         // residual: seconds for directions and azimuths, mm for distances
  double sigma = 0;     // a priori standard error, seconds or mm
  double r = 0;         // redundancy number
  double w = 0;         // v / (σ √r); 0 where r is 0
};

// A point that nothing but its own observations would fix (a tower sighted
// once): left out of the adjustment with them.
struct LeftOutPoint {
  std::string name;
  std::vector<int> lines;  // the file's lines of its observations, increasing
};

struct NetworkAdjustment {
  bool converged = false;
  int iterations = 0;
  // Why it stopped (no convergence, a singular normal matrix, a point
  // without approximate coordinates: then `converged` is false and no point
  // or observation is given), or a note on a result without redundancy; or
  // empty.
  std::string message;
  int unknowns = 0;
  int dof = 0;
  double s0 = 0;        // a posteriori standard error of one direction, seconds
  ChiSquareTest chi2;
  std::vector<AdjustedPoint> points;  // known points in the file's order, then new points in order of first appearance
  std::vector<AdjustedObservation> observations;  // the file's order
  std::vector<double> orientation;    // per set, degrees (the azimuth of its zero direction; 0 without directions)
  int suspect = 0;           // the observation number the w-test names, 0 for none
  double suspectError = 0;   // its estimated error −v/r, seconds or mm
  std::string weakest;       // the new point with the largest mp
  std::vector<std::string> disagreements;  // from the approximate coordinates
  std::vector<LeftOutPoint> leftOut;       // the points the adjustment could not place

  const AdjustedPoint* point(const std::string& name) const;
  // The observation numbered `number` in the file, or null.
  const AdjustedObservation* observation(int number) const;
};

NetworkAdjustment adjustNetwork(const PlaneNetwork& network, const Approximation& start);

}  // namespace kestavo::net
