// Krüger's series on its own, for coord_cli_test.py to hold it to pyproj
// beside the command. "series_probe forward|inverse a rf H" (H the
// projection surface's height, m), then one "latitude longitude L0"
// (degrees) or "x y L0" (m, the easting with its 500 km; L0 the central
// meridian in degrees) a line on standard input; the results, every
// digit, on standard output.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "coord/grid_system.h"

int main(int argc, char** argv) {
  using namespace kestavo::coord;
  if (argc != 5) return 2;
  GridSystem system;
  system.ellipsoid = {"probe", "probe", std::atof(argv[2]), std::atof(argv[3]), ""};
  system.projectionHeight = std::atof(argv[4]);
  const bool forward = std::strcmp(argv[1], "forward") == 0;
  double u = 0, v = 0;
  while (std::scanf("%lf %lf %lf", &u, &v, &system.centralMeridian) == 3) {
    const SeriesProjection series(system);
    double p = 0, q = 0;
    if (!(forward ? series.forward(u, v, p, q) : series.inverse(u, v, p, q))) return 1;
    std::printf("%.17g %.17g\n", p, q);
  }
  return 0;
}
