#pragma once
// A levelling book reduced and judged, as every output shows it: the
// standard, grade and instrument it is held to, every station's cells and
// checks, the page's sums, the sections and their forward and back
// differences. The CSV, the levelling file and the printed book are laid
// out from it.
#include <optional>
#include <string>
#include <vector>

#include "levelbook/book_cells.h"
#include "levelbook/book_sections.h"
#include "levelbook/level_book.h"
#include "standard/levelling_station_limits.h"

namespace kestavo::levelbook {

struct BookReport {
  LevelBook book;
  LevelStandard standard = LevelStandard::Gb50026;
  LevelGrade grade = LevelGrade::Fourth;
  bool gradeAssumed = false;  // neither asked nor in the book: the kind's usual grade
  LevelInstrument instrument = LevelInstrument::DoubleFace;
  StationLimits limits{};
  BookPrecision shown;
  std::vector<StationCells> cells;
  std::vector<StationChecks> checks;
  BookSums sums;
  BookSections sections;
  std::string title, when, version;

  // A station or a forward and back difference over its limit: the
  // command's exit status 3.
  bool over() const;
  // What is over, station by station, with what to do:
  // "第 3 站（TP2→TP3）：视距差 −6.0 m 超限（限差 3.0 m），重测本站".
  std::vector<std::string> findings() const;
  // "结论：合格（四等，GB 50026-2020）。" or how many are over.
  std::string conclusion() const;
  // "四等 · GB 50026-2020 · 双面尺（DS3）".
  std::string heldTo() const;
};

struct BookReportBuilt {
  std::optional<BookReport> report;
  std::string problem;  // why the book cannot be judged
};
// The grade: `grade`, else the book's #grade=, else 四等 for a book of
// double-face staffs and 二等 for a digital level's; the standard:
// `standard`, else #standard=, else GB 50026.
BookReportBuilt buildBookReport(LevelBook book, std::optional<LevelGrade> grade,
                                std::optional<LevelStandard> standard);

const char* instrumentName(LevelInstrument instrument);

}  // namespace kestavo::levelbook
