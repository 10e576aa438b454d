#pragma once
// What the field book view shows, for both front ends to draw: a round's
// rows with 2C, the mean and the reduced direction as soon as a row's two
// readings are typed, the round's and the station's checks with their
// marks and what to observe again, and the eight angles for the B cells.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fieldbook/checks.h"
#include "job/figure.h"

namespace kestavo {

// The class a figure is judged by: its own, else the default; and its
// grade: its grade column, 不评定 when empty or not a grade's name.
InstrumentClass instrumentClassOf(const Figure& figure);
Grade gradeOf(const Figure& figure);

// A figure's field book reduced and checked.
struct FigureReduction {
  InstrumentClass instrument = kDefaultInstrumentClass;
  Grade grade = Grade::None;
  std::array<ReducedStation, 4> stations;
  std::array<StationChecks, 4> checks;
  std::array<std::optional<double>, 9> angles;  // b(1)..b(8), degrees
  std::array<std::string, 9> packed;            // the cells' texts, "" where not reduced
  bool over() const;
};
// At the figure's own class and grade unless others are given.
FigureReduction reduceFigure(const Figure& figure, std::optional<InstrumentClass> instrument = std::nullopt,
                             std::optional<Grade> grade = std::nullopt);

// "52°00′14.5″": degrees as the field book shows a direction.
std::string directionText(double degrees);
// "P1 东山": a role and the point's name in the figure.
std::string roleLabel(const Figure& figure, Role role);
// Every point's label, by Role.
RoleLabels roleLabels(const Figure& figure);
// "四等 2″级仪器：半测回归零差 8″，2C互差 13″，各测回较差 9″，应测 6 测回".
std::string limitsText(Grade grade, InstrumentClass c);

struct BookRowView {
  std::string target;   // "B 东山", "P1 西岭（归零）"
  std::string left, right;  // as typed
  std::string twoC, mean, reduced;  // "" until the row's readings give them
  std::string problem;  // a reading that cannot be read
};

struct BookRoundView {
  std::string title;  // "测站 A 东山 · 第 2 测回（共 3）"
  std::vector<BookRowView> rows;
  std::string marks;  // the round's checks: "2C互差 4.0″ 合格 · 归零差 盘左 4.0″ 盘右 2.0″ 合格"
  // The same checks one by one, each worded with its verdict, for a front
  // end that colours them.
  struct Mark {
    std::string text;  // "2C互差 4.0″ 合格"
    bool over = false;
  };
  std::vector<Mark> markList;
  std::string state;  // "合格", "超限", or what is still to type or wrong
  bool over = false;
  std::vector<std::string> station;  // the station's rounds, spreads and what to re-observe
  std::string limits;
};
// The view of a round; `round` out of range gives the station's lines only.
// With `reduction`, the figure as already reduced (by a report's grade, say),
// whose limits the round's marks then follow.
BookRoundView roundView(const Figure& figure, const FigureReduction& reduction, Role station, int round);
BookRoundView roundView(const Figure& figure, Role station, int round);

// A cell of a round's rows: a target's face-left or face-right reading.
struct BookCell {
  int row = 0;
  bool right = false;
  friend bool operator==(const BookCell&, const BookCell&) = default;
};
// The cells of a round of `rows` rows in observing order: 盘左 down the
// targets, then 盘右 back up, the closing row's first and the first row's,
// where the face-right half closes, last.
std::vector<BookCell> observingOrder(int rows);
// The cell observed after `cell`; nothing after the round's last.
std::optional<BookCell> nextCell(int rows, BookCell cell);

// What the book holds over a limit or short of the rounds its grade asks
// for, station by station: "测站 A 东山 第 2 测回 2C互差 42.0″ 超限",
// "测站 P1 已测 2 测回，应测 6 测回". Empty for a figure without readings.
std::vector<std::string> bookFindings(const Figure& figure, const FigureReduction& reduction);

// 填入角度: the question to ask first, naming what the book holds over or
// short and the cells that hold another value ("" when neither), and what
// the status line says about angles that cannot be filled yet.
std::string fillQuestion(const Figure& figure, const FigureReduction& reduction);
std::string fillShortfall(const FigureReduction& reduction);

}  // namespace kestavo
