#include "network/session/network_session.h"

#include "job/local_time.h"
#include "job/text_encoding.h"
#include "network/file/network_file.h"
#include "network/report/network_plot.h"
#include "report/job_report.h"
#include "report/report.h"

namespace kestavo::net {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kUntitled = "控制网";

// The text of a file's bytes (UTF-8, with or without its mark, or
// GB18030), or nothing.
std::optional<std::string> decodedText(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (isUtf8(bytes)) return std::string(bytes);
  return gb18030ToUtf8(bytes);
}

// "已知点第 2 行 X": where a marked cell is, as the status line names it.
std::string placeText(const NetworkCells& cells, const CellPlace& p) {
  static const char* const kAPriori[] = {"mβ", "a", "b"};
  static const char* const kKnown[] = {"点名", "X", "Y"};
  static const char* const kObservation[] = {"照准点", "类别", "观测值"};
  switch (p.part) {
    case CellPart::APriori: return std::string("先验中误差 ") + kAPriori[p.column];
    case CellPart::Known: return "已知点第 " + std::to_string(p.row + 1) + " 行 " + kKnown[p.column];
    case CellPart::StationName: return "第 " + std::to_string(p.station + 1) + " 个测站的点名";
    case CellPart::Observation: {
      const std::string& name = cells.stations[p.station].name;
      return "测站 " + (name.empty() ? std::to_string(p.station + 1) : name) + " 第 " + std::to_string(p.row + 1) +
             " 行 " + kObservation[p.column];
    }
  }
  return "";
}

}  // namespace

bool NetworkSession::restore(std::string_view kept) {
  results_.reset();
  std::optional<std::string> text;
  if (kept.size() <= kNetworkTableLimits.bytes) text = decodedText(kept);
  if (!text) {
    cells_ = {};
    text_.clear();
    marks_.clear();
    status_ = "上次的控制网无法读入（不是 UTF-8 或 GB18030 文本，或大于 10 MiB），已另存一份，这次从空表开始。";
    drawAsTyped();
    return false;
  }
  text_ = std::move(*text);
  cells_ = textCells(text_);
  marks_ = cellMarks(cells_);
  drawAsTyped();
  return true;
}

std::string NetworkSession::markAt(const CellPlace& place) const {
  for (const CellMark& m : marks_)
    if (m.place == place) return m.reason;
  return "";
}

void NetworkSession::editText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  cells_ = textCells(text_);
  changed();
}

void NetworkSession::tablesEdited() {
  std::string text = cellsText(cells_);
  // An empty row inserted: the network itself is the same.
  if (text == text_) {
    marks_ = cellMarks(cells_);
    return;
  }
  text_ = std::move(text);
  changed();
}

void NetworkSession::changed() {
  marks_ = cellMarks(cells_);
  if (results_) {
    resultsEdited_ = true;
    status_ = "表中数据已改动：结果仍是 " + results_->calculatedAt + " 的计算结果，请重新计算";
  }
  drawAsTyped();
  if (store_) store_(text_);
}

void NetworkSession::editDetail(NetworkDetail detail, std::string text) {
  std::string& cell = cells_.details[static_cast<int>(detail)];
  if (cell == text) return;
  cell = std::move(text);
  tablesEdited();
}

void NetworkSession::editAPriori(int column, std::string text) {
  if (cells_.apriori.at(column) == text) return;
  cells_.apriori[column] = std::move(text);
  tablesEdited();
}

void NetworkSession::editKnown(int row, int column, std::string text) {
  if (row == static_cast<int>(cells_.known.size())) cells_.known.emplace_back();
  std::string& cell = cells_.known.at(row).at(column);
  if (cell == text) return;
  cell = std::move(text);
  tablesEdited();
}

void NetworkSession::removeKnown(int row) {
  if (row < 0 || row >= static_cast<int>(cells_.known.size())) return;
  cells_.known.erase(cells_.known.begin() + row);
  tablesEdited();
}

void NetworkSession::editStation(int station, std::string name) {
  if (station == static_cast<int>(cells_.stations.size())) cells_.stations.emplace_back();
  std::string& cell = cells_.stations.at(station).name;
  if (cell == name) return;
  cell = std::move(name);
  tablesEdited();
}

void NetworkSession::removeStation(int station) {
  if (station < 0 || station >= static_cast<int>(cells_.stations.size())) return;
  cells_.stations.erase(cells_.stations.begin() + station);
  tablesEdited();
}

void NetworkSession::editObservation(int station, int row, int column, std::string text) {
  auto& rows = cells_.stations.at(station).rows;
  if (row == static_cast<int>(rows.size())) rows.emplace_back();
  std::string& cell = rows.at(row).at(column);
  if (cell == text) return;
  cell = std::move(text);
  tablesEdited();
}

void NetworkSession::removeObservation(int station, int row) {
  auto& rows = cells_.stations.at(station).rows;
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  rows.erase(rows.begin() + row);
  tablesEdited();
}

std::optional<std::string> NetworkSession::open(std::string_view bytes, const std::string& fileName,
                                                const Ask& replace) {
  const NetworkFileRead read = readNetworkFile(bytes, kNetworkTableLimits);
  std::optional<std::string> text;
  if (read.network) text = decodedText(bytes);
  if (!text) {
    status_ = fileName + "：" + (read.problem.empty() ? "无法读取。" : read.problem);
    return status_;
  }
  if (hasInput() && replace &&
      !replace("控制网表中已有数据。用“" + fileName + "”替换表中的控制网吗？")) {
    status_ = "没有打开 " + fileName + "：表中的控制网保持不变。";
    return status_;
  }
  text_.clear();
  fileName_ = fileName;
  editText(std::move(*text));
  status_ = "已打开 " + fileName + "：" + std::to_string(read.network->known.size()) + " 个已知点，" +
            std::to_string(read.network->sets.size()) + " 个测站，" +
            std::to_string(read.network->observationCount()) + " 个观测。";
  if (results_) status_ += "下方仍是 " + results_->calculatedAt + " 的计算结果，请重新计算。";
  return std::nullopt;
}

std::string NetworkSession::saveBytes() const {
  const NetworkFileRead read = readNetworkFile(text_, kNetworkTableLimits);
  if (read.network) return networkFileText(*read.network);
  std::string out(kByteOrderMark);
  for (char c : text_) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string NetworkSession::saveName() const {
  const std::string& project = cells_.details[static_cast<int>(NetworkDetail::Project)];
  return (project.empty() ? std::string(kUntitled) : project) + ".txt";
}

void NetworkSession::saved(const std::string& where, std::size_t bytes) {
  status_ = "已保存 " + where + "（" + std::to_string(bytes) + " 字节）。";
  const NetworkFileRead read = readNetworkFile(text_, kNetworkTableLimits);
  if (!read.network) status_ += "文件尚不能计算：" + read.problem;
}

bool NetworkSession::calculate() {
  if (!marks_.empty()) {
    status_ = "表中有 " + std::to_string(marks_.size()) + " 格无法使用，没有计算。" +
              placeText(cells_, marks_.front().place) + "：" + marks_.front().reason + "。";
    return false;
  }
  const NetworkFileRead read = readNetworkFile(text_, kNetworkTableLimits);
  if (!read.network) {
    status_ = "没有计算：" + read.problem;
    return false;
  }
  std::string why;
  std::optional<CalculatedNetwork> made = calculateNetwork(*read.network, std::nullopt, title(), why);
  if (!made) {
    status_ = "没有计算：" + why;
    return false;
  }
  auto calculated = std::make_shared<CalculatedNetwork>(std::move(*made));
  results_ = networkResults(calculated->report());
  results_->calculated = std::move(calculated);
  results_->calculatedAt = localClockText();
  resultsEdited_ = false;
  plot_ = results_->plot;
  unplaced_.clear();
  status_ = "计算完成（" + results_->calculatedAt + "）。" + results_->conclusion;
  return true;
}

std::string NetworkSession::title() const {
  const std::string& project = cells_.details[static_cast<int>(NetworkDetail::Project)];
  if (!project.empty()) return project;
  return fileName_.empty() ? kUntitled : fileName_;
}

std::optional<std::string> NetworkSession::resultsOutdated() const {
  if (!results_ || !resultsEdited_) return std::nullopt;
  return results_->calculatedAt;
}


}  // namespace kestavo::net
