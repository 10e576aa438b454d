#include "coord/grid_system.h"

#include <cmath>

#include "report/report_format.h"

namespace kestavo::coord {
namespace {

constexpr int kMaxZones3 = 120, kMaxZones6 = 60;
// A central meridian is shown to whole seconds as it is usually given,
// or with every decimal it can have been typed with.
constexpr int kTypedSecondDecimals = 5;

std::string meridianText(double degrees) {
  const double seconds = degrees * 3600;
  return dmsText(degrees, std::abs(seconds - std::round(seconds)) < 1e-9 ? 0 : kTypedSecondDecimals);
}

}  // namespace

std::string GridSystem::description() const {
  std::string out = std::string("坐标系统：") + ellipsoid.name + "，" + ellipsoid.source + "\n";
  out += "投影：高斯–克吕格投影，中央子午线 " + meridianText(centralMeridian) + "，Y 加常数 500 km";
  if (zonePrefix) out += "，Y 前冠带号 " + std::to_string(zonePrefix);
  out += "\n";
  if (projectionHeight == 0) {
    out += "投影面：参考椭球面（k0 = 1）";
  } else {
    out += "投影面：高程 " + fixedText(projectionHeight, 3) + " m 的抵偿投影面，中央子午线上的比例 k0 = 1 + H/R = " +
           fixedText(k0(), 10) + "（R = " + shortestText(kMeanEarthRadius) + " m）";
  }
  return out;
}

std::optional<double> zoneCentralMeridian(int zone, int width) {
  if (width == 3 && zone >= 1 && zone <= kMaxZones3) return 3.0 * zone;
  if (width == 6 && zone >= 1 && zone <= kMaxZones6) return 6.0 * zone - 3;
  return std::nullopt;
}

double fromMeridian(double longitude, double centralMeridian) {
  double l = std::remainder(longitude - centralMeridian, 360.0);
  if (l <= -180) l += 360;
  return l;
}

SeriesProjection::SeriesProjection(const GridSystem& system)
    : system_(system), series_(system.ellipsoid.a, 1 / system.ellipsoid.inverseFlattening, system.k0()) {}

bool SeriesProjection::forward(double latitude, double longitude, double& x, double& y) const {
  const GridPoint p = series_.forward(latitude, fromMeridian(longitude, system_.centralMeridian));
  x = p.x;
  y = p.y + kFalseEasting;
  return std::isfinite(x) && std::isfinite(y);
}

bool SeriesProjection::inverse(double x, double y, double& latitude, double& longitude) const {
  const GeographicPoint g = series_.inverse(x, y - kFalseEasting);
  latitude = g.latitude;
  longitude = g.longitude + system_.centralMeridian;
  if (longitude > 180) longitude -= 360;
  if (longitude <= -180) longitude += 360;
  return std::isfinite(latitude) && std::isfinite(longitude);
}

std::string SeriesProjection::method() const {
  return "Krüger 级数（至 n⁶，Karney 2011）";
}

GridPoint SeriesProjection::factors(double latitude, double longitude) const {
  return series_.forward(latitude, fromMeridian(longitude, system_.centralMeridian));
}

}  // namespace kestavo::coord
