#include "network/report/network_verdict.h"

#include <cmath>
#include <map>

#include "network/traverse/traverse_report.h"
#include "report/report_format.h"

namespace kestavo::net {
namespace {

// An angle is the difference of two directions observed alike: its
// standard error is √2 times a direction's.
const double kAnglePerDirection = std::sqrt(2.0);

std::string signedText(double value) { return (value >= 0 ? "+" : "") + fixedText(value, 1); }

}  // namespace

const char* kindName(ObservationKind kind) {
  switch (kind) {
    case ObservationKind::Direction: return "方向";
    case ObservationKind::Distance: return "距离";
    case ObservationKind::Azimuth: return "方位角";
  }
  return "";
}

const char* residualUnit(ObservationKind kind) {
  return kind == ObservationKind::Distance ? " 毫米" : "″";
}

const char* residualCsvUnit(ObservationKind kind) {
  return kind == ObservationKind::Distance ? "mm" : "s";
}

std::string observationLabel(const NetworkAdjustment& adjustment, int number) {
  std::string label = "第 " + std::to_string(number) + " 号观测";
  if (number < 1 || number > static_cast<int>(adjustment.observations.size())) return label;
  const AdjustedObservation& o = adjustment.observations[number - 1];
  return label + "（" + o.station + "→" + o.target + " " + kindName(o.kind) + "）";
}

// The one place where the traverse closures (and anything else computed
// from the same network) join the report.
NetworkAddenda networkAddenda(const PlaneNetwork& network, const NetworkAdjustment& adjustment, NetworkGrade grade) {
  NetworkAddenda out;
  const TraverseCheck check = checkTraverses(network);
  const TraverseLimits* limits = grade ? &traverseLimits(*grade) : nullptr;
  // Each new point's traverse coordinates are shown against the rigorous ones.
  std::map<std::string, PlanePoint> rigorous;
  for (const AdjustedPoint& p : adjustment.points) rigorous[p.name] = {p.x, p.y};
  out.sections = traverseSections(network, check, limits, &rigorous);
  out.rows = traverseQuantities(check, limits);
  if (limits) out.overLimits = traverseOverLimits(check, *limits);
  return out;
}

NetworkVerdict judgeNetwork(const NetworkAdjustment& adjustment, NetworkGrade grade,
                            const std::vector<std::string>& addendaOverLimits) {
  NetworkVerdict v;
  v.grade = grade;
  v.unchecked = adjustment.dof <= 0;
  v.angleError = kAnglePerDirection * adjustment.s0;
  if (grade && !v.unchecked) {
    const double limit = traverseLimits(*grade).angleError;
    // A value equal to its limit is within it.
    v.angleOver = v.angleError > limit;
    if (v.angleOver)
      v.over.push_back("测角中误差 " + fixedText(v.angleError, 2) + "″ > " + shortestText(limit) + "″");
  }
  if (grade) v.over.insert(v.over.end(), addendaOverLimits.begin(), addendaOverLimits.end());
  if (adjustment.suspect > 0) {
    const auto& o = adjustment.observations[adjustment.suspect - 1];
    v.suspect = observationLabel(adjustment, adjustment.suspect) + "可能有粗差，约 " +
                signedText(adjustment.suspectError) + residualUnit(o.kind);
  }

  const std::string gradeName = grade ? traverseLimits(*grade).name : "";
  std::string c = "结论：";
  if (v.unchecked) {
    c += "没有多余观测，观测无检核，精度无从评定";
    if (!v.over.empty()) c += "；超限（" + gradeName + "）：";
    for (std::size_t i = 0; i < v.over.size(); ++i) c += (i ? "；" : "") + v.over[i];
    v.conclusion = c + "。";
    return v;
  }
  if (v.suspect.empty() && v.over.empty()) {
    c += !grade ? "未发现粗差（未评定等级）" : "合格（" + gradeName + "）";
  } else {
    c += v.suspect;
    if (v.over.empty()) {
      c += !grade ? "（未评定等级）" : "；其余各项合格（" + gradeName + "）";
    } else {
      if (!v.suspect.empty()) c += "；";
      c += "超限（" + gradeName + "）：";
      for (std::size_t i = 0; i < v.over.size(); ++i) c += (i ? "；" : "") + v.over[i];
    }
  }
  if (!adjustment.chi2.passed)
    c += "；s0 = " + fixedText(adjustment.s0, 2) + "″，其 χ² 检验不通过，与先验 mβ 不符";
  v.conclusion = c + "。";
  return v;
}

}  // namespace kestavo::net
