#pragma once
// The Gauss–Krüger projection (the transverse Mercator with scale k0 on its
// central meridian) by Krüger's series in the third flattening n, taken to
// n⁶, as C. F. F. Karney gives it in "Transverse Mercator with an accuracy
// of a few nanometers", J. Geodesy 85 (2011) 475–485, eqs. (7)–(35): within
// 3,900 km of the central meridian it is exact to 5 nm. It needs the
// standard library alone, so that the page and the desktop compute alike.
namespace kestavo::coord {

struct GridPoint {
  double x = 0;            // northward from the equator, m
  double y = 0;            // eastward from the central meridian, m
  double convergence = 0;  // meridian convergence γ, the grid north's angle clockwise from true north, degrees
  double scale = 1;        // point scale k (k0 included)
};

struct GeographicPoint {
  double latitude = 0;    // degrees, north positive
  double longitude = 0;   // from the central meridian, degrees, east positive
};

class KruegerSeries {
 public:
  // a in metres, f the flattening, k0 the scale on the central meridian.
  KruegerSeries(double a, double f, double k0);

  // `latitude` and `longitude` (from the central meridian) in degrees.
  GridPoint forward(double latitude, double longitude) const;
  // x and y in metres as forward gives them.
  GeographicPoint inverse(double x, double y) const;

 private:
  static constexpr int kOrder = 6;  // the series to n⁶
  double a_;
  double e2_;  // first eccentricity squared
  double e_;
  double k0_;
  double rectifyingRadius_;       // A, eq. (14): the meridian's length is 2πA
  double alpha_[kOrder + 1] = {};  // eq. (35), from conformal to rectifying, 1-based
  double beta_[kOrder + 1] = {};   // eq. (36), back again

  double conformalTau(double tau) const;  // τ′ of τ = tan φ, eq. (7)
};

}  // namespace kestavo::coord
