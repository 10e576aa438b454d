#include "network/report/network_sheet.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "coord/grid_detail.h"
#include "job/figure.h"
#include "network/report/network_plot.h"
#include "report/report_format.h"
#include "report/report_render.h"
#include "standard/grade.h"

namespace kestavo::net {
namespace {

constexpr int kCoordinateDecimals = 3;  // metres to the millimetre
constexpr int kMillimetreDecimals = 2;  // point errors and ellipses
constexpr int kSecondDecimals = 2;      // s0, m_β, residuals of directions
constexpr int kAngleDecimals = 2;       // observed and adjusted directions, 0.01″
constexpr int kDistanceDecimals = 4;    // observed and adjusted distances, 0.1 mm
constexpr int kRedundancyDecimals = 3;
constexpr int kWDecimals = 2;
constexpr const char* kSuspectMark = "可能有粗差";

std::string seconds(double s) { return fixedText(s, kSecondDecimals) + "″"; }
std::string millimetres(double mm) { return fixedText(mm, kMillimetreDecimals); }

std::string observedValue(ObservationKind kind, double value) {
  return kind == ObservationKind::Distance ? fixedText(value, kDistanceDecimals) : dmsText(value, kAngleDecimals);
}

std::string residual(const AdjustedObservation& o) {
  return fixedText(o.v, kSecondDecimals) + residualUnit(o.kind);
}

std::string gradeLine(NetworkGrade grade) {
  if (!grade) return "等级：不评定";
  return std::string("等级：") + traverseLimits(*grade).name + "（限差依据 " + kTraverseLimitSource + "）";
}

std::string countsLine(const PlaneNetwork& n, const NetworkAdjustment& a) {
  int kinds[3] = {0, 0, 0};
  for (const AdjustedObservation& o : a.observations) ++kinds[static_cast<int>(o.kind)];
  std::string line = "已知点 " + std::to_string(n.known.size()) + " 个，新点 " +
                     std::to_string(a.points.size() - n.known.size()) + " 个；观测 " +
                     std::to_string(a.observations.size()) + " 个（方向 " + std::to_string(kinds[0]) + "，距离 " +
                     std::to_string(kinds[1]);
  if (kinds[2] > 0) line += "，方位角 " + std::to_string(kinds[2]);
  return line + "），未知数 " + std::to_string(a.unknowns) + " 个，多余观测数 " + std::to_string(a.dof) + "。";
}

SheetSection coordinates(const NetworkAdjustment& a) {
  SheetSection s{"坐标成果表",
                 {},
                 {{"点名", "类别", "X（米）", "Y（米）", "mx（毫米）", "my（毫米）", "mp（毫米）",
                   "误差椭圆 a（毫米）", "b（毫米）", "长轴方位 φ"},
                  {}}};
  for (const AdjustedPoint& p : a.points) {
    std::vector<std::string> row = {p.name, p.known ? "已知" : "新点", fixedText(p.x, kCoordinateDecimals),
                                    fixedText(p.y, kCoordinateDecimals)};
    if (p.known) row.insert(row.end(), 6, "");
    else
      row.insert(row.end(), {millimetres(p.mx), millimetres(p.my), millimetres(p.mp), millimetres(p.a),
                             millimetres(p.b), dmsText(p.phi, 0)});
    s.table.rows.push_back(std::move(row));
  }
  s.lines.push_back("先列已知点，再按在文件中首次出现的次序列新点。点位中误差与误差椭圆以验后单位权中误差 s0 "
                    "计，标准误差椭圆，长轴方位自北顺时针。");
  s.wide = true;
  return s;
}

SheetSection knownPoints(const PlaneNetwork& n) {
  SheetSection s{"起算数据", {}, {{"点名", "X（米）", "Y（米）", "行"}, {}}};
  for (const KnownPoint& p : n.known)
    s.table.rows.push_back({p.name, shortestText(p.x), shortestText(p.y), std::to_string(p.line)});
  const APriori& ap = n.apriori;
  s.lines.push_back("先验中误差：方向 mβ = " + shortestText(ap.direction) + "″；距离 " + shortestText(ap.distanceA) +
                    " 毫米 + " + shortestText(ap.distanceB) + " ppm × S。");
  return s;
}

SheetSection observations(const NetworkReport& r) {
  const NetworkAdjustment& a = r.adjustment;
  std::map<int, int> lines;  // observation number → the file's line
  for (const ObservationSet& set : r.network.sets)
    for (const Observation& o : set.observations) lines[o.number] = o.line;
  SheetSection s{"观测值与平差值",
                 {},
                 {{"序号", "行", "测站", "照准", "类型", "观测值", "平差值", "改正数 v", "r", "w", "检验"}, {}}};
  for (const AdjustedObservation& o : a.observations)
    s.table.rows.push_back({std::to_string(o.number), std::to_string(lines[o.number]), o.station, o.target,
                            kindName(o.kind), observedValue(o.kind, o.observed), observedValue(o.kind, o.adjusted),
                            residual(o), fixedText(o.r, kRedundancyDecimals), fixedText(o.w, kWDecimals),
                            o.number == a.suspect ? kSuspectMark : ""});
  s.lines.push_back("方向的平差值为观测方向加改正数（各测站一组方向，定向角见下）；距离以米计，改正数以毫米计。");
  std::string orientations;
  // Only a set with directions has an orientation.
  for (std::size_t k = 0; k < a.orientation.size() && k < r.network.sets.size(); ++k) {
    const auto& observed = r.network.sets[k].observations;
    if (std::none_of(observed.begin(), observed.end(),
                     [](const Observation& o) { return o.kind == ObservationKind::Direction; }))
      continue;
    orientations += (orientations.empty() ? "" : "，") + r.network.sets[k].station + " " +
                    dmsText(a.orientation[k], 1);
  }
  if (!orientations.empty()) s.lines.push_back("各组方向的定向角（零方向的方位角）：" + orientations + "。");
  return s;
}

SheetSection precision(const NetworkReport& r) {
  const NetworkAdjustment& a = r.adjustment;
  const NetworkVerdict& v = r.verdict;
  SheetSection s{"精度评定", {}, {{"项目", "数值", "限差或区间", "评定"}, {}}};
  s.table.rows.push_back({"多余观测数 r", std::to_string(a.dof), "", ""});
  auto weakestRow = [&] {
    if (const AdjustedPoint* weakest = a.point(a.weakest))
      s.table.rows.push_back({"最弱点 " + weakest->name + " 点位中误差 mp", millimetres(weakest->mp) + " 毫米", "", ""});
  };
  if (v.unchecked) {
    weakestRow();
    s.lines.push_back("没有多余观测：s0、χ² 检验和测角中误差无从计算，点位中误差按先验 mβ 计。");
    return s;
  }
  s.table.rows.push_back({"s0 验后单位权中误差 √(vᵀPv / r)", seconds(a.s0), "", ""});
  s.table.rows.push_back({"χ² 检验统计量 vᵀPv / mβ²", fixedText(a.chi2.statistic, 3),
                          "[" + fixedText(a.chi2.lower, 3) + ", " + fixedText(a.chi2.upper, 3) + "]",
                          a.chi2.passed ? "通过" : "不通过"});
  const AngleErrorEstimate& angle = r.addenda.angle;
  for (const GroupError& g : angle.groups)
    s.table.rows.push_back({std::string(kindName(g.kind)) + "的 s0（" + std::to_string(g.count) + " 个，多余观测分量 " +
                                fixedText(g.redundancy, 2) + "）",
                            g.estimated ? seconds(g.s0) : "", "", g.estimated ? "" : "多余观测不足，未估计"});
  const bool graded = v.grade.has_value();
  const std::string limit = graded ? "≤" + shortestText(traverseLimits(*v.grade).angleError) + "″" : "";
  // A verdict where the estimate is the judged one; else for reference.
  auto angleRow = [&](const std::string& item, double value, bool judged) {
    const bool over = value > traverseLimits(v.grade.value_or(TraverseGrade::Fourth)).angleError;
    s.table.rows.push_back({item, seconds(value), limit,
                            !graded ? "" : judged ? (over ? kOverLimit : kWithinLimit) : kForReference});
  };
  if (angle.fromDirections)
    angleRow("m_β 测角中误差 √2 · s0（方向）", angle.directions, angle.judged == AngleBasis::Directions);
  if (angle.closures > 0)
    angleRow("m_β 按方位角闭合差 √([fβfβ/n] / N)，N = " + std::to_string(angle.closures), angle.fromClosures,
             angle.judged == AngleBasis::Closures);
  weakestRow();
  s.lines.push_back("s0 = √(vᵀPv / r)：一个方向的验后中误差，权 P = (mβ / σᵢ)²，σᵢ 为观测的先验中误差"
                    "（方向、方位角为 mβ，距离为 a + b·S）。");
  s.lines.push_back("χ² 检验：vᵀPv / mβ² = r · s0² / mβ² 服从自由度 r 的 χ² 分布，双侧检验，α = 0.05，"
                    "统计量在区间内为通过。");
  if (!angle.groups.empty())
    s.lines.push_back("各类观测的 s0 由方差分量估计（Helmert 法，按 Förstner 简化式迭代至各类权比收敛" +
                      std::string(angle.converged ? "" : "；迭代未收敛，结果仅供参考") +
                      "）：s0ᵢ = √(vᵢᵀPᵢvᵢ / rᵢ)，Pᵢ 为先验权，rᵢ 为该类观测的多余观测分量之和；"
                      "距离的 s0 为其中误差与先验 a + b·S 之比乘以 mβ。");
  if (angle.excluded > 0)
    s.lines.push_back("可能有粗差的第 " + std::to_string(angle.excluded) + " 号观测不参加方差分量估计，"
                      "以免其粗差计入测角中误差。");
  if (angle.fromDirections || angle.closures > 0)
    s.lines.push_back("测角中误差 m_β = √2 · s0（方向）：一个角为同一测站两个方向之差；"
                      "GB 50026-2020 导线网的估算 m_β = √([fβfβ/n] / N)，fβ 为各导线的方位角闭合差，n 为其角数，"
                      "N 为参与计算的导线数。");
  if (graded && (angle.fromDirections || angle.closures > 0))
    s.lines.push_back("评定规则：一个估值只有在其多余观测（方向的多余观测分量之和，或导线数 N）不少于 " +
                      shortestText(kJudgedRedundancy) +
                      " 时才按限差评定，先取方向的估值；中误差估值的相对中误差约为 1/√(2r)，r = 20 时约 16%，"
                      "与按三角形闭合差计算测角中误差须三角形个数超过 20 个的惯例一致。不足时估值仅供参考，"
                      "导线按方位角闭合差、相对闭合差和导线长度评定（" + std::string(kTraverseLimitSource) + "）。");
  s.lines.push_back("点位中误差 mp = √(mx² + my²)；最弱点为 mp 最大的新点。");
  return s;
}

SheetSection dataSnooping(const NetworkReport& r) {
  const NetworkAdjustment& a = r.adjustment;
  SheetSection s{"粗差探测", {}, {{"序号", "测站", "照准", "类型", "改正数 v", "r", "w", "检验"}, {}}};
  s.lines.push_back("数据探测法（Baarda）：w = v / (σᵢ √rᵢ)，rᵢ 为多余观测分量（各观测之和为 r）；"
                    "|w| 最大且大于 3.29（双侧，α = 0.001）的观测可能有粗差，估计值 ∇ = −v / r。");
  std::vector<const AdjustedObservation*> over;
  for (const AdjustedObservation& o : a.observations)
    if (std::fabs(o.w) > kCriticalW) over.push_back(&o);
  std::stable_sort(over.begin(), over.end(),
                   [](const auto* p, const auto* q) { return std::fabs(p->w) > std::fabs(q->w); });
  for (const AdjustedObservation* o : over)
    s.table.rows.push_back({std::to_string(o->number), o->station, o->target, kindName(o->kind), residual(*o),
                            fixedText(o->r, kRedundancyDecimals), fixedText(o->w, kWDecimals),
                            o->number == a.suspect ? kSuspectMark : "|w| > 3.29"});
  if (over.empty()) s.table = {};
  else if (over.size() > 1)
    s.lines.push_back("下表列出 |w| 大于 3.29 的全部观测；一个粗差会使相邻观测的 w 一同增大，先核对可能有粗差的一个。");
  s.lines.push_back(r.verdict.suspect.empty() ? "没有发现粗差。" : r.verdict.suspect + "，请核对观测手簿。");
  for (const std::string& d : a.disagreements) s.lines.push_back("近似坐标：" + d);
  return s;
}

SheetSection plot(const NetworkAdjustment& a) {
  SheetSection s{"网图", {}, {}, true};
  const PlotFrame f = networkPlotFrame(a);
  std::string line = "北向上，东向右，比例尺 1:" + shortestText(f.scale) + "（图宽 " +
                     shortestText(kPlotPaperWidthMm) + " 毫米时）；三角形为已知点，圆为新点";
  if (f.ellipseFactor > 0) line += "；新点处为标准误差椭圆，放大 " + shortestText(f.ellipseFactor) + " 倍";
  s.lines.push_back(line + "。");
  return s;
}

SheetSection signOff(const PlaneNetwork& n) {
  SheetSection s{"签署", {}, {{"", "姓名", "签名", "日期"}, {}}};
  constexpr const char* kBlank = "＿＿＿＿＿＿";
  const std::pair<const char*, NetworkDetail> roles[] = {
      {"计算者", NetworkDetail::Computer}, {"检查者", NetworkDetail::Checker}, {"审核者", NetworkDetail::Reviewer}};
  for (const auto& [role, detail] : roles) {
    const std::string& name = n.detail(detail);
    s.table.rows.push_back({role, name.empty() ? kBlank : name, kBlank, kBlank});
  }
  return s;
}

std::string numeral(std::size_t n) {
  static const char* const kDigits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  if (n < 10) return kDigits[n];
  return (n >= 20 ? std::string(kDigits[n / 10]) : std::string()) + "十" + kDigits[n % 10];
}

}  // namespace

Sheet networkSheet(const NetworkReport& r) {
  const NetworkAdjustment& a = r.adjustment;
  Sheet sheet;
  sheet.heading = kNetworkReportHeading;
  sheet.lines.push_back("控制网：" + r.title);
  for (const NetworkDetail d : {NetworkDetail::Project, NetworkDetail::Grid, NetworkDetail::Instrument,
                                NetworkDetail::Observer, NetworkDetail::Observed})
    if (!r.network.detail(d).empty()) {
      sheet.lines.push_back(std::string(detailSpec(static_cast<Detail>(d)).label) + "：" + r.network.detail(d));
      if (d == NetworkDetail::Grid)
        for (std::string& line : coord::gridDetailStatement(r.network.detail(d))) sheet.lines.push_back(std::move(line));
    }
  sheet.lines.push_back("计算时间：" + r.when);
  sheet.lines.push_back("程序版本：Kestavo " + r.version);
  sheet.lines.push_back(gradeLine(r.verdict.grade));
  sheet.lines.push_back(countsLine(r.network, a));
  sheet.lines.push_back(a.converged ? "平差：间接平差（参数平差），迭代 " + std::to_string(a.iterations) +
                                          " 次，最后的坐标改正数均小于 " + shortestText(kConvergedCorrectionMm) + " 毫米。"
                                    : "平差未收敛：" + a.message);
  if (a.converged && !a.message.empty()) sheet.lines.push_back(a.message);
  sheet.lines.push_back(r.verdict.conclusion);

  sheet.sections.push_back(coordinates(a));
  sheet.sections.push_back(knownPoints(r.network));
  sheet.sections.push_back(observations(r));
  sheet.sections.push_back(precision(r));
  sheet.sections.push_back(dataSnooping(r));
  for (const SheetSection& section : r.addenda.sections) sheet.sections.push_back(section);
  sheet.sections.push_back(plot(a));
  sheet.sections.push_back(signOff(r.network));
  for (std::size_t i = 0; i < sheet.sections.size(); ++i)
    sheet.sections[i].title = numeral(i + 1) + "、" + sheet.sections[i].title;
  return sheet;
}

std::string networkText(const NetworkReport& r) { return sheetText(networkSheet(r)); }

std::string networkHtml(const NetworkReport& r) {
  return reportHtmlBegin(std::string(kNetworkReportHeading) + " " + r.title) +
         sheetHtml(networkSheet(r), true, networkPlotSvg(r.network, r.adjustment, r.title)) + reportHtmlEnd();
}

}  // namespace kestavo::net
