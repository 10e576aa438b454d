#include "report/report.h"

// The report's verdicts in words: what went over its limit, what the field
// book holds, and the one-line conclusion a checker signs. Only text is
// built here, nothing thrown: in the page it is compiled without exception
// tables.
#include "report/report_format.h"
#include "standard/triangle_shape.h"

namespace kestavo {
std::vector<std::string> Report::overLimit() const {
  std::vector<std::string> over;
  auto seconds = [](double s) { return fixedText(s, kShownDecimals) + "″"; };
  for (int t = 1; t <= kTriangles; ++t)
    if (const auto v = closureVerdict(t); v && !v->within)
      over.push_back("三角形 T" + std::to_string(t) + " 闭合差 " +
                     seconds(*triangleClosure(t)) +
                     "，限差 ±" + shortestText(v->limit) + "″");
  if (const auto v = angleErrorVerdict(); v && !v->within)
    over.push_back("测角中误差 m_β " + seconds(statistics->mbeta) + "，限差 " +
                   shortestText(v->limit) + "″");
  if (const auto v = weakestSideVerdict(); v && !v->within)
    over.push_back("最弱边 " + sideName(statistics->weakest) + " 设计 " +
                   relativeText(statistics->relativeDesign[static_cast<int>(statistics->weakest)]) +
                   "（测角中误差 " + shortestText(gradeLimits(grade).angleError) + "″），限差 1/" +
                   shortestText(v->limit));
  if (const auto v = relativeErrorVerdict(); v && !v->within)
    over.push_back("扩大边 P1P2 的 1/m（窗口算法）" + *text(Field{26}) + "，限差 1/" +
                   shortestText(v->limit));
  if (shapeVerdict() == kOverLimit)
    over.push_back("图形最小角 " + dmsText(statistics->minAngle, 0) + "，不应小于 " +
                   shortestText(kTriangleAngleOddMin) + "°");
  return over;
}

std::vector<std::string> Report::bookFindings() const {
  if (!fieldBook) return {};
  return kestavo::bookFindings(typed, *fieldBook);
}

std::string Report::conclusion() const {
  if (end == ReportEnd::Unusable) return "结论：未能计算，没有评定。";
  if (end == ReportEnd::Stopped) return "结论：计算中止，没有评定。";
  const std::string suspect = suspectText();
  const std::vector<std::string> over = overLimit();
  const std::vector<std::string> book = bookFindings();
  auto joined = [](const std::vector<std::string>& items) {
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) line += (i ? "；" : "") + items[i];
    return line;
  };
  // What else the checker must read, after the suspect angle.
  std::string rest;
  const std::string gradeName = grade == Grade::None ? "" : gradeLimits(grade).name;
  if (!over.empty()) rest += "；超限" + (gradeName.empty() ? "" : "（" + gradeName + "）") + "：" + joined(over);
  if (!book.empty()) rest += "；手簿：" + joined(book);
  if (grade == Grade::None)
    return "结论：" + (suspect.empty() ? std::string("未发现粗差") : suspect) + rest + "（未评定等级）。";
  if (suspect.empty() && rest.empty()) return "结论：合格（" + gradeName + "）。";
  if (rest.empty()) return "结论：" + suspect + "；其余各项合格（" + gradeName + "）。";
  return "结论：" + (suspect.empty() ? rest.substr(std::string("；").size()) : suspect + rest) + "。";
}

bool Report::needsAttention() const {
  return statistics && (statistics->suspect != 0 || !overLimit().empty() || !bookFindings().empty());
}

}  // namespace kestavo
