#pragma once
// The report of one figure: the inputs as typed, the working record after
// the stages, every text the window showed, and how the calculation ended.
// Built once here; the desktop, the page and the command line only render
// it.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adjust/adjust_work.h"
#include "app/form_port.h"
#include "fieldbook/book_view.h"
#include "job/figure.h"
#include "standard/grade.h"
#include "report/network_statistics.h"

namespace kestavo {

// Decimals of the closures and mβ as the window shows them, which the
// verdicts judge and the conclusion quotes.
inline constexpr int kShownDecimals = 2;

enum class ReportEnd {
  Finished,  // every stage ran
  Stopped,   // a stage could not produce its value
  Unusable,  // a cell could not start the calculation
};

// An angle typed with a minute or a second of 60 or more.
struct AngleFlag {
  int angle;            // 1..8
  std::string message;  // "“43.6111”中的分是 61，分和秒都应小于 60。"
};

// A figure judged against its grade's limit, on the value as shown.
struct Verdict {
  double limit;  // seconds for closures and mb, the denominator for 1/m
  bool within;
};

struct Report {
  Figure typed;          // the figure exactly as typed
  int number = 1;        // the figure's row in its job, 1 for the first
  std::string when;      // "2026-12-12 18:30:05"
  std::string version;   // the program's
  Grade grade = Grade::None;
  double plotWidthMm = 160;  // the drawing's width on paper, which its stated scale holds at
  double plotLabelUnits = 34;  // the drawing's text size, in its units (1600 across)
  ReportEnd end = ReportEnd::Finished;
  std::string message;   // the stop message, or why a cell was unusable
  std::string note;      // what the reader must know first: the window shows another calculation
  std::vector<AngleFlag> flags;
  AdjustWork work;       // after the stages; B holds the adjusted angles
  std::array<double, 9> observed{};  // the angles as the calculation read them, degrees
  // What a checker judges by, for a figure whose calculation finished.
  std::optional<NetworkStatistics> statistics;
  // The figure's field book reduced and checked, when it has readings.
  // The calculation uses the B cells, as always.
  std::optional<FigureReduction> fieldBook;
  std::vector<std::pair<Field, std::string>> texts;  // each field's last text, in write order

  // The text the window shows in a field, or nullptr where the
  // calculation wrote none.
  const std::string* text(Field field) const;
  bool wrote(int fieldNumber) const { return text(Field{fieldNumber}) != nullptr; }

  // How far the calculation came, read from what it showed: a quantity is
  // reported only once the stage that computes it has finished.
  bool hasFirstGroup() const { return wrote(6) && wrote(7); }
  bool hasSecondGroup() const { return wrote(9) && wrote(8); }
  bool hasAdjustment() const { return wrote(10); }  // v, adjusted angles, mb, base line
  bool hasLogError() const { return wrote(25); }
  bool hasRelativeError() const { return wrote(26); }
  bool hasPointErrors() const { return wrote(11) && wrote(12); }
  bool hasCoordinates() const { return wrote(13); }  // final sides, azimuths, coordinates

  // Total correction of angle j (first and second group), seconds.
  double correction(int j) const;
  // 1/m when the log error is zero: no relative error at all.
  bool relativeErrorIsZero() const { return hasRelativeError() && work.m == 0; }

  // The closure of triangle T1..T4, seconds, once it was reached: T1 and
  // T2 are the window's w(1--1) and w(1--2).
  std::optional<double> triangleClosure(int triangle) const;

  // The grade's verdicts, where the grade has a limit and the quantity was
  // reached.
  std::optional<Verdict> closureVerdict(int triangle) const;  // T1..T4
  std::optional<Verdict> angleErrorVerdict() const;           // Ferrero's m_β
  // The weakest side by design: the side's relative error with the
  // grade's angle error in place of σ0, against the grade's limit.
  std::optional<Verdict> weakestSideVerdict() const;
  // The figure's shape by its smallest triangle angle: 合格, 放宽 or 超限
  // (standard/triangle_shape.h); empty before the adjustment finished. Not
  // a grade's limit: judged with or without a grade.
  std::string shapeVerdict() const;
  std::optional<Verdict> relativeErrorVerdict() const;        // the window's 1/m of P1P2

  // "北岭–乙": a side by the names of its ends.
  std::string sideName(Side side) const;
  // "b(3) 可能有粗差，约 +2702.9″", or empty when the test names no angle.
  std::string suspectText() const;
  // The σ of the data-snooping test: the grade's angle error, or the
  // loosest grade's without one.
  double testSigma() const;
  // Every quantity the grade judged over its limit: "三角形 T3 闭合差 9.52″ > 9″",
  // and the figure's shape when 超限.
  std::vector<std::string> overLimit() const;
  // What the field book holds over a limit or short of rounds (none
  // without readings): "测站 A 第 2 测回 2C互差 42.0″ 超限".
  std::vector<std::string> bookFindings() const;
  // The report's one-line conclusion: "结论：合格（四等）。", what went over
  // the limit, the suspect angle, or why there is no verdict.
  std::string conclusion() const;
  // Whether a finished calculation has a verdict over the limit or a
  // suspect, or its field book a finding.
  bool needsAttention() const;

  // "东山", or "第 2 个图形" for a figure without a name.
  std::string title() const;
  // The name of point k as the prompts number them (1 P1, 2 B, 3 P2, 4 A),
  // or its letter when the name was left empty.
  std::string pointName(int k) const;
};

// Calculates the figure as the window would (the same stages, the prompts
// answered from the cells) and gathers its report. Never throws for what
// the figure holds.
Report buildReport(const Figure& figure, int number, Grade grade, std::string when,
                   std::string version);

// The program's version, as the report shows it.
const char* programVersion();

}  // namespace kestavo
