#include "report/report_sheet.h"

#include <cmath>
#include <numbers>

#include "app/layout.h"
#include "report/plot.h"
#include "report/report_format.h"
#include "standard/triangle_shape.h"

namespace kestavo {
namespace {

constexpr const char* kNotReached = "—";
constexpr int kSecondDecimals = 2;      // closures, corrections, mb
constexpr int kAngleDecimals = 2;       // adjusted angles, 0.01″
constexpr int kAzimuthDecimals = 1;     // azimuths, 0.1″
constexpr int kSideDecimals = 4;        // sides, 0.1 mm
constexpr int kCoordinateDecimals = 3;  // coordinates, mm
constexpr int kMillimetreDecimals = 2;
// The window's own precision figures divide [vv] by 6, as they always have.
constexpr const char* kWindowRule = "（窗口，[vv]/6）";

std::string seconds(double s) { return fixedText(s, kSecondDecimals) + "″"; }

std::string verdictCell(const std::optional<Verdict>& v) {
  if (!v) return "";
  return v->within ? kWithinLimit : kOverLimit;
}

std::string gradeLine(const Report& r) {
  if (r.grade == Grade::None) return "等级：不评定";
  return std::string("等级：") + gradeLimits(r.grade).name + "（限差依据 " + kGradeSource + "）";
}

SheetSection knownPoints(const Report& r) {
  SheetSection s{"起算数据", {}, {{"点", "点名", "X（米）", "Y（米）"}, {}}};
  s.table.rows.push_back({"A", r.typed[Column::N4], r.typed[Column::Xa], r.typed[Column::Ya]});
  s.table.rows.push_back({"B", r.typed[Column::N2], r.typed[Column::Xb], r.typed[Column::Yb]});
  return s;
}

SheetSection observedAngles(const Report& r) {
  static const char* const kStations[] = {"", "A", "P1", "P1", "B", "B", "P2", "P2", "A"};
  static const int kStationPoint[] = {0, 4, 1, 1, 2, 2, 3, 3, 4};
  SheetSection s{"观测角", {}, {{"角", "测站", "输入值", "度分秒", "检查"}, {}}};
  for (int j = 1; j <= 8; ++j) {
    const std::string& typed = r.typed[angleColumn(j)];
    std::string check;
    for (const auto& flag : r.flags)
      if (flag.angle == j) check = flag.message;
    std::string station = kStations[j];
    const std::string name = r.pointName(kStationPoint[j]);
    if (name != station) station += "（" + name + "）";
    s.table.rows.push_back({"b(" + std::to_string(j) + ")", station, typed,
                            packedDmsText(typed), check});
  }
  if (!r.flags.empty())
    s.lines.push_back("注意：有观测角的分或秒为 60 或更大，程序照输入读入，请核对观测手簿。");
  return s;
}

// The readings as observed, reduced and checked, station by station; and
// whether the B cells, which the calculation uses, agree with them.
SheetSection fieldBook(const Report& r) {
  const FigureReduction& book = *r.fieldBook;
  SheetSection s{"观测手簿", {}, {{"测站", "测回", "照准", "盘左", "盘右", "2C", "方向值", "归零方向值"}, {}}};
  s.lines.push_back(limitsText(book.grade, book.instrument) + "（限差依据 " + kDirectionMethodSource + "）");
  for (Role station : kRoles) {
    const int k = static_cast<int>(station);
    const auto& rounds = r.typed.book[station];
    if (rounds.empty()) continue;
    const BookRoundView summary = roundView(r.typed, book, station, -1);
    const StationChecks& c = book.checks[k];
    std::string line = "测站 " + roleLabel(r.typed, station) + "：" + summary.station.front();
    auto largest = [&](const char* what, const std::optional<Check>& check) {
      if (!check) return;
      line += "；" + std::string(what) + "最大 " + secondsText(std::fabs(check->value));
      if (check->limit) line += std::string(" ") + (check->over() ? kOverLimit : kWithinLimit);
    };
    largest("2C互差", c.largestTwoC);
    largest("半测回归零差", c.largestClosure);
    largest("各测回较差", c.largestSpread);
    s.lines.push_back(line);
    for (const std::string& advice : c.advice) s.lines.push_back("　" + advice);
    if (!book.stations[k].problem.empty()) s.lines.push_back("　" + book.stations[k].problem);
    for (std::size_t i = 0; i < rounds.size(); ++i) {
      const BookRoundView v = roundView(r.typed, book, station, static_cast<int>(i));
      for (std::size_t row = 0; row < v.rows.size(); ++row) {
        const BookRowView& w = v.rows[row];
        s.table.rows.push_back({row == 0 ? roleLabel(r.typed, station) : "", row == 0 ? std::to_string(i + 1) : "",
                                w.target, w.left, w.right, w.twoC, w.mean, w.reduced});
      }
      std::string marks = v.marks.empty() ? v.state : v.marks;
      if (!v.marks.empty() && !v.state.empty() && v.state != kWithinLimit && v.state != kOverLimit)
        marks += " · " + v.state;
      s.table.rows.push_back({"", "", "检核", marks, "", "", "", ""});
    }
  }
  std::string angles, differ;
  for (int j = 1; j <= 8; ++j) {
    const std::string& packed = book.packed[j];
    angles += (j > 1 ? "，" : "") + std::string("b(") + std::to_string(j) + ") " + (packed.empty() ? "—" : packed);
    const std::string& cell = r.typed[angleColumn(j)];
    if (!packed.empty() && cell != packed)
      differ += (differ.empty() ? "" : "，") + std::string("b(") + std::to_string(j) + ") 表中为 " +
                (cell.empty() ? "空" : cell);
  }
  s.lines.push_back("手簿归算的角度：" + angles + "。");
  s.lines.push_back(differ.empty() ? "表中角度与手簿一致。"
                                   : "注意：表中角度与手簿不同：" + differ + "；计算用的是表中的角度。");
  return s;
}

SheetSection closures(const Report& r) {
  SheetSection s{"闭合差", {}, {{"闭合差", "数值", "限差", "评定"}, {}}};
  auto limit = [&](const std::optional<Verdict>& v) {
    return v ? "±" + shortestText(v->limit) + "″" : std::string();
  };
  if (!r.hasFirstGroup()) {
    s.lines.push_back("计算未进行到这一步。");
    return s;
  }
  const auto v1 = r.closureVerdict(1), v2 = r.closureVerdict(2);
  s.table.rows.push_back(
      {"T1 = w(1--1) 三角形 A-P1-B", seconds(r.work.w11), limit(v1), verdictCell(v1)});
  s.table.rows.push_back(
      {"T2 = w(1--2) 三角形 B-P2-A", seconds(r.work.w12), limit(v2), verdictCell(v2)});
  if (r.statistics) {
    const auto v3 = r.closureVerdict(3), v4 = r.closureVerdict(4);
    s.table.rows.push_back(
        {"T3 三角形 A-P1-P2", seconds(r.statistics->T[3]), limit(v3), verdictCell(v3)});
    s.table.rows.push_back(
        {"T4 三角形 B-P1-P2", seconds(r.statistics->T[4]), limit(v4), verdictCell(v4)});
    s.lines.push_back("四个三角形的闭合差都由观测角算出；T1 + T2 = T3 + T4。");
  }
  if (r.hasCoordinates()) {
    const AdjustWork& w = r.work;
    auto difference = [](double computed, double given) {
      return fixedText((computed - given) * 1000, kMillimetreDecimals);
    };
    s.table.rows.push_back({"推算回 B 点 ΔX，ΔY（毫米）",
                            difference(w.XBc, w.Xb) + "，" + difference(w.YBc, w.Yb), "", ""});
    s.table.rows.push_back({"推算回 A 点 ΔX，ΔY（毫米）",
                            difference(w.XAc, w.Xa) + "，" + difference(w.YAc, w.Ya), "", ""});
  }
  if (r.hasSecondGroup()) {
    s.table.rows.push_back({"w(2--1) 对角和", seconds(r.work.w21), "", ""});
    s.table.rows.push_back(
        {"w(2--2) 极条件", fixedText(r.work.w22, kSecondDecimals) + " 单位", "", ""});
  }
  return s;
}

SheetSection adjustedAngles(const Report& r) {
  SheetSection s{"改正数与平差角", {}, {{"角", "改正数", "平差角"}, {}}};
  if (!r.hasAdjustment()) {
    s.lines.push_back("计算未进行到这一步。");
    return s;
  }
  s.lines.push_back("改正数是两组条件改正之和，观测角加改正数即平差角。");
  for (int j = 1; j <= 8; ++j)
    s.table.rows.push_back({"b(" + std::to_string(j) + ")", seconds(r.correction(j)),
                            dmsText(r.work.B[j], kAngleDecimals)});
  return s;
}

SheetSection sidesAndAzimuths(const Report& r) {
  SheetSection s{"边长与方位角", {}, {{"边", "边长（米）", "方位角"}, {}}};
  if (!r.hasCoordinates()) {
    s.lines.push_back("计算未进行到这一步。");
    return s;
  }
  const AdjustWork& w = r.work;
  auto edge = [&](int from, int to) { return r.pointName(from) + "–" + r.pointName(to); };
  s.lines.push_back("边长由平差角按正弦定理推算，基线由起算坐标反算，扩大边由 P1、P2 的坐标反算。");
  s.table.rows.push_back({edge(4, 2) + "（基线）", fixedText(w.S0, kSideDecimals),
                          dmsText(w.alphaAB, kAzimuthDecimals)});
  s.table.rows.push_back(
      {edge(4, 1), fixedText(w.sAP1, kSideDecimals), dmsText(w.alphaAP1, kAzimuthDecimals)});
  s.table.rows.push_back(
      {edge(1, 2), fixedText(w.sBP1, kSideDecimals), dmsText(w.alphaP1B, kAzimuthDecimals)});
  s.table.rows.push_back(
      {edge(2, 3), fixedText(w.sBP2, kSideDecimals), dmsText(w.alphaBP2, kAzimuthDecimals)});
  s.table.rows.push_back(
      {edge(3, 4), fixedText(w.sAP2, kSideDecimals), dmsText(w.alphaP2A, kAzimuthDecimals)});
  // The extended side, the one graded: from the coordinates of P1 and P2.
  const double dx = w.Xp2 - w.Xp1, dy = w.Yp2 - w.Yp1;
  double azimuth = std::atan2(dy, dx) * 180 / std::numbers::pi;
  if (azimuth < 0) azimuth += 360;
  s.table.rows.push_back({edge(1, 3) + "（扩大边）", fixedText(std::hypot(dx, dy), kSideDecimals),
                          dmsText(azimuth, kAzimuthDecimals)});
  return s;
}

SheetSection coordinates(const Report& r) {
  SheetSection s{"坐标成果表",
                 {},
                 {{"点", "点名", "X（米）", "Y（米）", "误差椭圆 a（毫米）", "b（毫米）", "长轴方位 φ"}, {}}};
  if (!r.hasCoordinates()) {
    s.lines.push_back("计算未进行到这一步。");
    return s;
  }
  const AdjustWork& w = r.work;
  auto ellipse = [&](int point) -> std::vector<std::string> {
    if (!r.statistics) return {"", "", ""};
    const ErrorEllipse& e = r.statistics->ellipse[point];
    return {fixedText(e.a, kMillimetreDecimals), fixedText(e.b, kMillimetreDecimals), dmsText(e.phi, 0)};
  };
  auto row = [&](const char* point, int k, double x, double y, std::vector<std::string> tail) {
    std::vector<std::string> cells = {point, r.pointName(k), fixedText(x, kCoordinateDecimals),
                                      fixedText(y, kCoordinateDecimals)};
    cells.insert(cells.end(), tail.begin(), tail.end());
    s.table.rows.push_back(std::move(cells));
  };
  row("A（起算）", 4, w.Xa, w.Ya, {"", "", ""});
  row("B（起算）", 2, w.Xb, w.Yb, {"", "", ""});
  row("P1", 1, w.Xp1, w.Yp1, ellipse(0));
  row("P2", 3, w.Xp2, w.Yp2, ellipse(1));
  if (r.statistics)
    s.lines.push_back("误差椭圆为标准误差椭圆（验后单位权中误差 σ0），长轴方位自北顺时针。");
  s.wide = true;
  return s;
}

SheetSection precision(const Report& r) {
  SheetSection s{"精度评定", {}, {{"项目", "数值", "限差", "评定"}, {}}};
  if (!r.hasAdjustment()) {
    s.lines.push_back("计算未进行到这一步。");
    return s;
  }
  const AdjustWork& w = r.work;
  const auto& st = r.statistics;
  if (st) {
    s.table.rows.push_back({"σ0 验后单位权中误差 √([vv]/4)", seconds(st->s0), "", ""});
    const auto vb = r.angleErrorVerdict();
    s.table.rows.push_back({"m_β 测角中误差（菲列罗公式 √([WW]/3n)，n = 4）",
                            seconds(st->mbeta),
                            vb ? "≤" + shortestText(vb->limit) + "″" : "", verdictCell(vb)});
  }
  s.table.rows.push_back({std::string("mb 单位权测角中误差") + kWindowRule, seconds(w.mb), "", ""});
  s.lines.push_back(
      "“单位”是以 10 为底的对数的第六位小数（1 单位 = 0.000001），w(2--2) 和 mlog 以它计。");
  s.lines.push_back(
      "σ0 = √([vv]/4)，[vv] 为八个改正数的平方和，多余观测数为 4；窗口的 mb、md1、md2 和 mlog 照原算法以 6 "
      "除 [vv]，比按 σ0 算的小 √1.5 倍，只供与窗口对照；误差椭圆和各边相对中误差按 σ0。");
  if (r.hasPointErrors()) {
    s.table.rows.push_back(
        {std::string("md1 P1 点位中误差") + kWindowRule, fixedText(w.md1, kMillimetreDecimals) + " 毫米", "", ""});
    s.table.rows.push_back(
        {std::string("md2 P2 点位中误差") + kWindowRule, fixedText(w.md2, kMillimetreDecimals) + " 毫米", "", ""});
  }
  if (r.hasLogError())
    s.table.rows.push_back(
        {std::string("mlog P1P2 边对数中误差") + kWindowRule, fixedText(w.mlog, kSecondDecimals) + " 单位", "", ""});
  if (r.hasRelativeError()) {
    const auto vm = r.relativeErrorVerdict();
    const std::string* shown = r.text(Field{26});
    s.table.rows.push_back({"1/m P1P2 边相对中误差（窗口）", *shown,
                            vm ? "≤1/" + shortestText(vm->limit) : "", verdictCell(vm)});
  }
  if (st) {
    const auto vw = r.weakestSideVerdict();
    const bool design = r.grade != Grade::None;
    for (int k = 0; k < kSideCount; ++k) {
      const Side side = static_cast<Side>(k);
      const bool weakest = side == st->weakest;
      const std::string value = design ? "设计 " + relativeText(st->relativeDesign[k]) + " / 验后 " +
                                             relativeText(st->relative[k])
                                       : relativeText(st->relative[k]);
      s.table.rows.push_back({"边 " + r.sideName(side) + " 相对中误差" + (weakest ? "（最弱边）" : ""), value,
                              weakest && vw ? "≤1/" + shortestText(vw->limit) : "",
                              weakest ? verdictCell(vw) : ""});
    }
    std::string line = "各边相对中误差由基线 AB 起算，按平差角的协因数阵 Q = I − Qvv 严密传播";
    if (design)
      line += "：设计值以" + std::string(gradeLimits(r.grade).name) + "测角中误差 " +
              shortestText(gradeLimits(r.grade).angleError) +
              "″ 为单位权中误差，验后值以 σ0；最弱边按设计值评定（σ0 只有 4 个多余观测，不能代替设计精度）。";
    else
      line += "，以 σ0 为单位权中误差。";
    s.lines.push_back(line);
    const std::string shape = r.shapeVerdict();
    s.table.rows.push_back({"图形最小角（四个三角形，平差角）", dmsText(st->minAngle, 0),
                            "≥" + shortestText(kTriangleAngleMin) + "°（个别 ≥" +
                                shortestText(kTriangleAngleOddMin) + "°）",
                            shape});
    s.lines.push_back(std::string("三角形内角不宜小于 30°，个别角可放宽，但不应小于 25°（") +
                      kTriangleShapeSource + "）。");
  }
  return s;
}

SheetSection dataSnooping(const Report& r) {
  SheetSection s{"粗差探测", {}, {{"角", "改正数 v", "多余观测分量 r", "标准化残差 w", "检验"}, {}}};
  const auto& st = r.statistics;
  if (!st) {
    s.lines.push_back("计算未完成，没有检验。");
    return s;
  }
  std::string sigma = "σ = " + shortestText(st->testSigma) + "″（";
  sigma += r.grade == Grade::None ? std::string("未评定等级，取最宽等级的测角中误差")
                                  : std::string(gradeLimits(r.grade).name) + "测角中误差";
  s.lines.push_back("数据探测法（Baarda）：w = v / (σ √r)，" + sigma +
                    "），|w| 最大且大于 3.29（双侧，α = 0.001）的角可能有粗差，估计值 ∇ = −v / r。");
  for (int j = 1; j <= 8; ++j)
    s.table.rows.push_back({"b(" + std::to_string(j) + ")", seconds(r.correction(j)),
                            fixedText(st->redundancy[j], 3), fixedText(st->wtest[j], 2),
                            st->suspect == j ? "可能有粗差" : ""});
  const std::string suspect = r.suspectText();
  s.lines.push_back(suspect.empty() ? "没有发现粗差。" : suspect + "，请核对观测手簿。");
  return s;
}

SheetSection plot(const Report& r) {
  SheetSection s{"图形", {}, {}, true};
  const PlotFrame f = plotFrame(r);
  std::string line = "北向上，东向右，比例尺 1:" + shortestText(f.scale);
  if (f.ellipseFactor > 0)
    line += "；P1、P2 处为标准误差椭圆，放大 " + shortestText(f.ellipseFactor) + " 倍";
  line += "。";
  s.lines.push_back(line);
  if (!r.hasCoordinates()) s.lines.push_back("计算未进行到坐标推算，图中只有 A、B 两点。");
  return s;
}

SheetSection signOff(const Report& r) {
  SheetSection s{"签署", {}, {{"", "姓名", "签名", "日期"}, {}}};
  constexpr const char* kBlank = "＿＿＿＿＿＿";
  const std::pair<const char*, Detail> roles[] = {
      {"计算者", Detail::Computer}, {"检查者", Detail::Checker}, {"审核者", Detail::Reviewer}};
  for (const auto& [role, detail] : roles) {
    const std::string& name = r.typed[detail];
    s.table.rows.push_back({role, name.empty() ? kBlank : name, kBlank, kBlank});
  }
  return s;
}

SheetSection windowTexts(const Report& r) {
  SheetSection s{"附录：窗口显示", {}, {{"字段", "标题", "文本"}, {}}};
  for (const FieldSpec& field : fieldSpecs()) {
    const std::string* shown = r.text(field.field);
    s.table.rows.push_back(
        {controlName(field.field), fieldCaption(field), shown ? *shown : std::string()});
  }
  return s;
}

}  // namespace

Sheet reportSheet(const Report& r) {
  Sheet sheet;
  sheet.heading = kReportHeading;
  sheet.lines.push_back("图形：" + r.title());
  for (const Detail d : {Detail::Project, Detail::Grid, Detail::Instrument, Detail::Observer,
                         Detail::Observed})
    if (!r.typed[d].empty()) sheet.lines.push_back(std::string(detailSpec(d).label) + "：" + r.typed[d]);
  sheet.lines.push_back("计算时间：" + r.when);
  sheet.lines.push_back("程序版本：Kestavo " + r.version);
  sheet.lines.push_back(gradeLine(r));
  if (!r.note.empty()) sheet.lines.push_back(r.note);
  if (r.end == ReportEnd::Stopped)
    sheet.lines.push_back("本次计算已中止，以下只有中止前算出的数值。" + r.message);
  if (r.end == ReportEnd::Unusable)
    sheet.lines.push_back("本图形未能计算：" + r.message);
  sheet.lines.push_back(r.conclusion());

  // In the order a reviewer reads: the results first, the window's own
  // texts last, for comparing with the window.
  if (r.end != ReportEnd::Unusable) sheet.sections.push_back(coordinates(r));
  sheet.sections.push_back(knownPoints(r));
  if (r.fieldBook) sheet.sections.push_back(fieldBook(r));
  sheet.sections.push_back(observedAngles(r));
  if (r.end != ReportEnd::Unusable) {
    sheet.sections.push_back(adjustedAngles(r));
    sheet.sections.push_back(closures(r));
    sheet.sections.push_back(sidesAndAzimuths(r));
    sheet.sections.push_back(precision(r));
    sheet.sections.push_back(dataSnooping(r));
    sheet.sections.push_back(plot(r));
  }
  sheet.sections.push_back(signOff(r));
  if (r.end != ReportEnd::Unusable) sheet.sections.push_back(windowTexts(r));
  static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六",
                                          "七", "八", "九", "十", "十一", "十二", "十三"};
  for (std::size_t i = 0; i < sheet.sections.size(); ++i)
    if (!sheet.sections[i].title.starts_with("附录"))
      sheet.sections[i].title = std::string(kNumerals[i]) + "、" + sheet.sections[i].title;
  return sheet;
}

}  // namespace kestavo
