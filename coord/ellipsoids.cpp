#include "coord/ellipsoids.h"

namespace kestavo::coord {

std::optional<Ellipsoid> ellipsoidNamed(std::string_view key) {
  for (const Ellipsoid& e : kEllipsoids)
    if (key == e.key) return e;
  return std::nullopt;
}

}  // namespace kestavo::coord
