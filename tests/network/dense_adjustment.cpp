// The dense textbook adjustment, compiled once for every test that checks
// the engine against it (Eigen's dense code is slow to compile).
#include "network/dense_adjustment.h"

#include <Eigen/Dense>

namespace kestavo::net::testing {

namespace dense {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerSecond = kPi / (180 * 3600);

inline double wrapRadians(double a) {
  while (a > kPi) a -= 2 * kPi;
  while (a <= -kPi) a += 2 * kPi;
  return a;
}

}  // namespace dense

DenseAdjustment denseAdjustment(const PlaneNetwork& network,
                                const std::map<std::string, std::pair<double, double>>& start) {
  using dense::kPi;
  using dense::kRadiansPerSecond;
  using dense::wrapRadians;
  std::map<std::string, std::pair<double, double>> at = start;
  std::map<std::string, int> column;  // X's column; Y's is the next
  int n = 0;
  for (const std::string& name : network.newPoints()) {
    column[name] = n;
    n += 2;
  }
  std::vector<int> zColumn;
  std::vector<double> z;  // each set's orientation, radians
  for (const ObservationSet& set : network.sets) {
    bool directions = false;
    for (const Observation& o : set.observations) directions |= o.kind == ObservationKind::Direction;
    zColumn.push_back(directions ? n++ : -1);
    z.push_back(0);
    for (const Observation& o : set.observations)
      if (o.kind == ObservationKind::Direction) {
        const auto [x0, y0] = at.at(set.station);
        const auto [x1, y1] = at.at(o.target);
        z.back() = std::atan2(y1 - y0, x1 - x0) - o.value * kPi / 180;
        break;
      }
  }
  const int m = network.observationCount();
  Eigen::MatrixXd A(m, n);
  Eigen::VectorXd l(m), sigma(m);  // radians or metres
  DenseAdjustment result;
  Eigen::MatrixXd Ninv;
  for (int iteration = 0; iteration < 20; ++iteration) {
    A.setZero();
    int i = 0;
    for (std::size_t s = 0; s < network.sets.size(); ++s) {
      const ObservationSet& set = network.sets[s];
      for (const Observation& o : set.observations) {
        const auto [x0, y0] = at.at(set.station);
        const auto [x1, y1] = at.at(o.target);
        const double dx = x1 - x0, dy = y1 - y0, d2 = dx * dx + dy * dy, d = std::sqrt(d2);
        double gx, gy;  // derivative with respect to the target's X, Y
        if (o.kind == ObservationKind::Distance) {
          gx = dx / d;
          gy = dy / d;
          l[i] = o.value - d;
          sigma[i] = (network.apriori.distanceA + network.apriori.distanceB * o.value / 1000) / 1000;
        } else {
          gx = -dy / d2;
          gy = dx / d2;
          double computed = std::atan2(dy, dx);
          if (o.kind == ObservationKind::Direction) {
            computed -= z[s];
            A(i, zColumn[s]) = -1;
          }
          l[i] = wrapRadians(o.value * kPi / 180 - computed);
          sigma[i] = network.apriori.direction * kRadiansPerSecond;
        }
        if (column.count(o.target)) {
          A(i, column[o.target]) += gx;
          A(i, column[o.target] + 1) += gy;
        }
        if (column.count(set.station)) {
          A(i, column[set.station]) -= gx;
          A(i, column[set.station] + 1) -= gy;
        }
        ++i;
      }
    }
    const Eigen::VectorXd p = sigma.array().square().inverse();
    const Eigen::MatrixXd N = A.transpose() * p.asDiagonal() * A;
    Eigen::FullPivLU<Eigen::MatrixXd> lu(N);
    if (!lu.isInvertible()) return result;
    Ninv = lu.inverse();
    const Eigen::VectorXd x = Ninv * (A.transpose() * p.asDiagonal() * l);
    double largest = 0;
    for (const auto& [name, c] : column) {
      at[name].first += x[c];
      at[name].second += x[c + 1];
      largest = std::max({largest, std::fabs(x[c]), std::fabs(x[c + 1])});
    }
    for (std::size_t s = 0; s < z.size(); ++s)
      if (zColumn[s] >= 0) z[s] += x[zColumn[s]];
    const Eigen::VectorXd v = A * x - l;
    if (largest < 1e-6 && iteration > 0) {
      result.solved = true;
      result.dof = m - n;
      const double variance = v.dot(p.asDiagonal() * v) / result.dof;  // σ̂0², dimensionless
      result.s0 = network.apriori.direction * std::sqrt(variance);
      const Eigen::MatrixXd Qvv = Eigen::MatrixXd(p.cwiseInverse().asDiagonal()) - A * Ninv * A.transpose();
      i = 0;
      for (const ObservationSet& set : network.sets)
        for (const Observation& o : set.observations) {
          const double unit = o.kind == ObservationKind::Distance ? 1000 : 1 / kRadiansPerSecond;
          const double r = Qvv(i, i) * p[i];
          result.v.push_back(v[i] * unit);
          result.r.push_back(r);
          result.w.push_back(r > 1e-10 ? v[i] / (sigma[i] * std::sqrt(r)) : 0);
          (void)set;
          ++i;
        }
      for (const auto& [name, c] : column) {
        DensePoint q;
        q.x = at[name].first;
        q.y = at[name].second;
        const Eigen::Matrix2d covariance = variance * Ninv.block<2, 2>(c, c) * 1e6;  // mm²
        q.mx = std::sqrt(covariance(0, 0));
        q.my = std::sqrt(covariance(1, 1));
        Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> axes(covariance);
        q.a = std::sqrt(axes.eigenvalues()[1]);
        q.b = std::sqrt(std::max(axes.eigenvalues()[0], 0.0));
        const Eigen::Vector2d major = axes.eigenvectors().col(1);
        double phi = std::atan2(major[1], major[0]) * 180 / kPi;  // from X towards Y
        while (phi < 0) phi += 180;
        while (phi >= 180) phi -= 180;
        q.phi = phi;
        result.points[name] = q;
      }
      return result;
    }
  }
  return result;
}

}  // namespace kestavo::net::testing
