// Krüger's series held to published worked examples, to its own inverse,
// and its convergence and point scale to the textbook's series in l.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "coord/ellipsoids.h"
#include "coord/gauss_kruger.h"
#include "coord/grid_system.h"

namespace kestavo::coord {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

double dms(double d, double m, double s) { return d + m / 60 + s / 3600; }

KruegerSeries seriesOf(const char* key, double k0 = 1) {
  const Ellipsoid e = *ellipsoidNamed(key);
  return KruegerSeries(e.a, 1 / e.inverseFlattening, k0);
}

struct Published {
  const char* source;
  const char* ellipsoid;
  double latitude, longitude, meridian;  // degrees
  double x, y;                            // m, y from the central meridian
};

// Each as printed, to the millimetre or better.
const Published kPublished[] = {
    // 孔祥元等《大地测量学基础》第二版（武汉大学出版社）p.193, the 1980
    // Xi'an example, as the ZXY survey library's UnitTestGaussProj quotes
    // it. (Its Beijing 1954 x of the same point, 1944359.6070, is 2.0 mm
    // from the exact 1944359.6090 that PROJ computes too; its zone change
    // below starts from that printed x.)
    {"《大地测量学基础》第二版 p.193（IAG-75）", "xian80", dms(17, 33, 55.7339), dms(119, 15, 52.1159), 117,
     1944325.8030, 240451.5085},
    // ZXY's UnitTestGaussProj, Krassovsky ellipsoid, 6° zone of 111° E.
    {"ZXY UnitTestGaussProj（克拉索夫斯基）", "beijing54", dms(21, 58, 47.0845), dms(113, 25, 31.4880), 111,
     2433586.692, 250547.403},
    // MagicCrazyMan/GeodeticCalculation, GaussKrugerProjectionCoordinateSystemTest: CGCS2000 3° zone, CM 111° E.
    {"GeodeticCalculation 正算（CGCS2000 3° 带）", "cgcs2000", dms(30, 45, 25.4425), dms(111, 17, 58.3596), 111,
     3404079.3582, 28680.0889},
    {"GeodeticCalculation 反算（CGCS2000 3° 带）", "cgcs2000", dms(30, 45, 25.4425), dms(112, 17, 58.3596), 111,
     3404762.7444, 124430.6672},
};

TEST(GaussKrugerSeries, PublishedWorkedExamplesForwardAndInverse) {
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.source);
    const KruegerSeries series = seriesOf(p.ellipsoid);
    const GridPoint g = series.forward(p.latitude, p.longitude - p.meridian);
    EXPECT_NEAR(g.x, p.x, 0.001);
    EXPECT_NEAR(g.y, p.y, 0.001);
    const GeographicPoint back = series.inverse(p.x, p.y);
    // 1 mm on the ground is some 3e-5″ of latitude.
    EXPECT_NEAR(back.latitude * 3600, p.latitude * 3600, 1e-4);
    EXPECT_NEAR((back.longitude + p.meridian) * 3600, p.longitude * 3600, 1e-4);
  }
}

// The textbook's zone change (《大地测量学基础》第二版 p.194, quoted by
// GeodeticCalculation's projectionTransform test): Beijing 1954, from
// the 3° zone of 117° E to that of 120° E.
TEST(GaussKrugerSeries, PublishedZoneChange) {
  const KruegerSeries series = seriesOf("beijing54");
  const GeographicPoint g = series.inverse(1944359.6070, 240455.4563);
  const GridPoint moved = series.forward(g.latitude, g.longitude + 117 - 120);
  EXPECT_NEAR(moved.x, 1943076.2990, 0.001);
  EXPECT_NEAR(moved.y, -78087.2222, 0.001);
}

TEST(GaussKrugerSeries, RoundTripAcrossZonesAndLatitudes) {
  for (const char* key : {"cgcs2000", "xian80", "beijing54", "wgs84"})
    for (double latitude = -80; latitude <= 85; latitude += 7.3)
      for (double longitude = -6; longitude <= 6; longitude += 0.7) {
        const KruegerSeries series = seriesOf(key, 1 + 1500.0 / kMeanEarthRadius);
        const GridPoint g = series.forward(latitude, longitude);
        const GeographicPoint back = series.inverse(g.x, g.y);
        // 1e-9″ is 0.03 mm: far inside what the tasks write.
        ASSERT_NEAR(back.latitude, latitude, 1e-9 / 3600) << key << " " << latitude << " " << longitude;
        ASSERT_NEAR(back.longitude, longitude, 1e-9 / 3600) << key << " " << latitude << " " << longitude;
      }
}

// The convergence and point scale against the classic series in the
// longitude difference l (《大地测量学基础》 eqs. for γ and m, to l⁵ and
// y⁴), which within 3° of the meridian agree to some 1e-4″ and 1e-9.
TEST(GaussKrugerSeries, ConvergenceAndScaleAgreeWithTheTextbookSeries) {
  const Ellipsoid e = *ellipsoidNamed("cgcs2000");
  const double f = 1 / e.inverseFlattening, e2 = f * (2 - f), ep2 = e2 / (1 - e2);
  const KruegerSeries series(e.a, f, 1);
  for (double latitude : {18.0, 25.5, 31.0, 40.25, 53.0})
    for (double longitude : {-3.0, -1.2, 0.0, 0.8, 2.9}) {
      const double b = latitude * kDegree, l = longitude * kDegree;
      const double t = std::tan(b), eta2 = ep2 * std::cos(b) * std::cos(b), c2 = std::cos(b) * std::cos(b);
      const double gamma = std::sin(b) * l * (1 + l * l * c2 / 3 * (1 + 3 * eta2 + 2 * eta2 * eta2) +
                                              std::pow(l, 4) * c2 * c2 / 15 * (2 - t * t));
      const GridPoint g = series.forward(latitude, longitude);
      const double n = e.a / std::sqrt(1 - e2 * std::sin(b) * std::sin(b));
      const double m = e.a * (1 - e2) / std::pow(1 - e2 * std::sin(b) * std::sin(b), 1.5);
      const double r2 = m * n;  // the Gaussian mean radius squared
      const double scale = 1 + g.y * g.y / (2 * r2) + std::pow(g.y, 4) / (24 * r2 * r2);
      EXPECT_NEAR(g.convergence * 3600, gamma / kDegree * 3600, 1e-3) << latitude << " " << longitude;
      EXPECT_NEAR(g.scale, scale, 2e-8) << latitude << " " << longitude;
    }
}

TEST(GaussKrugerSeries, ProjectionHeightScalesEverythingByOnePlusHOverR) {
  const KruegerSeries onEllipsoid = seriesOf("cgcs2000");
  const double k0 = 1 + 500.0 / kMeanEarthRadius;
  const KruegerSeries onSurface = seriesOf("cgcs2000", k0);
  const GridPoint a = onEllipsoid.forward(30, 1.5), b = onSurface.forward(30, 1.5);
  EXPECT_NEAR(b.x, a.x * k0, 1e-6);
  EXPECT_NEAR(b.y, a.y * k0, 1e-6);
  EXPECT_NEAR(b.scale, a.scale * k0, 1e-15);
}

TEST(GridSystem, ZonesAndTheirMeridians) {
  const struct {
    int zone, width;
    std::optional<double> meridian;
  } cases[] = {{20, 6, 117}, {39, 3, 117}, {40, 3, 120}, {1, 6, 3}, {60, 6, 357}, {120, 3, 360},
               {0, 3, std::nullopt}, {61, 6, std::nullopt}, {121, 3, std::nullopt}, {20, 4, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(zoneCentralMeridian(c.zone, c.width), c.meridian) << c.zone << "/" << c.width;
  EXPECT_DOUBLE_EQ(fromMeridian(-179, 177), 4);
  EXPECT_DOUBLE_EQ(fromMeridian(115.5, 117), -1.5);
  GridSystem s;
  s.zonePrefix = 39;
  EXPECT_DOUBLE_EQ(s.writtenY(-12345.6789), 39487654.3211);
  EXPECT_NEAR(s.yFromWritten(39487654.3211), -12345.6789, 1e-8);
}

}  // namespace
}  // namespace kestavo::coord
