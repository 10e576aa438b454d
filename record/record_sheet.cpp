#include "record/record_sheet.h"

#include <cmath>
#include <cstdio>

#include "fieldbook/reduction.h"
#include "report/report_format.h"
#include "report/report_render.h"
#include "standard/grade.h"

namespace kestavo::record {
namespace {

std::string decimals(double value, int places) { return fixedText(value, places); }

// "61°14′16.25″": a direction or an angle to 0.01″.
std::string angleText(double degrees) {
  const long long hundredths = std::llround(degrees * 360000);
  char text[48];
  std::snprintf(text, sizeof text, "%lld°%02lld′%02lld.%02lld″", hundredths / 360000, hundredths / 6000 % 60,
                hundredths / 100 % 60, hundredths % 100);
  return text;
}

std::string judgedText(const Judged& j, const char* unit) {
  char limit[16];
  std::snprintf(limit, sizeof limit, "%g", j.limit);
  return decimals(j.value, 1) + unit + "（限差 " + limit + unit + "）" + (j.over() ? kOverLimit : kWithinLimit);
}

SheetSection detailsSection(const RecordReduction& r) {
  const RecordDetails& d = r.details;
  SheetSection s{"一、依据与公式", {}, {}};
  s.lines.push_back(std::string("导线等级 ") + traverseLimits(d.grade).name + "，测角仪器 " +
                    std::to_string(static_cast<int>(d.angleClass)) + "″级，测距仪器 " +
                    std::to_string(static_cast<int>(d.distanceClass)) + " mm 级；三角高程 " +
                    trigLimits(d.heightGrade).name + "。");
  s.lines.push_back(std::string("方向观测：") + kDirectionMethodSource + "。");
  s.lines.push_back(std::string("天顶距 Z = (VL − VR + 360°)/2，指标差 x = (VL + VR − 360°)/2；") +
                    kTrigObservationSource + "。");
  s.lines.push_back(std::string("测距：") + kDistanceLimitSource + "。");
  s.lines.push_back("平距 D = S·sin Z；高差 h = S·cos Z + (1 − k)·D²/(2R) + i − v，k = " + shortestText(d.k) +
                    "，R = " + shortestText(d.radiusKm) + " km；对向观测高差 h = (h往 − h返)/2；" +
                    kTrigLevellingSource + "。");
  if (d.projectionHeight)
    s.lines.push_back("化算到投影面（高程 H₀ = " + decimals(*d.projectionHeight, 3) +
                      " m）：D_H = D·(1 + (H₀ − H_m)/R)，H_m 为测距边两端的平均高程。");
  if (d.centralMeridianY)
    s.lines.push_back("化算到高斯平面：D_g = D_H·(1 + y_m²/(2R²) + Δy²/(24R²))，y_m 为两端横坐标的平均值减去中央子午线的 " +
                      decimals(*d.centralMeridianY, 3) + " m，取自已知点与近似坐标。");
  return s;
}

SheetSection stationSection(const StationReduction& st, int number) {
  SheetSection s{"二、" + std::to_string(number) + " 测站 " + st.station +
                     (st.i ? "（仪器高 " + decimals(*st.i, 3) + " m）" : ""),
                 {},
                 {{"照准", "方向值", "天顶距", "指标差", "斜距 (m)", "平距 (m)", "目标高 (m)", "高差 (m)"}, {}}};
  for (const TargetReduction& t : st.targets)
    s.table.rows.push_back({t.target, t.direction ? angleText(*t.direction) : "—", t.zenith ? angleText(*t.zenith) : "—",
                            t.indexError ? decimals(*t.indexError, 1) + "″" : "—", t.slope ? decimals(*t.slope, 4) : "—",
                            t.horizontal ? decimals(*t.horizontal, 4) : "—", t.v ? decimals(*t.v, 3) : "—",
                            t.dh ? decimals(*t.dh, 4) : "—"});
  const StationChecks& c = st.directionChecks;
  if (!st.directionTargets.empty()) {
    std::string line = "方向观测 " + std::to_string(st.directions.completeRounds) + " 测回：";
    if (c.largestTwoC) line += "2C互差最大 " + secondsText(c.largestTwoC->value) + "；";
    if (c.largestClosure) line += "归零差最大 " + secondsText(c.largestClosure->value) + "；";
    if (c.largestSpread) line += "各测回方向值较差最大 " + secondsText(c.largestSpread->value) + "；";
    s.lines.push_back(line + (st.directionOver ? kOverLimit : kWithinLimit) + "。");
  }
  if (st.indexSpread) s.lines.push_back("指标差较差 " + judgedText(*st.indexSpread, "″") + "。");
  for (const TargetReduction& t : st.targets) {
    if (t.zenithSpread) s.lines.push_back("照准 " + t.target + " 垂直角测回较差 " + judgedText(*t.zenithSpread, "″") + "。");
    if (t.readingSpread) s.lines.push_back("照准 " + t.target + " 一测回读数较差 " + judgedText(*t.readingSpread, " mm") + "。");
    if (t.roundSpread) s.lines.push_back("照准 " + t.target + " 单程各测回较差 " + judgedText(*t.roundSpread, " mm") + "。");
  }
  for (const std::string& a : st.advice) s.lines.push_back(a + "。");
  return s;
}

}  // namespace

Sheet recordSheet(const RecordReduction& r, const GridDistances* grid, const std::string& title) {
  Sheet sheet{"Kestavo 测站记录计算", {title}, {}};
  sheet.sections.push_back(detailsSection(r));
  for (std::size_t k = 0; k < r.stations.size(); ++k)
    sheet.sections.push_back(stationSection(r.stations[k], static_cast<int>(k) + 1));
  SheetSection lines{"三、对向观测高差",
                     {},
                     {{"K", "起点", "终点", "平距 D (m)", "h往 (m)", "h返 (m)", "h (m)", "较差"}, {}}};
  for (const TwoWayLine& l : r.lines)
    lines.table.rows.push_back({std::to_string(l.number), l.from, l.to, decimals(l.distance, 4), decimals(l.forward, 4),
                                decimals(l.back, 4), decimals(l.dh, 4), judgedText(l.difference, " mm")});
  if (r.lines.empty()) lines.lines.push_back("没有对向观测的边。");
  sheet.sections.push_back(std::move(lines));
  if (r.details.projectionHeight || grid) {
    SheetSection reduced{"四、平距化算", {}, {{"测站", "照准", "D (m)", "H_m (m)", "D_H (m)", "y_m (m)", "D_g (m)"}, {}}};
    for (std::size_t d = 0; d < r.distances.size(); ++d) {
      const ReducedDistance& rd = r.distances[d];
      reduced.table.rows.push_back({rd.station, rd.target, decimals(rd.horizontal, 4),
                                    rd.meanHeight ? decimals(*rd.meanHeight, 3) : "—",
                                    rd.surface ? decimals(*rd.surface, 4) : "—", grid ? decimals(grid->ym[d], 1) : "—",
                                    grid ? decimals(grid->grid[d], 4) : "—"});
    }
    sheet.sections.push_back(std::move(reduced));
  }
  std::vector<std::string> over;
  for (const StationReduction& s : r.stations)
    for (const std::string& a : s.advice) over.push_back(a);
  for (const TwoWayLine& l : r.lines)
    if (l.difference.over())
      over.push_back("对向观测 " + l.from + "—" + l.to + " 高差较差 " + judgedText(l.difference, " mm"));
  SheetSection end{"结论", {}, {}};
  if (over.empty()) end.lines.push_back("结论：各项检核合格。");
  else {
    std::string text = std::string("结论：") + kOverLimit + "：";
    for (std::size_t k = 0; k < over.size(); ++k) text += (k ? "；" : "") + over[k];
    end.lines.push_back(text + "。");
  }
  sheet.sections.push_back(std::move(end));
  return sheet;
}

std::string recordText(const RecordReduction& r, const GridDistances* grid, const std::string& title) {
  return sheetText(recordSheet(r, grid, title));
}

std::string recordHtml(const RecordReduction& r, const GridDistances* grid, const std::string& title) {
  return reportHtmlBegin(title) + sheetHtml(recordSheet(r, grid, title), true, "") + reportHtmlEnd();
}

}  // namespace kestavo::record
