#pragma once
// A Gauss–Krüger plane system as engineers name it: the ellipsoid, the
// central meridian, the height of the projection surface, the false
// easting of 500 km and, where the easting is written with it, the zone
// number in front. And the projection of such a system, by whichever
// implementation: the command's PROJ, or Krüger's series in the page.
#include <optional>
#include <string>

#include "coord/ellipsoids.h"
#include "coord/gauss_kruger.h"

namespace kestavo::coord {

inline constexpr double kFalseEasting = 500000;  // m, keeps every easting of a zone positive
// The zone number in front of an easting counts millions of metres.
inline constexpr double kZonePrefixUnit = 1000000;
// The radius R of the scale 1 + H/R that carries the projection onto the
// surface at height H (抵偿投影面): the Earth's mean radius, as the
// reduction of distances to a surface takes it.
inline constexpr double kMeanEarthRadius = 6371000;  // m
// Beyond this distance from the central meridian, in longitude, the
// projection's length distortion passes 1/200 at the equator: no
// engineer's zone reaches so far, and a point there has been given in the
// wrong zone or with the wrong meridian.
inline constexpr double kFarthestFromMeridian = 6;  // degrees
// An easting further than this from the central meridian cannot be a
// point within kFarthestFromMeridian anywhere on the Earth.
inline constexpr double kFarthestEasting = 700000;  // m from the central meridian

struct GridSystem {
  Ellipsoid ellipsoid = kEllipsoids[0];
  double centralMeridian = 0;   // degrees east
  double projectionHeight = 0;  // m; 0 projects onto the ellipsoid
  int zonePrefix = 0;           // written in front of Y; 0 for none

  // The scale on the central meridian, 1 + H/R.
  double k0() const { return 1 + projectionHeight / kMeanEarthRadius; }
  // The easting as written: false easting and zone number added.
  double writtenY(double y) const { return y + kFalseEasting + zonePrefix * kZonePrefixUnit; }
  double yFromWritten(double written) const { return written - kFalseEasting - zonePrefix * kZonePrefixUnit; }
  // The system as the report states it, one line for each part.
  std::string description() const;
};

// The central meridian of zone `zone` of `width` 3 or 6 degrees: 3N or
// 6N − 3. Nullopt for a zone that does not exist (3° zones 1–120, 6° 1–60).
std::optional<double> zoneCentralMeridian(int zone, int width);

// A longitude `longitude` less the central meridian, brought into (−180, 180].
double fromMeridian(double longitude, double centralMeridian);

// Grid coordinates from latitude and longitude and back, in the written
// form (false easting included; zone prefix excluded: writtenY adds it).
class Projection {
 public:
  virtual ~Projection() = default;
  // Degrees in; X north and Y east in metres out. False when it fails.
  virtual bool forward(double latitude, double longitude, double& x, double& y) const = 0;
  virtual bool inverse(double x, double y, double& latitude, double& longitude) const = 0;
  // What computes it, for the report.
  virtual std::string method() const = 0;
};

// The projection by Krüger's series (coord/gauss_kruger.h).
class SeriesProjection : public Projection {
 public:
  explicit SeriesProjection(const GridSystem& system);
  bool forward(double latitude, double longitude, double& x, double& y) const override;
  bool inverse(double x, double y, double& latitude, double& longitude) const override;
  std::string method() const override;
  // Meridian convergence and point scale where the point lies.
  GridPoint factors(double latitude, double longitude) const;

 private:
  GridSystem system_;
  KruegerSeries series_;
};

}  // namespace kestavo::coord
