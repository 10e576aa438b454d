#pragma once
// A Gauss–Krüger system projected by PROJ (Debian's libproj), the field's
// library: its tmerc by Poder and Engsager's extended Krüger series, which
// pyproj and every GIS on the engineer's desk compute too. Native builds
// only; the page has the series of coord/gauss_kruger.h.
#include <memory>
#include <string>

#include "coord/grid_system.h"

namespace kestavo::coord {

class ProjProjection : public Projection {
 public:
  // Empty `problem` when PROJ took the system; otherwise why not.
  ProjProjection(const GridSystem& system, std::string& problem);
  ~ProjProjection() override;
  bool forward(double latitude, double longitude, double& x, double& y) const override;
  bool inverse(double x, double y, double& latitude, double& longitude) const override;
  std::string method() const override;

  // The PROJ string of the system (without the zone prefix, which the
  // written Y carries on its own).
  static std::string definition(const GridSystem& system);

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace kestavo::coord
