#include "levelbook/book_entry.h"

#include <algorithm>

#include "job/job_file.h"
#include "levelbook/book_file.h"
#include "levelbook/book_output.h"
#include "report/report_format.h"
#include "standard/grade.h"

namespace kestavo::levelbook {
namespace {

using F = BookField;

constexpr std::size_t kFields = 17;
constexpr const char* kFieldKeys[kFields] = {
    "back",       "front",    "back_upper",  "back_lower", "front_upper", "front_lower",
    "back_black", "back_red", "front_black", "front_red",  "back_K",      "back_1",
    "back_2",     "front_1",  "front_2",     "back_dist",  "front_dist"};
constexpr const char* kFieldNames[kFields] = {
    "后视点",     "前视点",         "后尺上丝",       "后尺下丝",       "前尺上丝",
    "前尺下丝",   "后尺黑面",       "后尺红面",       "前尺黑面",       "前尺红面",
    "后尺常数 K", "后尺第一次读数", "后尺第二次读数", "前尺第一次读数", "前尺第二次读数",
    "后视距",     "前视距"};

std::size_t at(BookField f) { return static_cast<std::size_t>(f); }

std::vector<BookField> columns(BookKind kind) {
  if (kind == BookKind::Digital)
    return {F::Back, F::Front, F::Back1, F::Back2, F::Front1, F::Front2, F::BackDist, F::FrontDist};
  return {F::Back,      F::Front,   F::BackUpper,  F::BackLower, F::FrontUpper, F::FrontLower,
          F::BackBlack, F::BackRed, F::FrontBlack, F::FrontRed,  F::BackK};
}

std::string otherConstant(const std::string& k) {
  if (k == "4687") return "4787";
  if (k == "4787") return "4687";
  if (k == "4.687") return "4.787";
  if (k == "4.787") return "4.687";
  return "";
}

std::string signedText(double value, int decimals) {
  const std::string text = fixedText(value, decimals);
  return (value > 0 && text.find_first_not_of("0.") != std::string::npos ? "+" : "") + text;
}

}  // namespace

const char* fieldName(BookField field) { return kFieldNames[at(field)]; }

std::vector<BookField> observingOrder(LevelGrade grade, BookKind kind) {
  if (kind == BookKind::Digital)
    return {F::BackDist, F::Back1, F::FrontDist, F::Front1, F::Front2, F::Back2};
  if (grade == LevelGrade::Fourth || grade == LevelGrade::Fifth)
    return {F::BackUpper,  F::BackLower,  F::BackBlack,  F::BackRed,
            F::FrontUpper, F::FrontLower, F::FrontBlack, F::FrontRed};
  return {F::BackUpper,  F::BackLower,  F::BackBlack, F::FrontUpper,
          F::FrontLower, F::FrontBlack, F::FrontRed,  F::BackRed};
}

std::string observingOrderName(LevelGrade grade, BookKind kind) {
  if (kind == BookKind::DoubleFace && (grade == LevelGrade::Fourth || grade == LevelGrade::Fifth))
    return "后—后—前—前";
  return "后—前—前—后";
}

std::vector<BookField> entryColumns(LevelGrade grade, BookKind kind) {
  std::vector<BookField> out = {F::Back, F::Front};
  if (kind == BookKind::DoubleFace) out.push_back(F::BackK);
  for (BookField f : observingOrder(grade, kind)) out.push_back(f);
  return out;
}

BookEntry::BookEntry(BookKind kind, LevelGrade grade, LevelStandard standard)
    : kind_(kind), grade_(grade), standard_(standard) {}

bool BookEntry::setKind(BookKind kind) {
  if (!typed_.empty() && kind != kind_) return false;
  kind_ = kind;
  return true;
}

const std::string& BookEntry::typed(std::size_t station, BookField field) const {
  static const std::string kNothing;
  return station < typed_.size() ? typed_[station][at(field)] : kNothing;
}

void BookEntry::type(std::size_t station, BookField field, std::string text) {
  if (station > typed_.size()) return;
  if (station == typed_.size()) {
    auto& row = typed_.emplace_back();
    if (station > 0) {
      row[at(F::Back)] = typed_[station - 1][at(F::Front)];
      row[at(F::BackK)] = otherConstant(typed_[station - 1][at(F::BackK)]);
    }
  }
  typed_[station][at(field)] = std::move(text);
}

std::optional<BookField> BookEntry::next(std::size_t station, BookField field) const {
  const auto order = observingOrder(grade_, kind_);
  const auto it = std::find(order.begin(), order.end(), field);
  if (field == F::Back) return F::Front;
  if (field == F::Front && kind_ == BookKind::DoubleFace && typed(station, F::BackK).empty()) return F::BackK;
  if (field == F::Front || field == F::BackK) return order.front();
  if (it == order.end() || it + 1 == order.end()) return std::nullopt;
  return *(it + 1);
}

std::string BookEntry::bookText(bool completeOnly) const {
  const auto fields = columns(kind_);
  std::string out = "station";
  for (BookField f : fields) out += std::string(",") + kFieldKeys[at(f)];
  out += "\r\n";
  for (std::size_t i = 0; i < typed_.size(); ++i) {
    const auto& row = typed_[i];
    const bool whole =
        std::all_of(fields.begin(), fields.end(), [&](BookField f) { return !row[at(f)].empty(); });
    if (completeOnly && !whole) break;  // the stations typed whole, up to the first that is not
    out += std::to_string(i + 1);
    for (BookField f : fields) out += "," + csvField(guardedCell(row[at(f)]));
    out += "\r\n";
  }
  return out;
}

std::string BookEntry::keptText() const {
  return "\xEF\xBB\xBF#grade=" + std::string(levelGradeLimits(grade_).name) +
         "\r\n#standard=" + levelStandardKey(standard_) + "\r\n" + bookText(false);
}

std::optional<std::string> BookEntry::restore(const std::string& text) {
  // Our own text: the two details first, then the table as typed, blank
  // cells and all.
  std::string_view rest = text;
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  std::optional<LevelGrade> grade;
  std::optional<LevelStandard> standard;
  while (rest.starts_with('#')) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string line(rest.substr(1, end - 1));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("grade=")) grade = levelGradeNamed(line.substr(6));
    if (line.starts_with("standard=")) standard = levelStandardNamed(line.substr(9));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  const CsvTable table = readCsvTable(rest, kMaxBookBytes);
  if (!table.problem.empty()) return table.problem;
  if (!table.rowsProblem.empty()) return table.rowsProblem;
  const BookKind kind =
      std::find(table.header.begin(), table.header.end(), "back_1") != table.header.end()
          ? BookKind::Digital
          : BookKind::DoubleFace;
  std::vector<std::array<std::string, kFields>> typed;
  std::string twice;
  for (const auto& row : table.rows) {
    auto& out = typed.emplace_back();
    for (BookField f : columns(kind)) {
      const int c = table.column(kFieldKeys[at(f)], twice);
      if (c < 0) return table.missing(kFieldKeys[at(f)]);
      out[at(f)] = row.fields[c];
    }
  }
  kind_ = kind;
  if (grade) grade_ = *grade;
  if (standard) standard_ = *standard;
  typed_ = std::move(typed);
  return std::nullopt;
}

StationView BookEntry::view(std::size_t station) const {
  StationView v;
  if (station >= typed_.size()) return v;
  const bool digital = kind_ == BookKind::Digital;
  // The stations up to this one with every typed reading read and the
  // others taken as 0; a cell is shown only when what it needs is typed.
  LevelBook book;
  book.kind = kind_;
  // Typed and readable: an unreadable reading shows no cell.
  auto has = [&](std::size_t s, BookField f) {
    const std::string& t = typed_[s][at(f)];
    const bool sight = f == F::BackDist || f == F::FrontDist;
    return !t.empty() &&
           readingMm(sight && t.find('.') == std::string::npos ? t + ".0" : t).has_value();
  };
  for (std::size_t s = 0; s <= station; ++s) {
    StationRow row;
    const BookField readings[] = {F::BackUpper, F::BackLower, F::FrontUpper, F::FrontLower,
                                  F::BackBlack, F::BackRed,   F::FrontBlack, F::FrontRed};
    const BookField digitalReadings[] = {F::Back1, F::Back2, F::Front1, F::Front2};
    const std::size_t n = digital ? kDigitalReadings : kDoubleFaceReadings;
    for (std::size_t r = 0; r < n; ++r) {
      const BookField f = digital ? digitalReadings[r] : readings[r];
      const std::string& t = typed_[s][at(f)];
      const auto mm = readingMm(t);
      if (!t.empty() && !mm && s == station)
        v.problem = std::string(fieldName(f)) + "“" + t + "”不是读数";
      row.readings[r] = {t, mm.value_or(0.0)};
    }
    for (BookField f : {F::BackDist, F::FrontDist}) {
      const std::string& t = typed_[s][at(f)];
      const auto mm = readingMm(t.find('.') == std::string::npos && !t.empty() ? t + ".0" : t);
      Reading& sight = f == F::BackDist ? row.backDist : row.frontDist;
      sight.text = t;
      sight.mm = mm ? *mm : 0.0;
    }
    const auto k = readingMm(typed_[s][at(F::BackK)]);
    row.backK = {typed_[s][at(F::BackK)], k.value_or(kStaffConstants[0])};
    book.stations.push_back(std::move(row));
  }
  const BookPrecision shown = bookPrecision(book);
  const StationCells c = stationCells(book, shown).back();
  auto all = [&](std::initializer_list<BookField> fields) {
    return std::all_of(fields.begin(), fields.end(), [&](BookField f) { return has(station, f); });
  };
  const bool backSight = digital ? all({F::BackDist}) : all({F::BackUpper, F::BackLower});
  const bool frontSight = digital ? all({F::FrontDist}) : all({F::FrontUpper, F::FrontLower});
  bool sightsSoFar = true;
  for (std::size_t s = 0; s <= station; ++s)
    sightsSoFar = sightsSoFar && (digital ? has(s, F::BackDist) && has(s, F::FrontDist)
                                          : has(s, F::BackUpper) && has(s, F::BackLower) &&
                                                has(s, F::FrontUpper) && has(s, F::FrontLower));
  const bool backFaces =
      digital ? all({F::Back1, F::Back2}) : all({F::BackBlack, F::BackRed, F::BackK});
  const bool frontFaces =
      digital ? all({F::Front1, F::Front2}) : all({F::FrontBlack, F::FrontRed, F::BackK});
  const bool firstFaces = digital ? all({F::Back1, F::Front1}) : all({F::BackBlack, F::FrontBlack});
  const bool secondFaces =
      digital ? all({F::Back2, F::Front2}) : all({F::BackRed, F::FrontRed, F::BackK});
  auto metres = [&](double m) { return fixedText(m, shown.metres); };
  auto mm = [&](double x) { return signedText(x, shown.millimetres); };
  auto heightM = [&](double x) { return signedText(x / kMmPerM, shown.millimetres + 3); };
  if (backSight) v.cells.push_back({"后距", metres(c.backDist)});
  if (frontSight) v.cells.push_back({"前距", metres(c.frontDist)});
  if (backSight && frontSight) v.cells.push_back({"视距差 d", signedText(c.d, shown.metres)});
  if (sightsSoFar) v.cells.push_back({"Σd", signedText(c.sumD, shown.metres)});
  const char* readingsLabel = digital ? "两次读数差" : "K+黑−红";
  if (backFaces) v.cells.push_back({std::string("后尺 ") + readingsLabel, mm(c.backKbr)});
  if (frontFaces) v.cells.push_back({std::string("前尺 ") + readingsLabel, mm(c.frontKbr)});
  if (firstFaces) v.cells.push_back({digital ? "第一次高差" : "黑面高差", heightM(c.dhBlack)});
  if (secondFaces) v.cells.push_back({digital ? "第二次高差" : "红面高差", heightM(c.dhRed)});
  const bool faces = firstFaces && secondFaces;
  if (faces) {
    v.cells.push_back({"高差之差", mm(c.dhDiff)});
    v.cells.push_back({"高差中数", signedText(c.dh / kMmPerM, shown.millimetres + 4)});
  }
  v.complete = backSight && frontSight && faces && backFaces && frontFaces && v.problem.empty();

  const auto limits = stationLimits(
      standard_, grade_, digital ? LevelInstrument::Digital : LevelInstrument::DoubleFace);
  if (!limits || !v.problem.empty()) return v;
  const StationChecks checks = checkStation(c, *limits, shown);
  struct Judged {
    std::optional<CellCheck> StationChecks::*check;
    bool ready;
    const char* what;
    const char* unit;
    int decimals;
    bool signedValue;  // a difference; a length or a height has no sign
  };
  const bool staffs = backFaces && frontFaces;
  const Judged judged[] = {
      {&StationChecks::length, backSight && frontSight, "视线长度", "m", shown.metres, false},
      {&StationChecks::d, backSight && frontSight, "视距差", "m", shown.metres, true},
      {&StationChecks::sumD, sightsSoFar, "视距累积差", "m", shown.metres, true},
      {&StationChecks::kbr, staffs, digital ? "读数差" : "黑红面读数差", "mm", shown.millimetres, true},
      {&StationChecks::dhDiff, faces, "高差之差", "mm", shown.millimetres, true},
      {&StationChecks::height, staffs && backSight && frontSight, "视线高度", "m", 2, false}};
  std::string overNames;
  for (const Judged& j : judged) {
    const auto& check = checks.*j.check;
    if (!check || !j.ready) continue;
    const bool over = check->over();
    v.checks.push_back({std::string(j.what) + " " + (j.signedValue ? signedText(check->shown, j.decimals) : fixedText(check->shown, j.decimals)) + " " +
                            j.unit + " " + (over ? kOverLimit : kWithinLimit),
                        over});
    if (over) overNames += std::string(overNames.empty() ? "" : "、") + j.what;
  }
  v.over = !overNames.empty();
  if (v.over) v.advice = "重测本站：" + overNames + "超限";
  return v;
}

std::optional<BookReport> BookEntry::judgedBook(std::string& problem) const {
  BookRead read = readLevelBook(bookText(true));
  if (!read.book) {
    problem = read.problem;
    return std::nullopt;
  }
  BookReportBuilt built = buildBookReport(std::move(*read.book), grade_, standard_);
  if (!built.report) problem = built.problem;
  return std::move(built.report);
}

BookEntry::LevelFile BookEntry::levelFile() const {
  constexpr const char* kNoSection = "手簿中还没有止于水准点的测段。";
  if (bookText(true).find('\n') + 1 == bookText(true).size()) return {"", kNoSection};  // no station typed whole
  std::string problem;
  const auto report = judgedBook(problem);
  if (!report) return {"", problem};
  if (report->sections.sections.empty()) return {"", kNoSection};
  return {bookLevelFile(*report, RouteSize::Kilometres), ""};
}

}  // namespace kestavo::levelbook
