#pragma once
// An independent parametric adjustment of a level network for the tests:
// dense matrices (Eigen), metres, the textbook formulas written out
// (N = AᵀPA, x = N⁻¹AᵀPl, Qvv = P⁻¹ − A N⁻¹ Aᵀ, rᵢ = (Qvv P)ᵢᵢ), without
// approximate heights and without anything of the program but its input.
#include <Eigen/Dense>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace kestavo::level::testing {

struct DenseLine {
  std::string from, to;
  double dh;    // m
  double size;  // km or stations; a trigonometric line's horizontal length, km
  bool trigonometric = false;  // σ = m·D, p = 1/D², instead of m√L, 1/L
};

struct DenseResult {
  std::map<std::string, double> height;  // m, new points
  std::map<std::string, double> mH;      // mm, a posteriori (a priori m when dof is 0)
  std::vector<double> v;                 // mm
  std::vector<double> r, w;
  double vtpv = 0;  // mm² per unit weight
  double s0 = 0;    // mm per km or station
  int dof = 0;
};

inline DenseResult denseLevelling(const std::map<std::string, double>& known, const std::vector<DenseLine>& lines,
                                  double m) {
  std::map<std::string, int> unknown;
  for (const DenseLine& l : lines)
    for (const std::string* name : {&l.from, &l.to})
      if (!known.count(*name) && !unknown.count(*name)) {
        const int next = static_cast<int>(unknown.size());
        unknown[*name] = next;
      }
  const int u = static_cast<int>(unknown.size()), n = static_cast<int>(lines.size());
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(n, u);
  Eigen::VectorXd l(n), p(n);
  for (int i = 0; i < n; ++i) {
    const DenseLine& line = lines[i];
    l(i) = line.dh;
    if (known.count(line.to)) l(i) -= known.at(line.to);
    else A(i, unknown.at(line.to)) += 1;
    if (known.count(line.from)) l(i) += known.at(line.from);
    else A(i, unknown.at(line.from)) -= 1;
    p(i) = line.trigonometric ? 1 / (line.size * line.size) : 1 / line.size;
  }
  const Eigen::MatrixXd N = A.transpose() * p.asDiagonal() * A;
  const Eigen::MatrixXd Q = N.inverse();
  const Eigen::VectorXd x = Q * (A.transpose() * p.asDiagonal() * l);
  const Eigen::VectorXd v = A * x - l;
  const Eigen::MatrixXd Qvv = Eigen::MatrixXd(p.cwiseInverse().asDiagonal()) - A * Q * A.transpose();
  DenseResult out;
  out.dof = n - u;
  out.vtpv = 1e6 * v.dot(p.asDiagonal() * v);
  out.s0 = out.dof > 0 ? std::sqrt(out.vtpv / out.dof) : 0;
  const double unit = out.dof > 0 ? out.s0 : m;
  for (const auto& [name, k] : unknown) {
    out.height[name] = x(k);
    out.mH[name] = unit * std::sqrt(Q(k, k));
  }
  for (int i = 0; i < n; ++i) {
    out.v.push_back(1000 * v(i));
    out.r.push_back(Qvv(i, i) * p(i));
    const double sigma = lines[i].trigonometric ? m * lines[i].size : m * std::sqrt(lines[i].size);
    out.w.push_back(out.r[i] > 1e-12 ? out.v[i] / (sigma * std::sqrt(out.r[i])) : 0);
  }
  return out;
}

}  // namespace kestavo::level::testing
