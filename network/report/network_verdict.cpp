#include "network/report/network_verdict.h"

#include <cmath>
#include <map>

#include "network/traverse/side_differences.h"
#include "network/traverse/traverse_report.h"
#include "report/report_format.h"

namespace kestavo::net {
namespace {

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
  const AdjustedObservation* found = adjustment.observation(number);
  if (!found) return label;
  const AdjustedObservation& o = *found;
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
  for (const TwoEndSide& side : check.sides)
    if (side.over()) out.sidesOver.push_back(sideOverText(side));
  out.angle = estimateAngleError(network, adjustment, check);
  return out;
}

std::string suspectText(const NetworkAdjustment& adjustment) {
  const AdjustedObservation* o = adjustment.observation(adjustment.suspect);
  if (!o) return "";
  const std::string estimate = "可能有粗差，约 ";
  if (o->kind == ObservationKind::Direction) {
    std::vector<const AdjustedObservation*> directions;
    for (const AdjustedObservation& d : adjustment.observations)
      if (d.set == o->set && d.kind == ObservationKind::Direction) directions.push_back(&d);
    if (directions.size() == 2) {
      // The angle from the set's first direction to its second: an error
      // in the second is the angle's, one in the first is it reversed.
      const AdjustedObservation &first = *directions[0], &second = *directions[1];
      const double error = o == &second ? adjustment.suspectError : -adjustment.suspectError;
      return "测站 " + o->station + " 的水平角 " + first.target + "—" + o->station + "—" + second.target + " " + estimate +
             signedText(error) + residualUnit(o->kind);
    }
  }
  return observationLabel(adjustment, adjustment.suspect) + estimate + signedText(adjustment.suspectError) +
         residualUnit(o->kind);
}

NetworkVerdict judgeNetwork(const NetworkAdjustment& adjustment, NetworkGrade grade, const NetworkAddenda& addenda) {
  NetworkVerdict v;
  v.grade = grade;
  v.unchecked = adjustment.dof <= 0;
  const AngleErrorEstimate& angle = addenda.angle;
  v.angleShown = !v.unchecked && angle.anyShown();
  v.angleError = v.angleShown ? angle.shown() : 0;
  v.angleJudged = v.angleShown && angle.judged != AngleBasis::None;
  if (grade && v.angleJudged) {
    const double limit = traverseLimits(*grade).angleError;
    // A value equal to its limit is within it.
    v.angleOver = v.angleError > limit;
    if (v.angleOver)
      v.over.push_back("测角中误差 " + fixedText(v.angleError, 2) + "″ > " + shortestText(limit) + "″");
  }
  if (grade) v.over.insert(v.over.end(), addenda.overLimits.begin(), addenda.overLimits.end());
  v.over.insert(v.over.end(), addenda.sidesOver.begin(), addenda.sidesOver.end());
  v.suspect = suspectText(adjustment);
  for (const LeftOutPoint& p : adjustment.leftOut) {
    std::string lines;
    for (std::size_t i = 0; i < p.lines.size(); ++i) lines += (i ? "、" : "") + std::to_string(p.lines[i]);
    v.leftOut.push_back("点 " + p.name + " 无法定位，连同其观测（第 " + lines + " 行）未参加平差");
  }

  const std::string gradeName = grade ? traverseLimits(*grade).name : "";
  const std::string overHead = grade ? "超限（" + gradeName + "）：" : std::string("超限：");
  std::string c = "结论：";
  for (const std::string& left : v.leftOut) c += left + "；";
  if (v.unchecked) {
    c += "没有多余观测，观测无检核，精度无从评定";
    if (!v.over.empty()) c += "；" + overHead;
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
      c += overHead;
      for (std::size_t i = 0; i < v.over.size(); ++i) c += (i ? "；" : "") + v.over[i];
      if (!grade) c += "（未评定等级）";
    }
  }
  if (!adjustment.chi2.passed)
    c += "；s0 = " + fixedText(adjustment.s0, 2) + "″，其 χ² 检验不通过，与先验 mβ 不符";
  v.conclusion = c + "。";
  return v;
}

}  // namespace kestavo::net
