#include "report/report.h"

#include <cmath>

#include "app/calculation.h"
#include "entry/packed_angle.h"
#include "entry/reply_number.h"
#include "job/angle_forms.h"
#include "job/table_route.h"
#include "report/report_format.h"
#include "standard/triangle_shape.h"

namespace kestavo {
namespace {

// Keeps what the calculation shows; it never prompts (the table answers).
class RecordingPort : public FormPort {
 public:
  explicit RecordingPort(std::vector<std::pair<Field, std::string>>& texts) : texts_(texts) {}
  std::string ask(const std::string&) override { return {}; }
  void setText(Field field, const std::string& text) override {
    for (auto& [f, t] : texts_)
      if (f == field) {
        t = text;
        return;
      }
    texts_.emplace_back(field, text);
  }
  void setCaption(int, const std::string&) override {}
  void endProgram() override {}

 private:
  std::vector<std::pair<Field, std::string>>& texts_;
};

// The value as the window shows it: the verdict must agree with what the
// user reads, not with a remainder in the twelfth decimal.
double asShown(double value, int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // The window's rounding: ties to even on the double product.
  return std::nearbyint(value * scale) / scale;
}

}  // namespace

const char* programVersion() { return KESTAVO_VERSION; }

const std::string* Report::text(Field field) const {
  for (const auto& [f, t] : texts)
    if (f == field) return &t;
  return nullptr;
}

double Report::correction(int j) const {
  // Each angle first took its triangle's share -w/4, then the second
  // group's v(j).
  const double share = (j <= 4 ? work.w11 : work.w12) / 4;
  return work.v[j] - share;
}

std::optional<double> Report::triangleClosure(int triangle) const {
  if (triangle <= 2) {
    if (!hasFirstGroup()) return std::nullopt;
    return triangle == 1 ? work.w11 : work.w12;
  }
  if (!statistics) return std::nullopt;
  return statistics->T[triangle];
}

std::optional<Verdict> Report::closureVerdict(int triangle) const {
  const GradeLimits& limits = gradeLimits(grade);
  const auto w = triangleClosure(triangle);
  if (grade == Grade::None || !w) return std::nullopt;
  return Verdict{limits.triangleClosure,
                 std::fabs(asShown(*w, kShownDecimals)) <= limits.triangleClosure};
}

std::optional<Verdict> Report::angleErrorVerdict() const {
  const GradeLimits& limits = gradeLimits(grade);
  if (grade == Grade::None || !statistics) return std::nullopt;
  return Verdict{limits.angleError,
                 asShown(statistics->mbeta, kShownDecimals) <= limits.angleError};
}

std::optional<Verdict> Report::weakestSideVerdict() const {
  const GradeLimits& limits = gradeLimits(grade);
  if (grade == Grade::None || !statistics) return std::nullopt;
  // The table's limit is the network's strength at the grade's angle
  // error, a design criterion: judged on the design value, 1/N as shown,
  // N to the whole number below (as the window shows 1/m); an infinite N
  // is within every limit.
  const double n = statistics->relativeDesign[static_cast<int>(statistics->weakest)];
  return Verdict{limits.weakestSide, std::isinf(n) || std::floor(n) >= limits.weakestSide};
}

std::string Report::shapeVerdict() const {
  if (!statistics) return {};
  const double smallest = statistics->minAngle;
  return smallest >= kTriangleAngleMin ? kWithinLimit : smallest >= kTriangleAngleOddMin ? kShapeRelaxed : kOverLimit;
}

double Report::testSigma() const {
  return grade == Grade::None ? kUngradedTestSigma : gradeLimits(grade).angleError;
}

std::string Report::sideName(Side side) const {
  static const int kEnds[][2] = {{4, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 3}};
  const auto& ends = kEnds[static_cast<int>(side)];
  return pointName(ends[0]) + "–" + pointName(ends[1]);
}

std::string Report::suspectText() const {
  if (!statistics || !statistics->suspect) return {};
  const double error = statistics->suspectError;
  return "b(" + std::to_string(statistics->suspect) + ") 可能有粗差，约 " +
         (error >= 0 ? "+" : "") + fixedText(error, 1) + "″";
}

std::optional<Verdict> Report::relativeErrorVerdict() const {
  const GradeLimits& limits = gradeLimits(grade);
  if (grade == Grade::None || !hasRelativeError()) return std::nullopt;
  // 1/m at most 1/limit; a zero relative error is within every limit.
  return Verdict{limits.weakestSide, relativeErrorIsZero() || work.m >= limits.weakestSide};
}

std::string Report::title() const {
  const std::string& name = typed[Column::Name];
  if (!name.empty()) return name;
  return "第 " + std::to_string(number) + " 个图形";
}

std::string Report::pointName(int k) const {
  static const char* const kLetters[] = {"", "P1", "B", "P2", "A"};
  const std::string& name = typed[nameColumn(k)];
  return name.empty() ? kLetters[k] : name;
}

Report buildReport(const Figure& figure, int number, Grade grade, std::string when,
                   std::string version) {
  Report report;
  report.typed = figure;
  report.number = number;
  report.when = std::move(when);
  report.version = std::move(version);
  report.grade = grade;
  if (!figure.book.empty()) report.fieldBook = reduceFigure(figure, std::nullopt, grade);

  // The prompts read a packed angle of 43.6111 without a word; the report
  // says so, however the angle came into the figure.
  for (int j = 1; j <= 8; ++j) {
    const std::string& cell = figure[angleColumn(j)];
    std::string problem = fieldBookAngle(cell).problem;
    if (!problem.empty()) report.flags.push_back({j, std::move(problem)});
  }

  const TableCheck check = checkFigure(figure, SixtyRule::AsPrompts);
  if (check.problem) {
    report.end = ReportEnd::Unusable;
    report.message = check.problem->message;
    return report;
  }
  RecordingPort window(report.texts);
  TableFormPort table(window, check.figure);
  try {
    runStages(report.work, table);
  } catch (const CalculationStopped& stop) {
    report.end = ReportEnd::Stopped;
    report.message = stop.what();
    return report;
  }
  // The angles as the prompts read them: the cell's number, converted.
  std::array<double, 9> corrections{};
  for (int j = 1; j <= 8; ++j) {
    report.observed[j] = packedToDegrees(readNumber(check.figure[angleColumn(j)]).value_or(0));
    corrections[j] = report.correction(j);
  }
  report.statistics = networkStatistics(report.work, report.observed, corrections, report.testSigma(),
                                       grade == Grade::None ? 0 : gradeLimits(grade).angleError);
  return report;
}

}  // namespace kestavo
