#pragma once
// A field book generated for a figure: directions laid out from its
// observed angles at each station, read in rounds with a collimation error,
// a different circle setting per round, face-left and face-right errors
// that cancel in the mean and, if asked, noise that does not. Without noise
// the reduction must give the figure's angles back to 0.1″.
#include <cmath>
#include <random>
#include <string>

#include "fieldbook/readings.h"
#include "fieldbook/reduction.h"
#include "real_figures.h"

namespace kestavo::testing {

struct GeneratedBook {
  FigureBook book;
  std::array<double, 9> truth{};  // b(1)..b(8), degrees
};

// The targets at each station in the order their directions increase,
// each from the first by the angles between: A: P1, B (+b1), P2 (+b8).
inline GeneratedBook generateBook(const RealFigure& figure, std::mt19937& random, double noise, int rounds) {
  GeneratedBook g;
  for (int j = 1; j <= 8; ++j) {
    const double packed = std::stod(figure.angles[j - 1]);
    const double d = std::floor(packed + 1e-9), mm = std::floor((packed - d) * 100 + 1e-9);
    g.truth[j] = d + mm / 60 + ((packed - d) * 100 - mm) * 100 / 3600;
  }
  struct Layout {
    Role station;
    Role targets[3];
    int first, second;  // the angles from target 0 to 1 and from 1 to 2
  };
  const Layout layouts[] = {{Role::A, {Role::P1, Role::B, Role::P2}, 1, 8},
                            {Role::P1, {Role::B, Role::P2, Role::A}, 3, 2},
                            {Role::B, {Role::P2, Role::A, Role::P1}, 5, 4},
                            {Role::P2, {Role::B, Role::P1, Role::A}, 6, 7}};
  std::normal_distribution<double> error(0, noise);
  auto packedText = [](double deg) {
    deg = std::fmod(deg + 720, 360.0);
    return packedAngleText(deg);
  };
  for (const Layout& l : layouts) {
    const double direction[3] = {0, g.truth[l.first], g.truth[l.first] + g.truth[l.second]};
    for (int k = 0; k < rounds; ++k) {
      const double setting = 180.0 / rounds * k + 0.0137 * (k + 1);  // 度盘配置
      const double c = 7.0 / 3600;                                    // collimation, 2C = 14″
      Round round;
      for (int t = 0; t <= 3; ++t) {
        const int i = t % 3;
        const double e = error(random) / 3600, opposite = 0.5 * (t + 1) / 3600;
        round.readings.push_back({l.targets[i], packedText(setting + direction[i] + c + e + opposite),
                                  packedText(setting + direction[i] + 180 - c + e - opposite)});
        if (t == 2 && k % 2 == 1) break;  // every other round left unclosed
      }
      g.book[l.station].push_back(round);
    }
  }
  return g;
}

}  // namespace kestavo::testing
