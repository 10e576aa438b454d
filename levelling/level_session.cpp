#include "levelling/level_session.h"

#include <cmath>

#include "job/local_time.h"
#include "job/text_encoding.h"
#include "levelling/level_csv.h"
#include "levelling/level_file.h"
#include "levelling/level_plot.h"
#include "levelling/level_sheet.h"
#include "report/job_report.h"
#include "report/report.h"
#include "report/report_format.h"

namespace kestavo::level {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kUntitled = "水准网";
// Decimals the tables show: heights to 0.1 mm, errors and residuals to
// 0.01 mm, redundancy numbers and w to 0.001.
constexpr int kMetreDecimals = 4;
constexpr int kMmDecimals = 2;
constexpr int kRatioDecimals = 3;
constexpr int kKmDecimals = 3;

std::optional<std::string> decodedText(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (isUtf8(bytes)) return std::string(bytes);
  return gb18030ToUtf8(bytes);
}

std::string placeText(const LevelPlace& p) {
  static const char* const kAPriori[] = {"m", "定权方式"};
  static const char* const kBenchmark[] = {"点名", "高程"};
  static const char* const kLine[] = {"起点", "终点", "高差", "长度或测站数"};
  switch (p.part) {
    case LevelPart::APriori: return std::string("先验中误差 ") + kAPriori[p.column];
    case LevelPart::Benchmark: return "已知点第 " + std::to_string(p.row + 1) + " 行 " + kBenchmark[p.column];
    case LevelPart::Line: return "高差第 " + std::to_string(p.row + 1) + " 行 " + kLine[p.column];
  }
  return "";
}

LevelResults resultsOf(const LevelReport& report) {
  LevelResults out;
  out.conclusion = report.conclusion();
  out.needsAttention = report.needsAttention();
  const bool byKm = report.network.apriori.by == RouteSize::Kilometres;
  const char* unit = byKm ? "长度 (km)" : "测站数";
  // Lengths to the metre as the report gives them; a count of stations whole.
  const auto sizeText = [byKm](double size) { return byKm ? fixedText(size, kKmDecimals) : shortestText(size); };
  out.points = {{"点名", "类型", "H (m)", "mH (mm)"}, {}};
  for (const LevelPoint& p : report.adjustment.points)
    out.points.rows.push_back({p.name, p.known ? "已知" : "新点", fixedText(p.height, kMetreDecimals),
                               p.known ? "" : fixedText(p.mH, kMmDecimals)});
  out.lines = {{"序号", "起点", "终点", "高差 (m)", unit, "v (mm)", "r", "w", "检验"}, {}};
  for (const LevelLine& l : report.adjustment.lines)
    out.lines.rows.push_back({std::to_string(l.number), l.from, l.to, fixedText(l.observed, kMetreDecimals),
                              sizeText(l.size), fixedText(l.v, kMmDecimals), fixedText(l.r, kRatioDecimals),
                              fixedText(l.w, kRatioDecimals),
                              l.number == report.adjustment.suspect ? "可疑"
                              : std::fabs(l.w) > kCriticalW         ? "超过 3.29"
                                                                    : ""});
  out.routes = {{"路线", "类型", "点", "W (mm)", unit, "限差 (mm)", "结论"}, {}};
  for (const LevelRoute& r : report.routes.routes) {
    std::string points;
    for (const std::string& p : r.points) points += (points.empty() ? "" : "→") + p;
    out.routes.rows.push_back({std::to_string(r.number), routeKindName(r.kind), points, fixedText(r.W, 1),
                               sizeText(r.size), r.limit ? "±" + fixedText(*r.limit, 1) : "—",
                               !r.limit ? "不评定" : r.within ? "合格" : "超限"});
  }
  const LevelAdjustment& a = report.adjustment;
  if (a.dof > 0)
    out.figures.push_back("s0 = " + fixedText(a.s0, kMmDecimals) + (byKm ? " mm（每公里）" : " mm（每站）"));
  if (a.chi2.tested) out.figures.push_back(std::string("χ² 检验 ") + (a.chi2.passed ? "通过" : "不通过"));
  out.csv = levelCsv(report);
  out.html = levelHtml(report);
  out.plot = levelPlotSvg(report);
  return out;
}

}  // namespace

bool LevelSession::restore(std::string_view kept) {
  results_.reset();
  std::optional<std::string> text;
  if (kept.size() <= kMaxLevelFileBytes) text = decodedText(kept);
  if (!text) {
    cells_ = {};
    text_.clear();
    marks_.clear();
    status_ = "上次的水准网无法读入（不是 UTF-8 或 GB18030 文本，或大于 10 MiB），已另存一份，这次从空表开始。";
    return false;
  }
  text_ = std::move(*text);
  cells_ = levelTextCells(text_);
  marks_ = levelCellMarks(cells_);
  return true;
}

std::string LevelSession::markAt(const LevelPlace& place) const {
  for (const LevelMark& m : marks_)
    if (m.place == place) return m.reason;
  return "";
}

void LevelSession::editText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  cells_ = levelTextCells(text_);
  changed();
}

void LevelSession::tablesEdited() {
  std::string text = levelCellsText(cells_);
  // An empty row inserted: the network itself is the same.
  if (text == text_) {
    marks_ = levelCellMarks(cells_);
    return;
  }
  text_ = std::move(text);
  changed();
}

void LevelSession::changed() {
  marks_ = levelCellMarks(cells_);
  if (results_) {
    resultsEdited_ = true;
    status_ = "表中数据已改动：结果仍是 " + results_->calculatedAt + " 的计算结果，请重新计算";
  }
  if (store_) store_(text_);
}

void LevelSession::editDetail(NetworkDetail detail, std::string text) {
  std::string& cell = cells_.details[static_cast<int>(detail)];
  if (cell == text) return;
  cell = std::move(text);
  tablesEdited();
}

void LevelSession::editAPriori(int column, std::string text) {
  if (cells_.apriori.at(column) == text) return;
  cells_.apriori[column] = std::move(text);
  tablesEdited();
}

void LevelSession::editBenchmark(int row, int column, std::string text) {
  if (row == static_cast<int>(cells_.benchmarks.size())) cells_.benchmarks.emplace_back();
  std::string& cell = cells_.benchmarks.at(row).at(column);
  if (cell == text) return;
  cell = std::move(text);
  tablesEdited();
}

void LevelSession::editLine(int row, int column, std::string text) {
  if (row == static_cast<int>(cells_.lines.size())) cells_.lines.emplace_back();
  std::string& cell = cells_.lines.at(row).at(column);
  if (cell == text) return;
  cell = std::move(text);
  tablesEdited();
}

void LevelSession::removeBenchmark(int row) {
  if (row < 0 || row >= static_cast<int>(cells_.benchmarks.size())) return;
  cells_.benchmarks.erase(cells_.benchmarks.begin() + row);
  tablesEdited();
}

void LevelSession::removeLine(int row) {
  if (row < 0 || row >= static_cast<int>(cells_.lines.size())) return;
  cells_.lines.erase(cells_.lines.begin() + row);
  tablesEdited();
}

std::optional<std::string> LevelSession::open(std::string_view bytes, const std::string& fileName,
                                              const Ask& replace) {
  const LevelFileRead read = readLevelFile(bytes);
  std::optional<std::string> text;
  if (read.network) text = decodedText(bytes);
  if (!text) {
    status_ = fileName + "：" + (read.problem.empty() ? "无法读取。" : read.problem);
    return status_;
  }
  if (hasInput() && replace && !replace("水准网表中已有数据。用“" + fileName + "”替换表中的水准网吗？")) {
    status_ = "没有打开 " + fileName + "：表中的水准网保持不变。";
    return status_;
  }
  text_.clear();
  fileName_ = fileName;
  editText(std::move(*text));
  status_ = "已打开 " + fileName + "：" + std::to_string(read.network->benchmarks.size()) + " 个已知高程点，" +
            std::to_string(read.network->lines.size()) + " 个高差观测。";
  if (results_) status_ += "下方仍是 " + results_->calculatedAt + " 的计算结果，请重新计算。";
  return std::nullopt;
}

std::string LevelSession::saveBytes() const {
  std::string out(kByteOrderMark);
  for (char c : text_) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string LevelSession::saveName() const {
  const std::string& project = cells_.details[static_cast<int>(NetworkDetail::Project)];
  return (project.empty() ? std::string(kUntitled) : project) + ".txt";
}

void LevelSession::saved(const std::string& where, std::size_t bytes) {
  status_ = "已保存 " + where + "（" + std::to_string(bytes) + " 字节）。";
  const LevelFileRead read = readLevelFile(text_);
  if (!read.network) status_ += "文件尚不能计算：" + read.problem;
}

bool LevelSession::calculate() {
  if (!marks_.empty()) {
    status_ = "表中有 " + std::to_string(marks_.size()) + " 格无法使用，没有计算。" +
              placeText(marks_.front().place) + "：" + marks_.front().reason + "。";
    return false;
  }
  LevelFileRead read = readLevelFile(text_);
  if (!read.network) {
    status_ = "没有计算：" + read.problem;
    return false;
  }
  const std::string project = read.network->detail(NetworkDetail::Project);
  LevelReport report = buildLevelReport(std::move(*read.network), std::nullopt, localDateTime(), programVersion());
  report.title = !project.empty() ? project : !fileName_.empty() ? fileName_ : kUntitled;
  if (!report.adjustment.adjusted()) {
    status_ = "平差未能完成：" + report.adjustment.problem;
    return false;
  }
  results_ = resultsOf(report);
  results_->report = std::make_shared<const LevelReport>(std::move(report));
  results_->calculatedAt = localClockText();
  resultsEdited_ = false;
  status_ = "计算完成（" + results_->calculatedAt + "）。" + results_->conclusion;
  return true;
}

std::optional<std::string> LevelSession::resultsOutdated() const {
  if (!results_ || !resultsEdited_) return std::nullopt;
  return results_->calculatedAt;
}

}  // namespace kestavo::level
