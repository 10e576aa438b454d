#include "levelbook/book_sheet.h"

#include <cmath>

#include "report/report_format.h"
#include "report/report_render.h"
#include "standard/grade.h"

namespace kestavo::levelbook {
namespace {

std::string plus(const std::string& text, double value) {
  return value > 0 && text.find_first_not_of("0.") != std::string::npos ? "+" + text : text;
}
std::string signedFixed(double value, int decimals) {
  return plus(fixedText(value, decimals), value);
}

// The cells as the book shows them.
struct Shown {
  BookPrecision p;
  std::string metres(double m) const { return fixedText(m, p.metres); }
  std::string signedMetres(double m) const { return signedFixed(m, p.metres); }
  std::string mm(double mm) const { return signedFixed(mm, p.millimetres); }
  std::string heightM(double mm) const { return signedFixed(mm / kMmPerM, 3 + p.millimetres); }
  std::string meanM(double mm) const { return signedFixed(mm / kMmPerM, 4 + p.millimetres); }
};

std::string remark(const StationChecks& c) {
  if (!c.over()) return kWithinLimit;
  std::string out;
  const std::pair<const std::optional<CellCheck>*, const char*> named[] = {
      {&c.length, "视线长度"}, {&c.d, "视距差"},        {&c.sumD, "累积差"},
      {&c.kbr, "读数差"},      {&c.dhDiff, "高差之差"}, {&c.height, "视线高度"}};
  for (const auto& [check, what] : named)
    if (*check && (*check)->over()) out += std::string(out.empty() ? "" : "、") + what;
  return out + kOverLimit + "，重测本站";
}

SheetSection records(const BookReport& r, const Shown& s) {
  const bool digital = r.book.kind == BookKind::Digital;
  SheetSection sec{"观测记录与计算", {}, {}, false, true};
  sec.table.header = digital ? std::vector<std::string>{"测站",
                                                        "后视距 / 视距差 d（m）",
                                                        "前视距 / Σd（m）",
                                                        "方向",
                                                        "第一次读数",
                                                        "第二次读数",
                                                        "两次之差（mm）",
                                                        "高差中数（m）",
                                                        "备注"}
                             : std::vector<std::string>{"测站",
                                                        "后尺 上丝 / 下丝 / 后距 / 视距差 d",
                                                        "前尺 上丝 / 下丝 / 前距 / Σd",
                                                        "方向及尺号",
                                                        "黑面",
                                                        "红面",
                                                        "K+黑−红（mm）",
                                                        "高差中数（m）",
                                                        "备注"};
  for (std::size_t i = 0; i < r.cells.size(); ++i) {
    const StationRow& row = r.book.stations[i];
    const StationCells& c = r.cells[i];
    const auto& rd = row.readings;
    const std::string number = row.number.empty() ? std::to_string(i + 1) : row.number;
    const std::string verdict = remark(r.checks[i]);
    if (digital) {
      sec.table.rows.push_back({number, s.metres(c.backDist), s.metres(c.frontDist),
                                "后 " + row.back, rd[Back1].text, rd[Back2].text, s.mm(c.backKbr),
                                "", verdict});
      sec.table.rows.push_back({"", s.signedMetres(c.d), s.signedMetres(c.sumD), "前 " + row.front,
                                rd[Front1].text, rd[Front2].text, s.mm(c.frontKbr), "", ""});
      sec.table.rows.push_back({"", "", "", "后−前", s.heightM(c.dhBlack), s.heightM(c.dhRed),
                                s.mm(c.dhDiff), s.meanM(c.dh), ""});
      continue;
    }
    const std::string backK = "K=" + fixedText(row.backK.mm, 0),
                      frontK = "K=" + fixedText(c.frontK, 0);
    sec.table.rows.push_back({number, rd[BackUpper].text, rd[FrontUpper].text,
                              "后 " + row.back + "（" + backK + "）", rd[BackBlack].text,
                              rd[BackRed].text, s.mm(c.backKbr), "", verdict});
    sec.table.rows.push_back({"", rd[BackLower].text, rd[FrontLower].text,
                              "前 " + row.front + "（" + frontK + "）", rd[FrontBlack].text,
                              rd[FrontRed].text, s.mm(c.frontKbr), "", ""});
    sec.table.rows.push_back({"", s.metres(c.backDist), s.metres(c.frontDist), "后−前",
                              s.heightM(c.dhBlack), s.heightM(c.dhRed), s.mm(c.dhDiff),
                              s.meanM(c.dh), ""});
    sec.table.rows.push_back(
        {"", s.signedMetres(c.d), s.signedMetres(c.sumD), "", "", "", "", "", ""});
  }
  return sec;
}

SheetSection pageCheck(const BookReport& r, const Shown& s) {
  const BookSums& m = r.sums;
  SheetSection sec{"计算校核", {}, {{"项目", "计算", "结果"}, {}}};
  const double differenceOfSums = m.backDist - m.frontDist;
  sec.table.rows.push_back({"Σ后距 − Σ前距", s.metres(m.backDist) + " − " + s.metres(m.frontDist),
                            s.signedMetres(differenceOfSums)});
  sec.table.rows.push_back({"末站 Σd", "", s.signedMetres(m.lastSumD)});
  sec.table.rows.push_back({"总视距 Σ后距 + Σ前距", "", s.metres(m.backDist + m.frontDist)});
  const std::string readings = fixedText(m.backReadings / kMmPerM, 3 + s.p.millimetres) + " − " +
                               fixedText(m.frontReadings / kMmPerM, 3 + s.p.millimetres);
  sec.table.rows.push_back(
      {"Σ(后视) − Σ(前视)", readings, s.heightM(m.backReadings - m.frontReadings)});
  if (r.book.kind == BookKind::DoubleFace)
    sec.table.rows.push_back({"2Σ高差中数 + Σ(K后 − K前)",
                              "2 × (" + s.meanM(m.dh) + ") " + (m.constants < 0 ? "− " : "+ ") +
                                  fixedText(std::abs(m.constants) / kMmPerM, 3),
                              s.heightM(2 * m.dh + m.constants)});
  else
    sec.table.rows.push_back({"2Σ高差中数", "2 × (" + s.meanM(m.dh) + ")", s.heightM(2 * m.dh)});
  sec.table.rows.push_back({"Σ高差中数", "", s.meanM(m.dh)});
  sec.lines.push_back(
      "两次求和应相等：Σ后距 − Σ前距 等于末站 Σd，Σ(后视) − Σ(前视) 等于 2Σ高差中数" +
      std::string(r.book.kind == BookKind::DoubleFace ? " 加 Σ(K后 − K前)" : "") + "。");
  return sec;
}

SheetSection sectionsTable(const BookReport& r, const Shown& s) {
  SheetSection sec{
      "测段", {}, {{"测段", "起点", "终点", "测站数", "L（km）", "高差 Σ高差中数（m）"}, {}}};
  sec.lines.push_back("转点（TP…、ZD…" +
                      std::string(r.book.details.turning.empty() ? "" : "及 #turning= 所列") +
                      "）之间的测站合为一个测段，测段止于水准点。");
  for (std::size_t j = 0; j < r.sections.sections.size(); ++j) {
    const Section& x = r.sections.sections[j];
    sec.table.rows.push_back({std::to_string(j + 1), x.from, x.to, std::to_string(x.stations),
                              fixedText(x.km, 3), s.meanM(x.dh)});
  }
  if (r.sections.sections.empty()) sec.lines.push_back("手簿中没有止于水准点的测段。");
  if (!r.sections.unfinished.empty()) sec.lines.push_back(r.sections.unfinished + "。");
  return sec;
}

SheetSection loops(const BookReport& r) {
  SheetSection sec{
      "环线闭合差", {}, {{"测段", "闭合于", "L（km）", "W（mm）", "限差（mm）", "评定"}, {}}};
  sec.lines.push_back(std::string("起闭于同一点的测段，W = Σ高差中数；限差依据 ") +
                      forwardBackSource(r.standard, r.grade) +
                      "（环线闭合差与往返测高差不符值同一系数）；等于限差为合格。");
  for (const LoopClosure& l : r.sections.loops)
    sec.table.rows.push_back({std::to_string(l.section + 1), r.sections.sections[l.section].from,
                              fixedText(l.km, 3), signedFixed(l.W, kForwardBackDecimals),
                              l.limit ? "±" + fixedText(*l.limit, kForwardBackDecimals) : "",
                              l.limit ? (l.over() ? kOverLimit : kWithinLimit) : "未评定"});
  return sec;
}

SheetSection forwardBack(const BookReport& r) {
  SheetSection sec{"往返测高差不符值",
                   {},
                   {{"测段", "往测", "返测", "K（km）", "不符值（mm）", "限差（mm）", "评定"}, {}}};
  sec.lines.push_back(std::string("不符值 = h往 + h返，K 为往返测段长度的平均值；限差依据 ") +
                      forwardBackSource(r.standard, r.grade) + "；等于限差为合格。");
  for (const ForwardBack& p : r.sections.pairs) {
    const Section& f = r.sections.sections[p.forward];
    sec.table.rows.push_back({f.from + "—" + f.to, std::to_string(p.forward + 1),
                              std::to_string(p.back + 1), fixedText(p.km, 3),
                              signedFixed(p.difference, kForwardBackDecimals),
                              p.limit ? "±" + fixedText(*p.limit, kForwardBackDecimals) : "",
                              p.limit ? (p.over() ? kOverLimit : kWithinLimit) : "未评定"});
  }
  return sec;
}

std::string limitsText(const BookReport& r) {
  const StationLimits& l = r.limits;
  const bool threeHairs =
      r.standard == LevelStandard::Gb12898 && r.instrument != LevelInstrument::Digital;
  auto m = [](const std::optional<double>& v) {
    return v ? fixedText(*v, 1) + " m" : std::string("近似相等");
  };
  std::string out = "视线长度 ≤ " + fixedText(l.longestSight, 0) + " m";
  if (l.shortestSight) out += "（≥ " + fixedText(*l.shortestSight, 0) + " m）";
  out += "，前后视距差 " + m(l.sightDifference) + "，累积差 " + (l.sightSum ? m(l.sightSum) : "—");
  out += "，视线离地面最低高度 " + (l.lowestSight ? fixedText(*l.lowestSight, 2) + " m"
                                    : threeHairs  ? "三丝能读数，不评定数值"
                                                  : "不评定");
  if (l.readings) out += "，读数差 " + fixedText(*l.readings, 1) + " mm";
  if (l.heights) out += "，高差之差 " + fixedText(*l.heights, 1) + " mm";
  return out;
}

SheetSection signOff(const BookReport& r) {
  SheetSection sec{"签署", {}, {{"", "姓名", "签名", "日期"}, {}}};
  constexpr const char* kBlank = "＿＿＿＿＿＿";
  const std::pair<const char*, const std::string*> roles[] = {{"观测者", &r.book.details.observer},
                                                              {"记录者", &r.book.details.recorder},
                                                              {"检查者", nullptr}};
  for (const auto& [role, name] : roles)
    sec.table.rows.push_back({role, name && !name->empty() ? *name : kBlank, kBlank, kBlank});
  return sec;
}

}  // namespace

Sheet bookSheet(const BookReport& r) {
  const Shown s{r.shown};
  Sheet sheet;
  sheet.heading = kBookHeading;
  if (!r.title.empty()) sheet.lines.push_back("项目：" + r.title);
  if (!r.book.details.date.empty()) sheet.lines.push_back("观测日期：" + r.book.details.date);
  if (!r.book.details.instrument.empty())
    sheet.lines.push_back("仪器：" + r.book.details.instrument);
  sheet.lines.push_back("等级与依据：" + r.heldTo());
  sheet.lines.push_back(std::string("限差：") + limitsText(r) + "（" + r.limits.source +
                        "；等于限差为合格）");
  if (!r.when.empty()) sheet.lines.push_back("计算时间：" + r.when);
  if (!r.version.empty()) sheet.lines.push_back("程序版本：Kestavo " + r.version);
  sheet.lines.push_back(r.conclusion());
  sheet.sections.push_back(records(r, s));
  sheet.sections.push_back(pageCheck(r, s));
  sheet.sections.push_back(sectionsTable(r, s));
  if (!r.sections.pairs.empty()) sheet.sections.push_back(forwardBack(r));
  if (!r.sections.loops.empty()) sheet.sections.push_back(loops(r));
  const auto found = r.findings();
  if (!found.empty()) sheet.sections.push_back({"超限与重测", found, {}});
  sheet.sections.push_back(signOff(r));
  static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  for (std::size_t i = 0; i < sheet.sections.size(); ++i)
    sheet.sections[i].title = std::string(kNumerals[i]) + "、" + sheet.sections[i].title;
  return sheet;
}

std::string bookText(const BookReport& r) { return sheetText(bookSheet(r)); }

std::string bookHtml(const BookReport& r) {
  return reportHtmlBegin(std::string(kBookHeading) + " " + r.title) +
         sheetHtml(bookSheet(r), true, "") + reportHtmlEnd();
}

}  // namespace kestavo::levelbook
