#pragma once
// Random realistic braced quadrilaterals: true points, their eight angles
// observed with errors of 2 seconds (standard deviation), and the replies a
// user would type for them. The random numbers are the same on every
// platform; the figures made from them only where the C library's sine and
// cosine are, so a comparison between builds generates them once.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace kestavo::testing {

constexpr double kDegreesPerRadian = 57.295779513082320876798;  // 180 / pi, full precision
constexpr double kSecondsPerDegree = 3600;

using Point = std::array<double, 2>;  // X north, Y east, metres

// Azimuth p -> q in degrees, clockwise from north.
inline double azimuth(const Point& p, const Point& q) {
  const double a = std::atan2(q[1] - p[1], q[0] - p[0]) * kDegreesPerRadian;
  return a < 0 ? a + 360 : a;
}

// Each angle b(j) is turned clockwise at `vertex` from the ray to `to`
// round to the ray to `from`. Points: 0 A, 1 B, 2 P1, 3 P2.
struct AngleDef {
  int vertex, from, to;
};
constexpr AngleDef kAngles[8] = {{0, 1, 2}, {2, 0, 3}, {2, 3, 1}, {1, 2, 0},
                                 {1, 0, 3}, {3, 1, 2}, {3, 2, 0}, {0, 3, 1}};

inline double angleAt(const std::array<Point, 4>& p, const AngleDef& a) {
  const double turned = azimuth(p[a.vertex], p[a.from]) - azimuth(p[a.vertex], p[a.to]);
  return turned < 0 ? turned + 360 : turned;
}

// A reproducible stream of numbers, the same on every platform (the
// standard distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * double(engine_() >> 11) * 0x1p-53;
  }
  double normal() {  // Box-Muller
    const double u = uniform(0x1p-53, 1), v = uniform(0, 1);
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * 3.14159265358979323846 * v);
  }

 private:
  std::mt19937_64 engine_;
};

struct Figure {
  std::array<Point, 4> points;             // true A, B, P1, P2
  std::array<std::string, 4> coordinates;  // Xa, Ya, Xb, Yb as typed
  std::array<std::string, 8> packed;       // observed, DDD.MMSSss
  std::array<double, 8> observed;          // the same, in degrees
};

inline Point polar(const Point& from, double azimuthDegrees, double distance) {
  const double a = azimuthDegrees / kDegreesPerRadian;
  return {from[0] + distance * std::cos(a), from[1] + distance * std::sin(a)};
}

// Angle j (0-based) observed as `degrees`, packed to hundredths of a
// second as the user types it.
inline void observe(Figure& f, int j, double degrees) {
  char text[64];
  const long long hundredths = std::llround(degrees * 360000);
  std::snprintf(text, sizeof text, "%lld.%02lld%04lld", hundredths / 360000,
                hundredths / 6000 % 60, hundredths % 6000);
  f.packed[j] = text;
  f.observed[j] = double(hundredths) / 360000;
}

// A figure through given points (A, B, P1, P2), its angles observed
// without error; the coordinates as typed to the millimetre.
inline Figure figureThrough(const std::array<Point, 4>& points) {
  Figure f;
  char text[64];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(text, sizeof text, "%.3f", points[i / 2][i % 2]);
    f.coordinates[i] = text;
  }
  f.points = points;
  for (int j = 0; j < 8; ++j) observe(f, j, angleAt(f.points, kAngles[j]));
  return f;
}

// A figure with every angle between 20 and 110 degrees, observed with an
// error of `noiseSeconds` (standard deviation).
inline Figure randomFigure(Random& random, double noiseSeconds = 2) {
  for (;;) {
    Figure f;
    char text[64];
    Point A = {random.uniform(-1e5, 4e6), random.uniform(-1e5, 5e5)};
    Point B = polar(A, random.uniform(0, 360), random.uniform(300, 5000));
    for (int i = 0; i < 2; ++i) {
      std::snprintf(text, sizeof text, "%.3f", A[i]);
      f.coordinates[i] = text;
      A[i] = std::stod(text);
      std::snprintf(text, sizeof text, "%.3f", B[i]);
      f.coordinates[2 + i] = text;
      B[i] = std::stod(text);
    }
    const double base = std::hypot(B[0] - A[0], B[1] - A[1]), alpha = azimuth(A, B);
    const double b1 = random.uniform(25, 75), b4 = random.uniform(25, 75);
    const double b5 = random.uniform(25, 75), b8 = random.uniform(25, 75);
    const double rad = 1 / kDegreesPerRadian;
    const Point P1 = polar(A, alpha - b1, base * std::sin(b4 * rad) / std::sin((b1 + b4) * rad));
    const Point P2 = polar(A, alpha + b8, base * std::sin(b5 * rad) / std::sin((b5 + b8) * rad));
    f.points = {A, B, P1, P2};
    bool realistic = true;
    for (int j = 0; j < 8; ++j) {
      const double observed =
          angleAt(f.points, kAngles[j]) + noiseSeconds * random.normal() / kSecondsPerDegree;
      realistic = realistic && observed > 20 && observed < 110;
      observe(f, j, observed);
    }
    if (realistic) return f;
  }
}

}  // namespace kestavo::testing
