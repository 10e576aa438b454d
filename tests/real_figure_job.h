#pragma once
// A figure of the independent transcription as the job holds it: its
// name, coordinates, point names and angles as typed.
#include "job/figure.h"
#include "real_figures.h"

namespace kestavo::testing {

inline kestavo::Figure jobFigure(const RealFigure& real) {
  kestavo::Figure f;
  f[Column::Name] = real.name;
  for (int k = 0; k < 4; ++k) f[coordinateColumn(k)] = real.coordinates[k];
  for (int i = 1; i <= 4; ++i) f[nameColumn(i)] = real.names[i - 1];
  for (int j = 1; j <= 8; ++j) f[angleColumn(j)] = real.angles[j - 1];
  return f;
}

}  // namespace kestavo::testing
