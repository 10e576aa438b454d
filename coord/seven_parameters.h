#pragma once
// The seven-parameter (Bursa–Wolf) similarity between two geocentric
// Cartesian systems, in the coordinate-frame convention of the Chinese
// textbooks (EPSG method 9607) with small rotations:
//   X′ = ΔX + (1 + m) X + εz Y − εy Z
//   Y′ = ΔY + (1 + m) Y − εz X + εx Z
//   Z′ = ΔZ + (1 + m) Z + εy X − εx Y
// fitted to common points by least squares (every coordinate of equal
// weight), with the residuals, m0 and each point's w-test; and applied.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "coord/point_list.h"

namespace kestavo::coord {

// name,X,Y,Z,X′,Y′,Z′, metres.
inline constexpr ListColumn kCommonCartesianColumns[] = {
    {"X", ValueKind::Metres},  {"Y", ValueKind::Metres},  {"Z", ValueKind::Metres},
    {"X′", ValueKind::Metres}, {"Y′", ValueKind::Metres}, {"Z′", ValueKind::Metres}};
inline constexpr ListColumn kCartesianColumns[] = {
    {"X", ValueKind::Metres}, {"Y", ValueKind::Metres}, {"Z", ValueKind::Metres}};

struct SevenParameters {
  std::array<double, 3> shift{};     // ΔX, ΔY, ΔZ, m
  std::array<double, 3> rotation{};  // εx, εy, εz, radians
  double scale = 0;                  // m
  std::array<double, 3> apply(const std::array<double, 3>& p) const;
};

struct CommonCartesianFit {
  std::string name;
  std::array<double, 3> given{}, target{};  // m
  std::array<double, 3> v{};                // transformed minus given target, m
  std::optional<double> w;                  // the largest of its three; none when untested
};

struct SevenParameterFit {
  SevenParameters parameters;
  std::vector<CommonCartesianFit> points;
  int dof = 0;               // 3n − 7
  std::optional<double> m0;  // m; none without redundancy
  std::string suspect;
  std::string problem;       // why nothing was fitted
};

SevenParameterFit fitSevenParameters(const std::vector<ListedPoint>& common);

}  // namespace kestavo::coord
