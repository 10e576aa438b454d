#include "job/table_route.h"

#include "adjust/stop.h"
#include "entry/enter_input.h"
#include "entry/entry_texts.h"
#include "entry/reply_number.h"
#include "job/angle_forms.h"

namespace kestavo {
namespace {

// The prompts of one calculation in the order enterInput asks them: for
// each coordinate and angle the first prompt, then its question; the
// names in between. Each with the column that answers it, or none for a
// question, which the table confirms with Enter.
struct TableStep {
  const std::string* message;
  std::optional<Column> column;
};

constexpr int kTableSteps = 4 * 2 + 4 + 8 * 2;

std::array<TableStep, kTableSteps> tableSteps() {
  std::array<TableStep, kTableSteps> steps;
  int n = 0;
  for (int k = 0; k < 4; ++k) {
    steps[n++] = {&kCoordinateTexts[k].firstPrompt, coordinateColumn(k)};
    steps[n++] = {&kCoordinateTexts[k].firstQuestion, std::nullopt};
  }
  for (int i = 1; i <= 4; ++i) steps[n++] = {&kNamePrompt, nameColumn(i)};
  for (int i = 1; i <= 8; ++i) {
    steps[n++] = {&kAngleTexts.firstPrompt, angleColumn(i)};
    steps[n++] = {&kAngleTexts.firstQuestion, std::nullopt};
  }
  return steps;
}

const std::array<TableStep, kTableSteps>& kSteps() {
  static const auto steps = tableSteps();
  return steps;
}

CellProblem problemAt(Column column, const std::string& why) {
  return {column, std::string(columnSpec(column).label) + "：" + why};
}

}  // namespace

TableCheck checkFigure(const Figure& figure, SixtyRule sixty) {
  TableCheck check{figure, std::nullopt};
  for (const auto& info : columnSpecs()) {
    if (info.kind == CellKind::Text) continue;
    std::string& cell = check.figure[info.column];
    if (info.kind == CellKind::Angle) {
      AngleText angle = fieldBookAngle(cell);
      if (angle.problem.empty()) {
        cell = std::move(angle.packed);
      } else if (sixty == SixtyRule::Refuse || !readNumber(cell)) {
        check.problem = problemAt(info.column, angle.problem);
        return check;
      }
    }
    if (cell.empty()) {
      check.problem = problemAt(info.column, "未填写。");
      return check;
    }
    if (!readNumber(cell)) {
      check.problem = problemAt(info.column, "“" + cell + "”不是数值。");
      return check;
    }
  }
  return check;
}

TableFormPort::TableFormPort(FormPort& window, const Figure& checked)
    : WindowShowingPort(window), figure_(checked) {}

std::string TableFormPort::ask(const std::string& message) {
  // A checked figure is confirmed at every question; any other prompt
  // (a re-entry) would mean the check and the prompts read a cell apart.
  if (step_ >= kTableSteps || *kSteps()[step_].message != message) [[unlikely]]
    stopCalculation("表中的数值未能按提示框的顺序确认：" + message);
  const TableStep& step = kSteps()[step_++];
  return step.column ? figure_[*step.column] : std::string();
}

PromptFillingPort::PromptFillingPort(FormPort& window, Figure& figure,
                                     std::function<void(Column)> changed)
    : WindowShowingPort(window), figure_(figure), changed_(std::move(changed)) {}

std::string PromptFillingPort::ask(const std::string& message) {
  std::string reply = window_.ask(message);
  auto write = [&](Column column, const std::string& value) {
    figure_[column] = value;
    if (changed_) changed_(column);
  };
  if (message == kNamePrompt) {
    if (names_ < 4) write(nameColumn(++names_), reply);
    return reply;
  }
  if (message == kAngleTexts.firstPrompt && angles_ < 8) {
    pending_ = angleColumn(++angles_);
    pendingReply_ = reply;
    return reply;
  }
  if (message == kAngleTexts.reentryPrompt) {
    pendingReply_ = reply;
    return reply;
  }
  for (int k = 0; k < 4; ++k) {
    const EntryTexts& texts = kCoordinateTexts[k];
    if (message == texts.firstPrompt || message == texts.reentryPrompt) {
      pending_ = coordinateColumn(k);
      pendingReply_ = reply;
      return reply;
    }
  }
  // Every other prompt is a value's question.
  if (pending_ && confirmsValue(pendingReply_, reply)) {
    write(*pending_, pendingReply_);
    pending_.reset();
  }
  return reply;
}

}  // namespace kestavo
