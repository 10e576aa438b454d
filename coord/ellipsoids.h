#pragma once
// The reference ellipsoids of the coordinate systems Chinese control
// surveys meet: CGCS2000 (the national system since 2008), Xi'an 1980
// (IAG-75), Beijing 1954 (Krassovsky) and WGS 84 (GNSS results).
#include <optional>
#include <string_view>

namespace kestavo::coord {

struct Ellipsoid {
  const char* key;       // "cgcs2000", as the command line names it
  const char* name;      // "CGCS2000", as the report names it
  double a;              // semi-major axis, m
  double inverseFlattening;  // 1/f
  const char* source;    // where the two constants are defined
};

inline constexpr Ellipsoid kEllipsoids[] = {
    {"cgcs2000", "2000 国家大地坐标系（CGCS2000）", 6378137.0, 298.257222101, "CGCS2000 椭球：a = 6378137 m，1/f = 298.257222101"},
    {"xian80", "1980 西安坐标系（IAG-75 椭球）", 6378140.0, 298.257, "IAG-75 椭球：a = 6378140 m，1/f = 298.257"},
    {"beijing54", "1954 北京坐标系（克拉索夫斯基椭球）", 6378245.0, 298.3, "克拉索夫斯基椭球：a = 6378245 m，1/f = 298.3"},
    {"wgs84", "WGS 84", 6378137.0, 298.257223563, "WGS 84 椭球：a = 6378137 m，1/f = 298.257223563"},
};

// The ellipsoid of a command-line key; nullopt for any other text.
std::optional<Ellipsoid> ellipsoidNamed(std::string_view key);

}  // namespace kestavo::coord
