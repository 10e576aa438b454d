#include "levelbook/book_report.h"

#include "report/report_format.h"

namespace kestavo::levelbook {

const char* instrumentName(LevelInstrument instrument) {
  switch (instrument) {
    case LevelInstrument::DoubleFace:
      return "DS3 水准仪，黑红面双面尺";
    case LevelInstrument::Micrometer:
      return "DS1/DS05 水准仪，因瓦尺基辅分划";
    case LevelInstrument::Digital:
      return "数字水准仪，条码尺";
  }
  return "";
}

bool BookReport::over() const {
  for (const StationChecks& c : checks)
    if (c.over()) return true;
  for (const ForwardBack& p : sections.pairs)
    if (p.over()) return true;
  for (const LoopClosure& l : sections.loops)
    if (l.over()) return true;
  return false;
}

std::vector<std::string> BookReport::findings() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const auto texts = checks[i].overTexts();
    if (texts.empty()) continue;
    std::string line = "第 " + std::to_string(i + 1) + " 站（" + book.stations[i].back + "→" +
                       book.stations[i].front + "）：";
    for (std::size_t k = 0; k < texts.size(); ++k) line += (k ? "；" : "") + texts[k];
    out.push_back(line + "，重测本站");
  }
  for (const ForwardBack& p : sections.pairs)
    if (p.over()) {
      const Section& f = sections.sections[p.forward];
      out.push_back("测段 " + f.from + "—" + f.to + " 往返测高差不符值 " +
                    fixedText(p.difference, 1) + " mm 超限（限差 ±" + fixedText(*p.limit, 1) +
                    " mm），重测该测段");
    }
  for (const LoopClosure& l : sections.loops)
    if (l.over())
      out.push_back("闭合环 " + sections.sections[l.section].from + " 环线闭合差 " +
                    fixedText(l.W, 1) + " mm 超限（限差 ±" + fixedText(*l.limit, 1) +
                    " mm），重测该环");
  return out;
}

std::string BookReport::heldTo() const {
  const char* standardName = standard == LevelStandard::Gb50026 ? "GB 50026-2020"
                             : grade == LevelGrade::Second      ? "GB/T 12897-2006"
                                                                : "GB/T 12898-2009";
  return std::string(levelGradeLimits(grade).name) +
         (gradeAssumed ? "（未指定等级，按手簿常用等级）" : "") + " · " + standardName + " · " +
         instrumentName(instrument);
}

std::string BookReport::conclusion() const {
  const auto found = findings();
  if (found.empty()) return std::string("结论：合格（") + levelGradeLimits(grade).name + "）。";
  return "结论：超限，共 " + std::to_string(found.size()) + " 处，见下；超限的测站应重测。";
}

BookReportBuilt buildBookReport(LevelBook book, std::optional<LevelGrade> grade,
                                std::optional<LevelStandard> standard) {
  auto refused = [](std::string why) { return BookReportBuilt{std::nullopt, std::move(why)}; };
  BookReport r;
  const BookDetails& d = book.details;
  if (!grade && !d.grade.empty()) {
    grade = levelGradeNamed(d.grade);
    if (!grade) return refused("手簿的等级“#grade=" + d.grade + "”应为 二等、三等、四等 或 五等。");
  }
  r.gradeAssumed = !grade;
  r.grade =
      grade.value_or(book.kind == BookKind::Digital ? LevelGrade::Second : LevelGrade::Fourth);
  if (!standard && !d.standard.empty()) {
    standard = levelStandardNamed(d.standard);
    if (!standard)
      return refused("手簿的规范“#standard=" + d.standard + "”应为 gb50026 或 gb12898。");
  }
  r.standard = standard.value_or(LevelStandard::Gb50026);
  const auto named = levelInstrumentNamed(d.instrument);
  if (book.kind == BookKind::Digital) {
    if (named && *named != LevelInstrument::Digital)
      return refused("手簿是数字水准仪的（back_1、back_2 列），仪器却是“" + d.instrument + "”。");
    r.instrument = LevelInstrument::Digital;
  } else {
    if (named == LevelInstrument::Digital)
      return refused("手簿是双面尺的（黑面、红面列），仪器却是数字水准仪“" + d.instrument + "”。");
    r.instrument = named.value_or(LevelInstrument::DoubleFace);
  }
  const auto limits = stationLimits(r.standard, r.grade, r.instrument);
  if (!limits) {
    if (r.standard == LevelStandard::Gb12898 && r.grade == LevelGrade::Fifth)
      return refused(
          "GB/T 12898-2009 只规定三、四等（二等见 GB/T 12897-2006），没有五等：请用 --standard "
          "gb50026。");
    return refused(std::string(levelGradeLimits(r.grade).name) + "水准不用" +
                   instrumentName(r.instrument) + "观测，规范没有相应的限差。");
  }
  r.limits = *limits;
  r.shown = bookPrecision(book);
  r.cells = stationCells(book, r.shown);
  for (const StationCells& c : r.cells) r.checks.push_back(checkStation(c, r.limits, r.shown));
  r.sums = bookSums(book, r.cells, r.shown);
  r.sections = bookSections(book, r.cells, r.shown, r.standard, r.grade);
  if (!r.sections.problem.empty()) return refused(r.sections.problem);
  r.title = d.project;
  r.book = std::move(book);
  return {std::move(r), ""};
}

}  // namespace kestavo::levelbook
