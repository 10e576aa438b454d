#include "levelling/level_report.h"

#include <algorithm>
#include <cmath>

#include "report/report_format.h"
#include "standard/grade.h"

namespace kestavo::level {

std::optional<LevelGrade> reportGrade(const LevelNetwork& network, std::optional<LevelGrade> asked) {
  if (asked) return asked;
  return levelGradeNamed(network.detail(NetworkDetail::Grade));
}

LevelReport buildLevelReport(LevelNetwork network, std::optional<LevelGrade> grade, std::string when,
                             std::string version) {
  LevelReport r;
  r.grade = reportGrade(network, grade);
  r.adjustment = adjustLevelNetwork(network);
  r.routes = levelRoutes(network, r.grade);
  r.network = std::move(network);
  r.when = std::move(when);
  r.version = std::move(version);
  return r;
}

const char* LevelReport::unitErrorUnit() const {
  return network.apriori.by == RouteSize::Kilometres ? "mm/km" : "mm/站";
}

std::string LevelReport::suspectText() const {
  if (!adjustment.adjusted()) return {};
  if (!adjustment.undistinguished.empty()) {
    std::string numbers;
    for (int n : adjustment.undistinguished) numbers += (numbers.empty() ? "" : "、") + std::to_string(n);
    return "第 " + numbers + " 号观测 |w| 同为 " + fixedText(std::fabs(adjustment.line(adjustment.undistinguished[0])->w), 2) +
           "，大于 3.29：粗差在其中，检验无法区分是哪一个";
  }
  if (adjustment.suspect == 0) return {};
  const LevelLine& line = *adjustment.line(adjustment.suspect);
  const double e = adjustment.suspectError;
  return "第 " + std::to_string(line.number) + " 号观测（" + line.from + "→" + line.to + "）可能有粗差，估计值 " +
         (e > 0 ? "+" : "") + fixedText(e, 1) + " mm";
}

std::vector<std::string> LevelReport::overLimit() const {
  std::vector<std::string> out;
  for (const LevelRoute& route : routes.routes)
    if (!route.within)
      out.push_back("路线 " + std::to_string(route.number) + "（" + routeKindName(route.kind) + " " +
                    route.from() + "→" + route.to() + "）W = " + fixedText(route.W, 1) + " mm，限差 ±" +
                    fixedText(*route.limit, 1) + " mm");
  return out;
}

std::vector<std::string> LevelReport::leftOut() const {
  std::vector<std::string> out;
  for (const UnreachablePoint& p : network.unreachable) {
    std::string lines;
    for (std::size_t i = 0; i < p.lines.size(); ++i) lines += (i ? "、" : "") + std::to_string(p.lines[i]);
    out.push_back("点 " + p.name + " 没有水准路线连到已知高程点，连同其观测（第 " + lines + " 行）未参加平差");
  }
  return out;
}

std::string LevelReport::conclusion() const {
  if (!adjustment.adjusted()) return "结论：未能平差，没有评定（" + adjustment.problem + "）。";
  std::string left;
  for (const std::string& line : leftOut()) left += line + "；";
  // A failed χ² test is said as the plane network's conclusion says it.
  std::string chi2;
  if (adjustment.chi2.tested && !adjustment.chi2.passed)
    chi2 = "；s0 = " + fixedText(adjustment.s0, 2) + " " + unitErrorUnit() + "，其 χ² 检验不通过，与先验 m 不符";
  return "结论：" + left + verdict() + chi2 + "。";
}

std::string LevelReport::verdict() const {
  const std::string suspect = suspectText();
  if (!grade) return (suspect.empty() ? std::string("未发现粗差") : suspect) + "（未评定等级）";
  const std::string gradeName = levelGradeLimits(*grade).name;
  if (!closureLimit(*grade, network.apriori.by, 1))
    return (suspect.empty() ? std::string("未发现粗差") : suspect) + "；表 4.2.1 没有" + gradeName +
           "按测站数的闭合差限差，闭合差未评定";
  const std::vector<std::string> over = overLimit();
  // Routes with trigonometric lines at a grade table 4.3.2 does not list.
  const auto unjudged = std::count_if(routes.routes.begin(), routes.routes.end(), [](const LevelRoute& r) { return !r.limit; });
  const std::string note =
      unjudged ? "；表 4.3.2 没有" + gradeName + "的三角高程限差，" + std::to_string(unjudged) + " 条含三角高程的路线未评定" : "";
  if (suspect.empty() && over.empty()) return "合格（" + gradeName + "）" + note;
  std::string line = suspect;
  if (over.empty()) return line + "；其余各项合格（" + gradeName + "）" + note;
  if (!suspect.empty()) line += "；";
  line += std::string(kOverLimit) + "（" + gradeName + "）：";
  for (std::size_t i = 0; i < over.size(); ++i) line += (i ? "；" : "") + over[i];
  return line;
}

bool LevelReport::needsAttention() const {
  return adjustment.adjusted() && (adjustment.suspect != 0 || !adjustment.undistinguished.empty() ||
                                   !overLimit().empty() || !network.unreachable.empty());
}

}  // namespace kestavo::level
