#pragma once
// A plane control network as observed: the a priori standard errors, the
// known points, and the sets of observations made at stations, every value
// as the plane-network file gave it. Read by network_file, placed by
// approximate, adjusted by plane_adjustment; the traverse closures and the
// reports read it too.
#include <array>
#include <string>
#include <vector>

#include "report/project_details.h"

namespace kestavo::net {

// The project's details, shared with the level network.
using kestavo::kNetworkDetailCount;
using kestavo::NetworkDetail;
using kestavo::networkDetailKey;
using kestavo::networkDetailLabel;

// The a priori standard errors that weight the observations.
struct APriori {
  double direction = 0;  // mβ: one direction (and one azimuth), arcseconds, > 0
  double distanceA = 0;  // a of a + b·S: millimetres, >= 0
  double distanceB = 0;  // b of a + b·S: millimetres per km of S (ppm), >= 0
  // σ of a distance of `metres`, millimetres.
  double distanceError(double metres) const { return distanceA + distanceB * metres / 1000; }
};

struct KnownPoint {
  std::string name;
  double x = 0, y = 0;  // X north, Y east, metres
  int line = 0;         // the file's line, from 1
};

enum class ObservationKind { Direction, Distance, Azimuth };  // L, S, A

struct Observation {
  ObservationKind kind = ObservationKind::Direction;
  std::string target;
  std::string text;  // the value as typed
  double value = 0;  // directions and azimuths in decimal degrees, distances in metres
  int line = 0;      // the file's line, from 1
  int number = 0;    // the observation's number in the file's order, from 1 (v.i, r.i, w.i)
};

// The observations made at a station from one set-up: its directions share
// one orientation unknown.
struct ObservationSet {
  std::string station;
  int line = 0;  // the line that names the station
  std::vector<Observation> observations;
};

struct PlaneNetwork {
  APriori apriori;
  std::array<std::string, kNetworkDetailCount> details;
  std::vector<KnownPoint> known;
  std::vector<ObservationSet> sets;

  // Every point that is not known, in the order of its first appearance in
  // the file (a station or a target): the new points.
  std::vector<std::string> newPoints() const;
  const KnownPoint* knownPoint(const std::string& name) const;
  int observationCount() const;
  const std::string& detail(NetworkDetail d) const { return details[static_cast<int>(d)]; }
};

}  // namespace kestavo::net
