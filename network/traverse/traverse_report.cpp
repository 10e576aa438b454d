#include "network/traverse/traverse_report.h"

#include <cmath>

#include "report/report_format.h"
#include "standard/grade.h"

namespace kestavo::net {
namespace {

std::string routeKey(size_t index) { return "trav." + std::to_string(index + 1) + "."; }

std::string routeName(size_t index) { return "导线 " + std::to_string(index + 1); }

std::string verdictText(bool within) { return within ? kWithinLimit : kOverLimit; }

// `value` and `limit` with as many decimals as it takes for them to read
// apart (one at least), so that "20.0″ > 20.0″" is never written.
std::pair<std::string, std::string> apart(double value, double limit, int decimals) {
  for (int d = decimals; d < decimals + 6; ++d) {
    std::string a = fixedText(value, d), b = fixedText(limit, d);
    if (a != b) return {a, b};
  }
  return {shortestText(value), shortestText(limit)};
}

std::string optionalText(const std::optional<double>& v, int decimals) {
  return v ? fixedText(*v, decimals) : "";
}

std::string optionalAngle(const std::optional<double>& v) { return v ? dmsText(*v, 1) : ""; }

std::string limitLine(const TraverseLimits& g) {
  return std::string("限差依据 ") + kTraverseLimitSource + "：" + g.name + "导线方位角闭合差 ±" +
         shortestText(g.closureCoefficient) + "√n″，导线全长相对闭合差 1/" + shortestText(g.relativeClosure) +
         "，导线长度 " + shortestText(g.routeLength) + " km，平均边长约 " + shortestText(g.meanSide) +
         " km，测角中误差 " + shortestText(g.angleError) + "″";
}

SheetSection summary(const TraverseCheck& check, const TraverseLimits* grade, const std::string& title) {
  SheetSection s;
  s.title = title;
  s.wide = true;
  s.lines.push_back(
      "路线按其在文件中首个测站的顺序编号。角度为左角（在测站上由后一点顺时针量至前一点），方位角闭合差 fβ "
      "反号平均分配（每角 −fβ/n），坐标增量闭合差 fx、fy 按边长比例反号分配；边长为往返观测的平均值；"
      "K = f/ΣD 写作 1/N，N 取 ΣD/f 的整数部分。");
  if (!check.network.junction.empty())
    s.lines.push_back("单结点导线网：结点 " + check.network.junction +
                      " 的方位角取各路线推算值按 1/n 加权平均，坐标按 1/ΣD 加权平均，各路线闭合差相对于此平均值。");
  for (const std::string& note : check.network.notes) s.lines.push_back(note + "。");
  s.lines.push_back(grade ? limitLine(*grade) : std::string("未指定导线等级，闭合差不评定。"));
  if (!check.sides.empty()) {
    int over = 0;
    for (const TwoEndSide& side : check.sides) over += side.over() ? 1 : 0;
    s.lines.push_back(std::string(kTwoEndRule) + "：往返观测的边 " + std::to_string(check.sides.size()) + " 条，" +
                      (over == 0 ? std::string("均在限差内。") : "超限 " + std::to_string(over) + " 条："));
    for (const TwoEndSide& side : check.sides)
      if (side.over()) s.lines.push_back(sideOverText(side) + "，超限。");
  }
  const auto& routes = check.network.routes;
  for (size_t k = 0; k < routes.size(); ++k) {
    const RouteClosure& c = check.closures[k];
    if (!routes[k].unchecked.empty())
      s.lines.push_back(routeName(k) + " 未计算闭合差：" + routes[k].unchecked + "。");
    else if (!c.angular)
      s.lines.push_back(routeName(k) + " 只有一端定向，只计算坐标闭合差。");
  }

  s.table.header = {"导线", "类型", "起点", "终点", "n", "边数", "长度(m)", "平均边长(m)", "fβ(″)",
                    "限差(″)", "fx(mm)", "fy(mm)", "f(mm)", "K", "限差", "结论"};
  for (size_t k = 0; k < routes.size(); ++k) {
    const TraverseRoute& r = routes[k];
    const RouteClosure& c = check.closures[k];
    std::vector<std::string> row{std::to_string(k + 1), routeKindName(r.kind), r.points.front(), r.points.back(),
                                 std::to_string(c.n), std::to_string(c.legs), fixedText(c.length, 3),
                                 fixedText(c.meanSide, 3)};
    RouteVerdict v = grade ? judgeRoute(c, *grade) : RouteVerdict{};
    row.push_back(c.angular ? fixedText(c.fb, 1) : "");
    row.push_back(c.angular && grade ? "±" + fixedText(v.fbLimit, 1) : "");
    row.push_back(c.linear ? fixedText(c.fx, 1) : "");
    row.push_back(c.linear ? fixedText(c.fy, 1) : "");
    row.push_back(c.linear ? fixedText(c.f, 1) : "");
    row.push_back(c.linear ? relativeText(c.N) : "");
    row.push_back(c.linear && grade ? "1/" + shortestText(grade->relativeClosure) : "");
    if (!r.unchecked.empty())
      row.push_back("未检核");
    else if (!grade)
      row.push_back("不评定");
    else
      row.push_back(verdictText(v.within()));
    s.table.rows.push_back(std::move(row));
  }
  return s;
}

SheetSection routeTable(const PlaneNetwork& network, const TraverseCheck& check, size_t k,
                        const std::map<std::string, PlanePoint>* rigorous) {
  const TraverseRoute& r = check.network.routes[k];
  const RouteClosure& c = check.closures[k];
  const TraverseTable t = traverseTable(network, r, c, rigorous && !rigorous->empty() ? rigorous : nullptr);
  SheetSection s;
  s.title = routeName(k) + " 计算表（" + routeKindName(r.kind) + " " + r.points.front() + "—" + r.points.back() + "）";
  s.wide = true;
  std::string closes;
  if (c.angular) closes += "fβ = " + fixedText(c.fb, 1) + "″，n = " + std::to_string(c.n) + "；";
  if (c.linear)
    closes += "fx = " + fixedText(c.fx, 1) + " mm，fy = " + fixedText(c.fy, 1) + " mm，f = " + fixedText(c.f, 1) +
              " mm，ΣD = " + fixedText(c.length, 3) + " m，K = " + relativeText(c.N);
  if (!closes.empty()) s.lines.push_back(closes);
  if (!r.unchecked.empty()) s.lines.push_back(r.unchecked + "；坐标为未经改正的推算值。");
  const bool compared = rigorous != nullptr && !rigorous->empty();
  s.table.header = {"点名", "观测角", "改正数(″)", "改正后角", "方位角", "边长(m)", "ΔX(m)", "ΔY(m)",
                    "vΔX(mm)", "vΔY(mm)", "改正后ΔX(m)", "改正后ΔY(m)", "X(m)", "Y(m)"};
  if (compared) {
    s.table.header.push_back("X−严密(mm)");
    s.table.header.push_back("Y−严密(mm)");
  }
  for (const TraverseTableRow& row : t.rows) {
    std::vector<std::string> cells{row.point,
                                   optionalAngle(row.observed),
                                   optionalText(row.correction, 1),
                                   optionalAngle(row.corrected),
                                   optionalAngle(row.azimuth),
                                   optionalText(row.side, 3),
                                   optionalText(row.dx, 3),
                                   optionalText(row.dy, 3),
                                   optionalText(row.vx, 1),
                                   optionalText(row.vy, 1),
                                   optionalText(row.correctedDx, 3),
                                   optionalText(row.correctedDy, 3),
                                   optionalText(row.x, 3),
                                   optionalText(row.y, 3)};
    if (compared) {
      cells.push_back(optionalText(row.fromRigorousX, 1));
      cells.push_back(optionalText(row.fromRigorousY, 1));
    }
    s.table.rows.push_back(std::move(cells));
  }
  std::vector<std::string> sum{"Σ",
                               c.n > 0 ? dmsText(t.observed, 1) : "",
                               c.angular ? fixedText(t.correction, 1) : "",
                               c.n > 0 ? dmsText(t.corrected, 1) : "",
                               "",
                               fixedText(t.sides, 3),
                               fixedText(t.dx, 3),
                               fixedText(t.dy, 3),
                               fixedText(t.vx, 1),
                               fixedText(t.vy, 1),
                               fixedText(t.correctedDx, 3),
                               fixedText(t.correctedDy, 3),
                               "",
                               ""};
  if (compared) sum.insert(sum.end(), {"", ""});
  s.table.rows.push_back(std::move(sum));
  return s;
}

}  // namespace

TraverseCheck checkTraverses(const PlaneNetwork& network) {
  TraverseCheck check;
  check.network = findTraverseRoutes(network);
  check.closures = traverseClosures(network, check.network);
  check.sides = twoEndSides(network);
  return check;
}

std::vector<ReportQuantity> traverseQuantities(const TraverseCheck& check, const TraverseLimits* grade) {
  std::vector<ReportQuantity> rows;
  const auto& routes = check.network.routes;
  for (size_t k = 0; k < routes.size(); ++k) {
    const TraverseRoute& r = routes[k];
    const RouteClosure& c = check.closures[k];
    const std::string key = routeKey(k);
    rows.push_back({key + "kind", routeKindName(r.kind), "text"});
    rows.push_back({key + "from", r.points.front(), "text"});
    rows.push_back({key + "to", r.points.back(), "text"});
    rows.push_back({key + "n", std::to_string(c.n), "count"});
    rows.push_back({key + "legs", std::to_string(c.legs), "count"});
    rows.push_back({key + "length", shortestText(c.length), "m"});
    rows.push_back({key + "mean_side", shortestText(c.meanSide), "m"});
    if (c.angular) rows.push_back({key + "fb", shortestText(c.fb), "s"});
    if (c.linear) {
      rows.push_back({key + "fx", shortestText(c.fx), "mm"});
      rows.push_back({key + "fy", shortestText(c.fy), "mm"});
      rows.push_back({key + "f", shortestText(c.f), "mm"});
      rows.push_back({key + "K", shortestText(c.N), ""});
    }
    if (!grade) continue;
    const RouteVerdict v = judgeRoute(c, *grade);
    if (c.angular) rows.push_back({"check." + key + "fb", verdictText(v.fbWithin), "text"});
    if (c.linear) {
      rows.push_back({"check." + key + "K", verdictText(v.kWithin), "text"});
      rows.push_back({"check." + key + "length", verdictText(v.lengthWithin), "text"});
    }
  }
  return rows;
}

std::vector<std::string> traverseOverLimits(const TraverseCheck& check, const TraverseLimits& grade) {
  std::vector<std::string> lines;
  for (size_t k = 0; k < check.closures.size(); ++k) {
    const RouteClosure& c = check.closures[k];
    const RouteVerdict v = judgeRoute(c, grade);
    if (!v.fbWithin) {
      const double limit = c.fb < 0 ? -v.fbLimit : v.fbLimit;
      auto [value, bound] = apart(c.fb, limit, 1);
      lines.push_back(routeName(k) + " 角度闭合差 " + value + "″ " + (c.fb < 0 ? "< " : "> ") + bound + "″");
    }
    if (!v.kWithin)
      lines.push_back(routeName(k) + " 相对闭合差 " + relativeText(c.N) + " > 1/" + shortestText(grade.relativeClosure));
    if (!v.lengthWithin) {
      auto [value, bound] = apart(c.length / 1000, grade.routeLength, 2);
      lines.push_back(routeName(k) + " 导线长度 " + value + " km > " + bound + " km");
    }
  }
  return lines;
}

std::vector<SheetSection> traverseSections(const PlaneNetwork& network, const TraverseCheck& check,
                                           const TraverseLimits* grade,
                                           const std::map<std::string, PlanePoint>* rigorous,
                                           const std::string& title) {
  std::vector<SheetSection> sections;
  if (check.network.routes.empty() && check.network.notes.empty()) return sections;
  sections.push_back(summary(check, grade, title));
  for (size_t k = 0; k < check.network.routes.size(); ++k)
    sections.push_back(routeTable(network, check, k, rigorous));
  return sections;
}

}  // namespace kestavo::net
