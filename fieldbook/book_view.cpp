#include "fieldbook/book_view.h"

#include <cmath>
#include <cstdio>

#include "fieldbook/book_file.h"

namespace kestavo {
namespace {

std::string verdict(const Check& c) { return c.over() ? kOverLimit : c.limit ? kWithinLimit : ""; }

std::string checkText(const char* what, const Check& c) {
  std::string text = std::string(what) + " " + secondsText(c.value);
  const std::string v = verdict(c);
  return v.empty() ? text : text + " " + v;
}

}  // namespace

InstrumentClass instrumentClassOf(const Figure& figure) {
  return instrumentClassNamed(figure[Detail::InstrumentClass]).value_or(kDefaultInstrumentClass);
}

Grade gradeOf(const Figure& figure) { return gradeNamed(figure[Detail::Grade]).value_or(Grade::None); }

bool FigureReduction::over() const {
  for (const StationChecks& c : checks)
    if (c.over()) return true;
  return false;
}

FigureReduction reduceFigure(const Figure& figure, std::optional<InstrumentClass> instrument,
                             std::optional<Grade> grade) {
  FigureReduction out;
  out.instrument = instrument.value_or(instrumentClassOf(figure));
  out.grade = grade.value_or(gradeOf(figure));
  const RoleLabels labels = roleLabels(figure);
  for (Role r : kRoles) {
    const int s = static_cast<int>(r);
    out.stations[s] = reduceStation(r, figure.book[r], labels);
    out.checks[s] = checkStation(out.stations[s], out.grade, out.instrument, labels);
  }
  out.angles = figureAngles(out.stations);
  for (int j = 1; j <= 8; ++j)
    if (out.angles[j]) out.packed[j] = packedAngleText(*out.angles[j]);
  return out;
}

std::string directionText(double degrees) {
  const long long tenths = std::llround(degrees * 36000);
  char text[40];
  std::snprintf(text, sizeof text, "%lld°%02lld′%02lld.%lld″", tenths / 36000 % 360, tenths / 600 % 60,
                tenths / 10 % 60, tenths % 10);
  return text;
}

std::string roleLabel(const Figure& figure, Role role) {
  const std::string& name = pointName(figure, role);
  return name.empty() || name == roleName(role) ? roleName(role) : std::string(roleName(role)) + " " + name;
}

RoleLabels roleLabels(const Figure& figure) {
  RoleLabels labels;
  for (Role r : kRoles) labels[static_cast<int>(r)] = roleLabel(figure, r);
  return labels;
}

std::string limitsText(Grade grade, InstrumentClass c) {
  const auto row = directionRow(grade, c);
  std::string text = std::string(grade == Grade::None ? "不评定（按一级及以下）" : gradeLimits(grade).name) + " " +
                     instrumentClassName(c) + "仪器" +
                     (row && row->heldTo != c ? "（按" + instrumentClassName(row->heldTo) + "仪器限差）" : "") + "：";
  const auto limits = directionLimits(grade, c);
  auto sec = [](double v) {
    char t[16];
    std::snprintf(t, sizeof t, "%g″", v);
    return std::string(t);
  };
  if (!limits) return text + "表中无此组合";
  text += "半测回归零差 " + sec(limits->closure);
  if (limits->twoC) text += "，2C互差 " + sec(*limits->twoC);
  text += "，各测回较差 " + sec(limits->spread);
  if (const auto rounds = roundsRequired(grade, c)) text += "，应测 " + std::to_string(*rounds) + " 测回";
  return text;
}

BookRoundView roundView(const Figure& figure, Role station, int round) {
  return roundView(figure, reduceFigure(figure), station, round);
}

BookRoundView roundView(const Figure& figure, const FigureReduction& reduction, Role station, int round) {
  BookRoundView view;
  const int s = static_cast<int>(station);
  const ReducedStation& reduced = reduction.stations[s];
  const StationChecks& checks = reduction.checks[s];
  const auto& rounds = figure.book[station];
  view.limits = limitsText(reduction.grade, reduction.instrument);
  const int count = static_cast<int>(rounds.size());
  view.title = "测站 " + roleLabel(figure, station);
  if (round >= 0 && round < count) {
    view.title += " · 第 " + std::to_string(round + 1) + " 测回（共 " + std::to_string(count) + "）";
    const Round& typed = rounds[round];
    const ReducedRound& r = reduced.rounds[round];
    const RoundChecks& c = checks.rounds[round];
    for (std::size_t i = 0; i < typed.readings.size(); ++i) {
      const Reading& reading = typed.readings[i];
      BookRowView& row = view.rows.emplace_back();
      row.target = roleLabel(figure, reading.target) + (i == 3 ? "（归零）" : "");
      row.left = reading.left;
      row.right = reading.right;
      if (i < r.directions.size()) {
        const ReducedDirection& d = r.directions[i];
        row.problem = d.problem;
        if (d.read) {
          row.twoC = secondsText(d.twoC);
          row.mean = directionText(d.mean);
        }
        if (d.hasReduced) row.reduced = directionText(d.reduced);
      }
    }
    if (c.twoC) view.markList.push_back({checkText("2C互差", *c.twoC), c.twoC->over()});
    if (c.closureLeft) {
      view.markList.push_back({checkText("归零差 盘左", *c.closureLeft), c.closureLeft->over()});
      view.markList.push_back({checkText("盘右", *c.closureRight), c.closureRight->over()});
    }
    for (const auto& m : view.markList) view.marks += (view.marks.empty() ? "" : " · ") + m.text;
    view.over = c.over();
    if (!r.problem.empty()) view.state = r.problem;
    else if (!r.missing.empty()) view.state = "未完成：" + r.missing;
    else view.state = view.over ? kOverLimit : checks.limits ? kWithinLimit : "";
  }
  std::string summary = "已测 " + std::to_string(checks.observed) + " 测回";
  if (checks.required) summary += "，应测 " + std::to_string(*checks.required) + " 测回" + (checks.enoughRounds() ? "（足够）" : "（不足）");
  view.station.push_back(summary);
  for (Role t : kRoles) {
    const auto& spread = checks.spread[static_cast<int>(t)];
    const auto& mean = reduced.meanDirection[static_cast<int>(t)];
    if (t == station || !mean) continue;
    std::string line = "照准 " + roleLabel(figure, t) + "：归零方向值平均 " + directionText(*mean);
    if (spread) line += "，" + checkText("各测回较差", *spread);
    view.station.push_back(line);
  }
  for (const std::string& a : checks.advice) view.station.push_back(a);
  return view;
}

std::vector<BookCell> observingOrder(int rows) {
  std::vector<BookCell> order;
  for (int row = 0; row < rows; ++row) order.push_back({row, false});
  for (int row = rows - 1; row >= 0; --row) order.push_back({row, true});
  return order;
}

std::optional<BookCell> nextCell(int rows, BookCell cell) {
  const std::vector<BookCell> order = observingOrder(rows);
  for (std::size_t i = 0; i + 1 < order.size(); ++i)
    if (order[i] == cell) return order[i + 1];
  return std::nullopt;
}

std::vector<std::string> bookFindings(const Figure& figure, const FigureReduction& reduction) {
  std::vector<std::string> findings;
  if (figure.book.empty()) return findings;
  const RoleLabels labels = roleLabels(figure);
  if (reduction.grade != Grade::None && !directionLimits(reduction.grade, reduction.instrument))
    findings.push_back(std::string(gradeLimits(reduction.grade).name) + "不用" +
                       instrumentClassName(reduction.instrument) + "仪器，手簿无法按表评定");
  for (Role station : kRoles) {
    const int s = static_cast<int>(station);
    const StationChecks& c = reduction.checks[s];
    const std::string where = "测站 " + labels[s] + " ";
    for (const OverLimit& over : c.overLimits) findings.push_back(where + overLimitText(over, labels));
    if (!reduction.stations[s].problem.empty()) findings.push_back(where + reduction.stations[s].problem);
    if (!c.enoughRounds())
      findings.push_back(where + "已测 " + std::to_string(c.observed) + " 测回，应测 " + std::to_string(*c.required) +
                         " 测回");
  }
  return findings;
}

std::string fillQuestion(const Figure& figure, const FigureReduction& reduction) {
  std::string findings;
  for (const std::string& f : bookFindings(figure, reduction)) findings += (findings.empty() ? "" : "；") + f;
  std::string cells;
  for (int j = 1; j <= 8; ++j) {
    const std::string& cell = figure[angleColumn(j)];
    if (reduction.packed[j].empty() || cell.empty() || cell == reduction.packed[j]) continue;
    cells += (cells.empty() ? "" : "、") + std::string("b(") + std::to_string(j) + ") " + cell + " → " +
             reduction.packed[j];
  }
  std::string question;
  if (!findings.empty()) question = "手簿中有超限或测回数不足：" + findings + "。";
  if (!cells.empty()) question += "这些角度格中已有数值，将被手簿的角度替换：" + cells + "。";
  if (question.empty()) return "";
  return question + (cells.empty() ? "仍然填入角度吗？" : "替换吗？");
}

std::string fillShortfall(const FigureReduction& reduction) {
  std::string missing;
  for (int j = 1; j <= 8; ++j)
    if (reduction.packed[j].empty()) missing += (missing.empty() ? "" : "、") + ("b(" + std::to_string(j) + ")");
  return missing.empty() ? "" : missing + " 的测站还没有完整的测回，未填。";
}

}  // namespace kestavo
