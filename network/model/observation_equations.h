#pragma once
// The plane network's observations linearised at the current coordinates
// and orientations: one least-squares row each. Unknowns in the units a
// reviewer reads: coordinate corrections in millimetres, orientation
// corrections in arcseconds; residuals of directions and azimuths in
// arcseconds, of distances in millimetres; the unit weight is one direction
// of standard error mβ.
#include <map>
#include <string>
#include <vector>

#include "adjustment/least_squares.h"
#include "network/model/plane_network.h"

namespace kestavo::net {

using adjustment::EquationRow;

// Where every point stands and how every set is oriented, during the
// iteration, and which unknowns move them.
struct NetworkState {
  std::map<std::string, int> newIndex;  // name → index in `newNames`
  std::vector<std::string> newNames;    // in order of first appearance
  std::map<std::string, std::pair<double, double>> at;  // every point's X, Y, metres
  std::vector<int> orientationUnknown;  // per set: its unknown's index, −1 for a set without directions
  std::vector<double> orientation;      // per set, degrees
  int unknowns = 0;

  int xUnknown(const std::string& name) const;  // −1 for a known point
};

// Unknowns 2k and 2k + 1 the X and Y of new point k, then one orientation
// per set holding a direction. The orientations start at the median of the
// set's azimuths minus its directions.
NetworkState initialState(const PlaneNetwork& network, const std::map<std::string, std::pair<double, double>>& at);

// σ of each observation in the file's order: mβ for directions and
// azimuths (seconds), a + b·S for distances (mm).
std::vector<double> aprioriErrors(const PlaneNetwork& network);

// One row per observation in the file's order, at `state`. Fails (empty,
// `why` set) when an observation joins a point to itself.
std::vector<EquationRow> observationEquations(const PlaneNetwork& network, const NetworkState& state,
                                              const std::vector<double>& sigma, std::string& why);

// What the observation's value would be at `state`: a direction in its
// set's frame (degrees), an azimuth (degrees) or a distance (metres).
double computedValue(const ObservationSet& set, int setIndex, const Observation& o, const NetworkState& state);

// The difference of two angles in arcseconds, within (−648000, 648000].
double angleDifferenceSeconds(double degrees, double fromDegrees);

}  // namespace kestavo::net
