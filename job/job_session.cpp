#include "job/job_session.h"

#include "app/calculation.h"
#include "fieldbook/book_file.h"
#include "job/angle_forms.h"
#include "job/job_file.h"
#include "job/local_time.h"
#include "job/table_route.h"

namespace kestavo {
namespace {

constexpr std::string_view kStopPrefix = "计算中止：";

// The local time of day, "16:05:12".
std::string clockText() { return localClockText(); }

}  // namespace

RunResult runGuarded(FormPort& form) {
  try {
    runCalculation(form);
  } catch (const CalculationStopped& stop) {
    return {Outcome::Stopped, stop.what(), std::nullopt};
  } catch (const CalculationCancelled&) {
    return {Outcome::Cancelled, "", std::nullopt};
  }
  return {Outcome::Finished, "", std::nullopt};
}

JobSession::JobSession() { job_.figures.emplace_back(); }

bool JobSession::restore(std::string_view jobFile) {
  JobFileRead read = readJobFile(jobFile, kMaxKeptJobBytes);
  current_ = 0;
  if (!read.job) {
    status_ = "上次的作业无法读入（" + read.problem + "），已另存一份，这次从空表开始。";
    return false;
  }
  if (!read.job->figures.empty()) job_ = std::move(*read.job);
  return true;
}

std::string JobSession::figureNamed() const {
  const std::string& name = figure()[Column::Name];
  if (name.empty()) return "第 " + std::to_string(current_ + 1) + " 个图形";
  return "图形“" + name + "”";
}

std::string JobSession::figureTitle(int index) const {
  const std::string& name = job_.figures.at(index)[Column::Name];
  std::string title = std::to_string(index + 1);
  if (!name.empty()) title += "  " + name;
  return title;
}

void JobSession::select(int index) {
  if (index >= 0 && index < static_cast<int>(job_.figures.size())) current_ = index;
}

void JobSession::addFigure() {
  job_.figures.emplace(job_.figures.begin() + current_ + 1);
  ++current_;
  if (shown_ && *shown_ >= current_) ++*shown_;
  changed();
}

void JobSession::removeFigure() {
  if (job_.figures.size() == 1) {
    job_.figures[0] = Figure{};
    if (shown_) shownEdited_ = true;
  } else {
    job_.figures.erase(job_.figures.begin() + current_);
    // The window's figure is gone from the table: nothing left to disagree with.
    if (shown_ && *shown_ == current_) shown_.reset();
    else if (shown_ && *shown_ > current_) --*shown_;
    if (current_ == static_cast<int>(job_.figures.size())) --current_;
  }
  changed();
}

void JobSession::editCell(Column column, std::string text) {
  std::string& cell = job_.figures[current_][column];
  if (cell == text) return;
  cell = std::move(text);
  cellsEdited();
  changed();
}

void JobSession::cellsEdited() {
  if (shown_ && *shown_ == current_) {
    shownEdited_ = true;
    status_ = "表中数据已改动：窗口仍是 " + shownAt_ + " 的计算结果，请按表计算";
  }
}

void JobSession::editDetail(Detail detail, std::string text) {
  std::string& cell = job_.figures[current_][detail];
  if (cell == text) return;
  cell = std::move(text);
  changed();
}

void JobSession::setDetails(const std::array<std::string, kDetailCount>& details, bool everyFigure) {
  for (int i = 0; i < static_cast<int>(job_.figures.size()); ++i)
    if (everyFigure || i == current_)
      for (const auto& info : detailSpecs())
        if (!chosenElsewhere(info.detail)) job_.figures[i][info.detail] = details[detailIndex(info.detail)];
  changed();
}

void JobSession::takeKnownPoints(const std::string& nameA, const std::string& xA,
                                 const std::string& yA, const std::string& nameB,
                                 const std::string& xB, const std::string& yB) {
  const std::pair<Column, const std::string*> cells[] = {{Column::Xa, &xA},    {Column::Ya, &yA},
                                                         {Column::N4, &nameA}, {Column::Xb, &xB},
                                                         {Column::Yb, &yB},    {Column::N2, &nameB}};
  for (const auto& [column, text] : cells) editCell(column, *text);
  if (!windowOutdated()) status_ = "已导入起算点：A 为 " + nameA + "，B 为 " + nameB + "。";
}

std::optional<JobSession::Outdated> JobSession::windowOutdated() const {
  if (!shown_ || !shownEdited_) return std::nullopt;
  return Outdated{*shown_, shownAt_};
}

std::optional<std::string> JobSession::leaveCell(Column column) {
  if (columnSpec(column).kind != CellKind::Angle) return std::nullopt;
  std::string& cell = job_.figures[current_][column];
  AngleText angle = fieldBookAngle(cell);
  if (!angle.problem.empty()) {
    status_ = std::string(columnSpec(column).label) + "：" + angle.problem;
    return status_;
  }
  if (angle.packed != cell) {
    cell = std::move(angle.packed);
    changed();
  }
  return std::nullopt;
}

RunResult JobSession::calculateFromTable(FormPort& window) {
  const TableCheck check = checkFigure(figure());
  if (check.problem) {
    status_ = check.problem->message;
    return {Outcome::Refused, check.problem->message, check.problem->column};
  }
  TableFormPort port(window, check.figure);
  const RunResult result = runGuarded(port);
  ended("按表计算", result);
  return result;
}

RunResult JobSession::calculateFromPrompts(FormPort& window,
                                           const std::function<void(Column)>& cellChanged) {
  Figure& figure = job_.figures[current_];
  PromptFillingPort port(window, figure, [&](Column column) {
    changed();
    if (cellChanged) cellChanged(column);
  });
  const RunResult result = runGuarded(port);
  ended("逐项输入", result);
  return result;
}

void JobSession::ended(const char* route, const RunResult& result) {
  const std::string clock = clockText();
  const std::string when = std::string(route) + "（" + clock + "）";
  // The window now shows this figure's results (some of them, after a stop
  // or when given up), calculated from its cells as they stand.
  if (result.outcome != Outcome::Refused) {
    shown_ = current_;
    shownAt_ = clock;
    shownEdited_ = false;
  }
  switch (result.outcome) {
    case Outcome::Finished:
      status_ = when + "完成：窗口显示" + figureNamed() + "的结果。";
      if (judge_) status_ += judge_();
      break;
    case Outcome::Stopped: {
      std::string_view reason = result.message;
      if (reason.starts_with(kStopPrefix)) reason.remove_prefix(kStopPrefix.size());
      status_ = when + "中止：" + std::string(reason) + " 窗口中此后的字段仍是以前的数值。";
      break;
    }
    case Outcome::Cancelled:
      status_ = when + "已放弃：窗口中的字段混有这次和以前计算的数值。";
      break;
    case Outcome::Refused:
      break;
  }
}

std::optional<std::string> JobSession::fileProblem(std::string_view bytes,
                                                   const std::string& fileName) {
  const JobFileRead read = readJobFile(bytes);
  if (read.job) return std::nullopt;
  status_ = fileName + "：" + read.problem;
  return status_;
}

bool JobSession::jobHasInput() const {
  for (const Figure& f : job_.figures)
    if (f != Figure{}) return true;
  return false;
}

std::string JobSession::openQuestion(const std::string& fileName) const {
  return "当前作业中有 " + std::to_string(job_.figures.size()) + " 个图形。用“" + fileName +
         "”中的图形替换当前作业，还是追加到当前作业之后？";
}

std::optional<std::string> JobSession::openFile(std::string_view bytes,
                                                const std::string& fileName, OpenChoice choice) {
  JobFileRead read = readJobFile(bytes);
  if (!read.job) {
    status_ = fileName + "：" + read.problem;
    return status_;
  }
  const std::size_t count = read.job->figures.size();
  if (choice == OpenChoice::Append && count > 0) {
    if (job_.figures.size() + count > kMaxJobFigures) {
      status_ = fileName + "：追加后作业将超过 " + std::to_string(kMaxJobFigures) +
                " 个图形，没有追加。";
      return status_;
    }
    // An empty figure left alone in the job makes room for the file's.
    const bool onlyEmpty = job_.figures.size() == 1 && job_.figures[0] == Figure{};
    if (onlyEmpty) job_.figures.clear();
    current_ = static_cast<int>(job_.figures.size());
    for (Figure& f : read.job->figures) job_.figures.push_back(std::move(f));
    if (onlyEmpty && shown_) shownEdited_ = true;
    status_ = "已追加 " + fileName + "：" + std::to_string(count) + " 个图形，作业共 " +
              std::to_string(job_.figures.size()) + " 个图形。";
  } else {
    job_ = std::move(*read.job);
    if (job_.figures.empty()) job_.figures.emplace_back();
    current_ = 0;
    // The window's results belong to a figure of the job that is gone.
    if (shown_) shownEdited_ = true;
    status_ = "已打开 " + fileName + "：" + std::to_string(count) + " 个图形。";
  }
  changed();
  return std::nullopt;
}

std::string JobSession::fileText() const { return writeJobFile(job_); }

std::string JobSession::saveName() const {
  std::string name = figure()[Column::Name];
  if (name.empty()) name = "kestavo";
  // Characters that no file system takes in a name.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  return name + ".csv";
}

void JobSession::saved(const std::string& where, std::size_t bytes) {
  status_ = "已保存到 " + where + "：" + std::to_string(job_.figures.size()) + " 个图形。";
  if (bytes > kMaxJobFileBytes)
    status_ += "文件大于 1 MiB，“打开…”不能再读入它；请把作业分成几个文件保存。";
}

void JobSession::changed() {
  if (store_) store_(writeJobFile(job_));
  if (bookStore_) bookStore_(hasFieldBook(job_) ? writeFieldBook(job_) : "");
}

}  // namespace kestavo
