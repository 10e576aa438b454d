#include "coord/coord_sheet.h"

#include <cmath>

#include "report/report_format.h"
#include "report/report_render.h"

namespace kestavo::coord {
namespace {

constexpr int kAngleDecimals = 5;         // B, L to 0.00001″, as computed and written
constexpr int kConvergenceDecimals = 2;   // γ to 0.01″
constexpr int kDistortionDecimals = 1;    // mm/km
constexpr int kMillimetreDecimals = 1;    // residuals
constexpr int kScaleDecimals = 4;         // ppm
constexpr int kSecondDecimals = 4;        // the rotation, ″
// GB 50026-2020 3.1.4: the plane system is chosen so that the projection's
// length distortion within the survey area is no more than 25 mm/km.
constexpr double kDistortionLimit = 25;   // mm/km
constexpr const char* kDistortionSource = "GB 50026-2020 第 3.1.4 条";

std::string metres(double m) { return fixedText(m, kMetreDecimals); }
std::string millimetres(double mm) { return (mm > 0 ? "+" : "") + fixedText(mm, kMillimetreDecimals); }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

void headLines(Sheet& sheet, const CoordReportHead& head) {
  sheet.lines.push_back("点文件：" + head.title);
  if (!head.method.empty()) sheet.lines.push_back("计算方法：" + head.method);
  sheet.lines.push_back("计算时间：" + head.when);
  sheet.lines.push_back("程序版本：Kestavo " + head.version);
}

SheetSection signOff() {
  SheetSection s{"签署", {}, {{"", "姓名", "签名", "日期"}, {}}};
  constexpr const char* kBlank = "＿＿＿＿＿＿";
  for (const char* role : {"计算者", "检查者", "审核者"}) s.table.rows.push_back({role, kBlank, kBlank, kBlank});
  return s;
}

void numberSections(Sheet& sheet) {
  static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六"};
  for (std::size_t i = 0; i < sheet.sections.size(); ++i)
    sheet.sections[i].title = std::string(kNumerals[i]) + "、" + sheet.sections[i].title;
}

}  // namespace

Sheet gridSheet(const CoordReportHead& head, GridTaskKind kind, const GridTask& task, const GridSystem& system,
                const GridSystem* from) {
  Sheet sheet;
  sheet.heading = kind == GridTaskKind::Forward   ? "Kestavo 高斯投影正算成果"
                  : kind == GridTaskKind::Inverse ? "Kestavo 高斯投影反算成果"
                                                  : "Kestavo 高斯投影换带成果";
  headLines(sheet, head);
  if (from) {
    sheet.lines.push_back("原投影带：");
    for (const std::string& l : linesOf(from->description())) sheet.lines.push_back("  " + l);
    sheet.lines.push_back("新投影带：");
    for (const std::string& l : linesOf(system.description())) sheet.lines.push_back("  " + l);
  } else {
    for (const std::string& l : linesOf(system.description())) sheet.lines.push_back(l);
  }

  SheetSection table{"坐标成果表", {}, {}, false, true};
  table.table.header = {"点名"};
  if (from) table.table.header.insert(table.table.header.end(), {"原 X（米）", "原 Y（米）"});
  table.table.header.insert(table.table.header.end(), {"B", "L", "X（米）", "Y（米）", "子午线收敛角 γ", "长度变形（mm/km）"});
  std::size_t over = 0;
  for (const GridRow& r : task.rows) {
    const double distortion = distortionMmPerKm(r, system);
    std::vector<std::string> row{r.name};
    if (from) row.insert(row.end(), {metres(r.fromX), metres(r.fromY)});
    row.insert(row.end(), {dmsText(r.latitude, kAngleDecimals), dmsText(r.longitude, kAngleDecimals), metres(r.x),
                           metres(r.y), dmsText(r.convergence, kConvergenceDecimals),
                           (distortion > 0 ? "+" : "") + fixedText(distortion, kDistortionDecimals)});
    if (std::abs(distortion) > kDistortionLimit) ++over;
    table.table.rows.push_back(std::move(row));
  }
  table.lines.push_back("X 向北，Y 向东；B、L 为纬度和经度，南纬、西经为负。子午线收敛角 γ 为坐标纵线偏离真子午线的角，"
                        "中央子午线以东为正。长度变形为点上的长度比 k 与中央子午线上的 k0 之比减 1，每千米的毫米数，"
                        "相对于投影面上的长度。");
  table.lines.push_back(std::string("依据 ") + kDistortionSource + "，测区内投影长度变形不应大于 " +
                        shortestText(kDistortionLimit) + " mm/km；" +
                        (over ? "有 " + std::to_string(over) + " 个点超过，宜另选中央子午线或投影面。"
                              : "各点都在限值以内。"));
  sheet.sections.push_back(std::move(table));
  sheet.sections.push_back(signOff());
  numberSections(sheet);
  return sheet;
}

Sheet fourParameterSheet(const CoordReportHead& head, const FourParameterFit* fit, const FourParameters& p,
                         const std::vector<NamedPoint>& given, const std::vector<NamedPoint>& transformed) {
  Sheet sheet;
  sheet.heading = "Kestavo 四参数坐标转换成果";
  headLines(sheet, head);
  sheet.lines.push_back("模型：X′ = ΔX + (1 + m)(x cos θ − y sin θ)，Y′ = ΔY + (1 + m)(x sin θ + y cos θ)；"
                        "x、y 为第一个坐标系的坐标，X′、Y′ 为第二个坐标系的坐标。");
  sheet.lines.push_back(fit ? "参数由公共点按最小二乘求得，各坐标等权。" : "参数为所给的值。");

  SheetSection parameters{"转换参数", {}, {{"参数", "值", "单位"}, {}}};
  parameters.table.rows = {{"ΔX", fixedText(p.dX, kMetreDecimals), "m"},
                           {"ΔY", fixedText(p.dY, kMetreDecimals), "m"},
                           {"θ", fixedText(rotationSeconds(p), kSecondDecimals), "″"},
                           {"m", fixedText(scalePpm(p), kScaleDecimals), "ppm"}};
  sheet.sections.push_back(std::move(parameters));

  if (fit) {
    SheetSection residuals{"公共点残差",
                           {},
                           {{"点名", "x（米）", "y（米）", "X（米）", "Y（米）", "vX（mm）", "vY（mm）", "r", "w", "备注"}, {}},
                           false,
                           true};
    for (const CommonPointFit& c : fit->points)
      residuals.table.rows.push_back({c.name, metres(c.x), metres(c.y), metres(c.X), metres(c.Y),
                                      millimetres(c.vX * 1000), millimetres(c.vY * 1000), fixedText(c.r, 3),
                                      c.w ? fixedText(*c.w, 2) : "", c.name == fit->suspect ? "可能有粗差" : ""});
    residuals.lines.push_back("v 为转换值减所给值。公共点 " + std::to_string(fit->points.size()) + " 个，多余观测数 " +
                              std::to_string(fit->dof) + "；坐标中误差 m0 = √(vᵀv / (2n − 4)) = " +
                              (fit->m0 ? fixedText(*fit->m0 * 1000, 2) + " mm" : std::string("—（没有多余观测）")) + "。");
    if (fit->points.size() < kFewestTestedPoints) {
      residuals.lines.push_back("公共点少于 " + std::to_string(kFewestTestedPoints) + " 个，不能检验粗差。");
    } else {
      residuals.lines.push_back("粗差检验：w = |v| / (σ √r)，r 为多余观测分量，σ 由其余公共点的残差估计（不计该点自身）；"
                                "w 大于 " + shortestText(kSuspectW) + " 的点中 w 最大者可能有粗差。");
      residuals.lines.push_back(fit->suspect.empty() ? "结论：没有可能有粗差的公共点。"
                                                     : "结论：公共点“" + fit->suspect + "”可能有粗差，请检查后重算。");
    }
    sheet.sections.push_back(std::move(residuals));
  }

  if (!transformed.empty()) {
    SheetSection applied{"转换成果", {}, {{"点名", "x（米）", "y（米）", "X′（米）", "Y′（米）"}, {}}, false, true};
    for (std::size_t i = 0; i < transformed.size(); ++i)
      applied.table.rows.push_back({transformed[i].name, metres(given[i].X), metres(given[i].Y),
                                    metres(transformed[i].X), metres(transformed[i].Y)});
    sheet.sections.push_back(std::move(applied));
  }
  sheet.sections.push_back(signOff());
  numberSections(sheet);
  return sheet;
}

Sheet sevenParameterSheet(const CoordReportHead& head, const SevenParameterFit& fit,
                          const std::vector<NamedCartesian>& given, const std::vector<NamedCartesian>& transformed) {
  Sheet sheet;
  sheet.heading = "Kestavo 七参数坐标转换成果";
  headLines(sheet, head);
  sheet.lines.push_back("模型：布尔莎–沃尔夫（Bursa–Wolf）七参数，坐标框架旋转约定（EPSG 9607），小角度："
                        "X′ = ΔX + (1 + m)X + εz·Y − εy·Z，Y′ = ΔY + (1 + m)Y − εz·X + εx·Z，"
                        "Z′ = ΔZ + (1 + m)Z + εy·X − εx·Y；X、Y、Z 为空间直角坐标。");
  sheet.lines.push_back("参数由公共点按最小二乘求得，各坐标等权。");
  const SevenParameters& t = fit.parameters;
  SheetSection parameters{"转换参数", {}, {{"参数", "值", "单位"}, {}}};
  const char* const shifts[] = {"ΔX", "ΔY", "ΔZ"};
  const char* const turns[] = {"εx", "εy", "εz"};
  for (int k = 0; k < 3; ++k) parameters.table.rows.push_back({shifts[k], fixedText(t.shift[k], kMetreDecimals), "m"});
  for (int k = 0; k < 3; ++k)
    parameters.table.rows.push_back(
        {turns[k], fixedText(rotationSeconds({0, 0, t.rotation[k], 0}), kSecondDecimals), "″"});
  parameters.table.rows.push_back({"m", fixedText(t.scale * 1e6, kScaleDecimals), "ppm"});
  sheet.sections.push_back(std::move(parameters));

  SheetSection residuals{"公共点残差", {}, {{"点名", "vX（mm）", "vY（mm）", "vZ（mm）", "w", "备注"}, {}}, false, true};
  for (const CommonCartesianFit& c : fit.points)
    residuals.table.rows.push_back({c.name, millimetres(c.v[0] * 1000), millimetres(c.v[1] * 1000),
                                    millimetres(c.v[2] * 1000), c.w ? fixedText(*c.w, 2) : "",
                                    c.name == fit.suspect ? "可能有粗差" : ""});
  residuals.lines.push_back("v 为转换值减所给值。公共点 " + std::to_string(fit.points.size()) + " 个，多余观测数 " +
                            std::to_string(fit.dof) + "；坐标中误差 m0 = √(vᵀv / (3n − 7)) = " +
                            (fit.m0 ? fixedText(*fit.m0 * 1000, 2) + " mm" : std::string("—（没有多余观测）")) + "。");
  residuals.lines.push_back(fit.points.size() < kFewestTestedPoints
                                ? "公共点少于 " + std::to_string(kFewestTestedPoints) + " 个，不能检验粗差。"
                                : fit.suspect.empty() ? "结论：没有可能有粗差的公共点。"
                                                      : "结论：公共点“" + fit.suspect + "”可能有粗差，请检查后重算。");
  sheet.sections.push_back(std::move(residuals));
  if (!transformed.empty()) {
    SheetSection applied{"转换成果", {}, {{"点名", "X（米）", "Y（米）", "Z（米）", "X′（米）", "Y′（米）", "Z′（米）"}, {}}, false, true};
    for (std::size_t i = 0; i < transformed.size(); ++i)
      applied.table.rows.push_back({given[i].name, metres(given[i].p[0]), metres(given[i].p[1]), metres(given[i].p[2]),
                                    metres(transformed[i].p[0]), metres(transformed[i].p[1]),
                                    metres(transformed[i].p[2])});
    sheet.sections.push_back(std::move(applied));
  }
  sheet.sections.push_back(signOff());
  numberSections(sheet);
  return sheet;
}

std::string coordHtml(const Sheet& sheet) {
  return reportHtmlBegin(sheet.heading) + sheetHtml(sheet, true, {}) + reportHtmlEnd();
}

}  // namespace kestavo::coord
