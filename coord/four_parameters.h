#pragma once
// The four-parameter similarity between two plane systems,
//   X′ = ΔX + (1 + m)(x cos θ − y sin θ),  Y′ = ΔY + (1 + m)(x sin θ + y cos θ),
// fitted to common points by least squares (every coordinate of equal
// weight), with its residuals, the standard error m0 of a coordinate and
// the w-test of each common point; and applied to further points.
#include <optional>
#include <string>
#include <vector>

#include "coord/point_list.h"

namespace kestavo::coord {

// name,x,y,X,Y: x, y in the first system, X, Y in the second.
inline constexpr ListColumn kCommonColumns[] = {
    {"x", ValueKind::Metres}, {"y", ValueKind::Metres}, {"X", ValueKind::Metres}, {"Y", ValueKind::Metres}};

// A standardised residual over this many of its standard errors marks the
// point as suspect.
inline constexpr double kSuspectW = 3;
// The smallest standard error the w-test divides by, m: the coordinates'
// last written digit. Without it, common points that fit to the last
// rounding would make a difference of a few tenths of a millimetre suspect.
inline constexpr double kSmallestTestedError = 0.0001;
// The fewest common points that let the test name one of them: without
// any one of the points, the others still have redundancy (2n − 6 ≥ 2).
inline constexpr std::size_t kFewestTestedPoints = 4;

struct FourParameters {
  double dX = 0, dY = 0;  // m
  double rotation = 0;    // θ, radians, counter-clockwise from x to y (x north, y east: clockwise on the map)
  double scale = 0;       // m, the scale less one
  double a() const;       // (1 + m) cos θ
  double b() const;       // (1 + m) sin θ
  void apply(double x, double y, double& X, double& Y) const;
};

struct CommonPointFit {
  std::string name;
  double x = 0, y = 0, X = 0, Y = 0;  // as given, m
  double vX = 0, vY = 0;              // transformed minus given, m
  double r = 0;                       // redundancy of each of its coordinates
  std::optional<double> w;            // the larger |v| over its standard error; none when untested
};

struct FourParameterFit {
  FourParameters parameters;
  std::vector<CommonPointFit> points;
  int dof = 0;                  // 2n − 4
  std::optional<double> m0;     // m, √(vᵀv / (2n − 4)); none without redundancy
  std::string suspect;          // the name of the suspect point, or empty
  std::string problem;          // why nothing was fitted; empty when fitted
};

FourParameterFit fitFourParameters(const std::vector<ListedPoint>& common);

// The parameters as written: ΔX, ΔY in m, the rotation in seconds of arc,
// the scale in ppm.
FourParameters fourParametersFrom(double dX, double dY, double rotationSeconds, double scalePpm);
double rotationSeconds(const FourParameters& p);
double scalePpm(const FourParameters& p);

}  // namespace kestavo::coord
