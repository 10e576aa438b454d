#include "levelling/level_sheet.h"

#include <algorithm>
#include <cmath>

#include "levelling/level_plot.h"
#include "report/report_format.h"
#include "report/report_render.h"
#include "standard/grade.h"
#include "standard/trig_levelling.h"

namespace kestavo::level {
namespace {

constexpr int kHeightDecimals = 4;      // heights and height differences, 0.1 mm
constexpr int kMillimetreDecimals = 1;  // v, W, limits, 0.1 mm
constexpr int kErrorDecimals = 2;       // mH, s0, 0.01 mm
constexpr int kRouteNamesShown = 8;     // a longer route is written by its ends and its count of points

std::string signedMm(double mm) { return (mm > 0 ? "+" : "") + fixedText(mm, kMillimetreDecimals); }

std::string sizeHeader(const LevelNetwork& n) {
  return n.apriori.by == RouteSize::Kilometres ? "长度（km）" : "测站数";
}

std::string sizeText(const LevelNetwork& n, double size) {
  return n.apriori.by == RouteSize::Kilometres ? fixedText(size, 3) : shortestText(size);
}

std::string routePath(const LevelRoute& route) {
  const auto& p = route.points;
  if (p.size() <= static_cast<std::size_t>(kRouteNamesShown)) {
    std::string out;
    for (std::size_t i = 0; i < p.size(); ++i) out += (i ? "→" : "") + p[i];
    return out;
  }
  return p.front() + "→" + p[1] + "→…→" + p[p.size() - 2] + "→" + p.back() + "（" + std::to_string(p.size()) +
         " 点）";
}

SheetSection heights(const LevelReport& r) {
  SheetSection s{"高程成果表", {}, {{"点名", "类别", "高程（米）", "mH（毫米）"}, {}}, false, true};
  for (const LevelPoint& p : r.adjustment.points)
    s.table.rows.push_back({p.name, p.known ? "已知" : "新点", fixedText(p.height, kHeightDecimals),
                            p.known ? "" : fixedText(p.mH, kErrorDecimals)});
  if (r.adjustment.dof == 0)
    s.lines.push_back("没有多余观测，mH 按先验中误差 m 计算。");
  return s;
}

std::string remark(const LevelAdjustment& a, const LevelLine& l) {
  if (l.number == a.suspect) return "可能有粗差";
  for (int n : a.undistinguished)
    if (n == l.number) return "粗差在同组之中";
  return l.r == 0 ? "无检核" : "";
}

SheetSection lines(const LevelReport& r) {
  SheetSection s{"高差观测与改正",
                 {},
                 {{"编号", "起点", "终点", "观测高差（米）", sizeHeader(r.network), "v（毫米）", "平差高差（米）", "r",
                   "w", "备注"},
                  {}}};
  for (const LevelLine& l : r.adjustment.lines)
    s.table.rows.push_back({std::to_string(l.number), l.from, l.to, fixedText(l.observed, kHeightDecimals + 1),
                            sizeText(r.network, l.size), signedMm(l.v),
                            fixedText(l.adjusted, kHeightDecimals + 1), fixedText(l.r, 3), fixedText(l.w, 2),
                            remark(r.adjustment, l)});
  return s;
}

SheetSection closures(const LevelReport& r) {
  const bool byKm = r.network.apriori.by == RouteSize::Kilometres;
  SheetSection s{"路线闭合差",
                 {},
                 {{"路线", "类型", "经过", byKm ? "L（km）" : "n（站）", "W（毫米）", "限差（毫米）", "评定"}, {}}};
  s.lines.push_back("取路线的生成树（各已知点视为一点，先取新点之间的路线），每条树外路线与树中路线构成一条附合路线"
                    "（W = Σh − (H终 − H始)）、闭合路线或新点之间的闭合环（W = Σh）；共 " +
                    std::to_string(r.routes.routes.size()) + " 条，与多余观测数相同，合为全网的检核。");
  if (r.routes.unchecked > 0)
    s.lines.push_back("另有 " + std::to_string(r.routes.unchecked) + " 条支线路线没有闭合差检核。");
  if (r.grade) {
    const LevelGradeLimits& g = levelGradeLimits(*r.grade);
    const double perRoot = byKm ? g.perKm : g.perStation;
    if (perRoot > 0)
      s.lines.push_back(std::string("限差：") + g.name + " ±" + shortestText(perRoot) + (byKm ? "√L" : "√n") +
                        " 毫米（" + (byKm ? "平地，L 为路线长度 km" : "山地，n 为测站数") + "），依据 " +
                        kLevelGradeSource + "；等于限差为合格。");
    else
      s.lines.push_back(std::string("表 4.2.1 没有") + g.name + "按测站数的闭合差限差，闭合差未评定。");
    if (std::any_of(r.network.lines.begin(), r.network.lines.end(), [](const auto& l) { return l.trigonometric; })) {
      const bool listed = *r.grade == LevelGrade::Fourth || *r.grade == LevelGrade::Fifth;
      const TrigLimits& t = trigLimits(*r.grade == LevelGrade::Fifth ? TrigGrade::Fifth : TrigGrade::Fourth);
      s.lines.push_back(listed ? std::string("含三角高程（T）边的路线：") + g.name + " ±" + shortestText(t.closurePerKm) +
                                     "√ΣD 毫米（ΣD 为路线长度 km），依据 " + kTrigLevellingSource + "。"
                               : std::string("表 4.3.2 没有") + g.name + "的三角高程限差，含三角高程（T）边的路线未评定。");
    }
  }
  if (r.routes.routes.empty()) s.lines.push_back("没有可单独计算闭合差的路线或闭合环。");
  for (const LevelRoute& route : r.routes.routes)
    s.table.rows.push_back({std::to_string(route.number), routeKindName(route.kind), routePath(route),
                            sizeText(r.network, route.size), signedMm(route.W),
                            route.limit ? "±" + fixedText(*route.limit, kMillimetreDecimals) : "",
                            route.limit ? (route.within ? kWithinLimit : kOverLimit) : ""});
  return s;
}

SheetSection precision(const LevelReport& r) {
  const LevelAdjustment& a = r.adjustment;
  const std::string unit = r.unitErrorUnit();
  SheetSection s{"精度评定", {}, {{"项目", "数值"}, {}}};
  s.table.rows.push_back({"已知点 / 新点 / 观测数", std::to_string(r.network.benchmarks.size()) + " / " +
                                                   std::to_string(a.points.size() - r.network.benchmarks.size()) +
                                                   " / " + std::to_string(a.lines.size())});
  s.table.rows.push_back({"多余观测数", std::to_string(a.dof)});
  s.table.rows.push_back({"先验中误差 m", shortestText(r.network.apriori.m) + " " + unit});
  if (a.dof > 0) {
    s.table.rows.push_back({"验后单位权中误差 s0 = √(vᵀPv / r)", fixedText(a.s0, kErrorDecimals) + " " + unit});
    s.table.rows.push_back({"χ² 检验（双侧，α = 0.05）",
                            "vᵀPv / m² = " + fixedText(a.chi2.statistic, 2) + "，区间 [" +
                                fixedText(a.chi2.lower, 2) + ", " + fixedText(a.chi2.upper, 2) + "]，" +
                                (a.chi2.passed ? "通过" : "不通过")});
  } else {
    s.table.rows.push_back({"验后单位权中误差 s0", "无多余观测，不计算，不检验"});
  }
  if (const LevelPoint* weak = a.point(a.weakest))
    s.table.rows.push_back({"最弱点", weak->name + "，mH = " + fixedText(weak->mH, kErrorDecimals) + " 毫米"});
  s.lines.push_back("权 p = 1/" + std::string(r.network.apriori.by == RouteSize::Kilometres ? "L" : "n") +
                    "，单位权为 1 " + (r.network.apriori.by == RouteSize::Kilometres ? "km" : "测站") +
                    "的水准测量；mH = s0 √Q（间接平差）。");
  if (std::any_of(r.network.lines.begin(), r.network.lines.end(), [](const auto& l) { return l.trigonometric; }))
    s.lines.push_back(std::string("三角高程（T）的边：权 p = 1/D²（D 为平距，km），σ = m·D；路线闭合差按") +
                      kTrigLevellingSource + "。");
  return s;
}

SheetSection snooping(const LevelReport& r) {
  SheetSection s{"粗差探测", {}, {}};
  const bool trigonometric =
      std::any_of(r.network.lines.begin(), r.network.lines.end(), [](const auto& l) { return l.trigonometric; });
  s.lines.push_back("数据探测法（Baarda）：w = v / (σ √r)，σ = m√" +
                    std::string(r.network.apriori.by == RouteSize::Kilometres ? "L" : "n") +
                    (trigonometric ? "（三角高程边 σ = m·D）" : "") +
                    "，|w| 最大且大于 3.29（双侧，α = 0.001）的观测可能有粗差，估计值 ∇ = −v / r。");
  const std::string suspect = r.suspectText();
  s.lines.push_back(suspect.empty() ? "没有发现粗差。" : suspect + "，请核对观测手簿。");
  return s;
}

SheetSection drawing(const LevelReport& r) {
  SheetSection s{"水准路线略图", {}, {}, true};
  if (r.adjustment.points.size() > kMostDrawnPoints)
    s = {"水准路线略图", {"点数多于 " + std::to_string(kMostDrawnPoints) + " 个，略图从略。"}, {}};
  else
    s.lines.push_back("示意图，不按比例：▲ 已知点，○ 新点，按距第一个已知点的测段数分列；红线为可能有粗差的观测。");
  return s;
}

SheetSection signOff(const LevelReport& r) {
  SheetSection s{"签署", {}, {{"", "姓名", "签名", "日期"}, {}}};
  constexpr const char* kBlank = "＿＿＿＿＿＿";
  const std::pair<const char*, NetworkDetail> roles[] = {
      {"计算者", NetworkDetail::Computer}, {"检查者", NetworkDetail::Checker}, {"审核者", NetworkDetail::Reviewer}};
  for (const auto& [role, detail] : roles) {
    const std::string& name = r.network.detail(detail);
    s.table.rows.push_back({role, name.empty() ? kBlank : name, kBlank, kBlank});
  }
  return s;
}

}  // namespace

Sheet levelSheet(const LevelReport& r) {
  Sheet sheet;
  sheet.heading = kLevelReportHeading;
  sheet.lines.push_back("水准网：" + r.title);
  const std::pair<const char*, NetworkDetail> details[] = {{"项目名称", NetworkDetail::Project},
                                                           {"高程系统", NetworkDetail::Grid},
                                                           {"仪器型号及编号", NetworkDetail::Instrument},
                                                           {"观测者", NetworkDetail::Observer},
                                                           {"观测日期", NetworkDetail::Observed}};
  for (const auto& [label, detail] : details)
    if (!r.network.detail(detail).empty() && r.network.detail(detail) != r.title) sheet.lines.push_back(std::string(label) + "：" + r.network.detail(detail));
  sheet.lines.push_back("计算时间：" + r.when);
  sheet.lines.push_back("程序版本：Kestavo " + r.version);
  sheet.lines.push_back(r.grade ? std::string("等级：") + levelGradeLimits(*r.grade).name + "（限差依据 " +
                                      kLevelGradeSource + "）"
                                : std::string("等级：不评定"));
  sheet.lines.push_back(std::string("先验中误差：每") +
                        (r.network.apriori.by == RouteSize::Kilometres ? "千米" : "测站") + " " +
                        shortestText(r.network.apriori.m) + " 毫米");
  sheet.lines.push_back(r.conclusion());
  if (r.adjustment.adjusted()) {
    sheet.sections.push_back(heights(r));
    sheet.sections.push_back(lines(r));
  }
  sheet.sections.push_back(closures(r));
  if (r.adjustment.adjusted()) {
    sheet.sections.push_back(precision(r));
    sheet.sections.push_back(snooping(r));
    sheet.sections.push_back(drawing(r));
  }
  sheet.sections.push_back(signOff(r));
  static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  for (std::size_t i = 0; i < sheet.sections.size(); ++i)
    sheet.sections[i].title = std::string(kNumerals[i]) + "、" + sheet.sections[i].title;
  return sheet;
}

std::string levelText(const LevelReport& report) { return sheetText(levelSheet(report)); }

std::string levelHtml(const LevelReport& report) {
  return reportHtmlBegin(std::string(kLevelReportHeading) + " " + report.title) +
         sheetHtml(levelSheet(report), true, levelPlotSvg(report)) + reportHtmlEnd();
}

}  // namespace kestavo::level
