#pragma once
// A job: one or more figures, each the sixteen inputs of one calculation
// and a name, every value kept as the text the user typed.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "app/form_port.h"
#include "fieldbook/readings.h"

namespace kestavo {

// The columns of a figure, in the order of the job file and of the panel.
enum class Column { Name, Xa, Ya, Xb, Yb, N1, N2, N3, N4, B1, B2, B3, B4, B5, B6, B7, B8 };
inline constexpr int kColumnCount = 17;

enum class CellKind { Text, Coordinate, Angle };

struct ColumnSpec {
  Column column;
  const char* key;      // the job file's header
  const char* control;  // the panel's control: object name and element id
  const char* label;    // what the panel shows beside the cell
  CellKind kind;
};

std::span<const ColumnSpec> columnSpecs();
const ColumnSpec& columnSpec(Column column);
inline int columnIndex(Column column) { return static_cast<int>(column); }
inline Column angleColumn(int i) { return static_cast<Column>(columnIndex(Column::B1) + i - 1); }
inline Column nameColumn(int i) { return static_cast<Column>(columnIndex(Column::N1) + i - 1); }
inline Column coordinateColumn(int k) { return static_cast<Column>(columnIndex(Column::Xa) + k); }

// What a reviewer signs a figure's report by, and its grade: optional
// columns of the job file, written only when any figure has one.
// The instrument's class ("1", "2" or "6", seconds) is chosen in the field
// book, the grade in the panel; the details dialog has the others.
enum class Detail { Project, Grid, Instrument, Observer, Observed, Computer, Checker, Reviewer, Grade, InstrumentClass };
inline constexpr int kDetailCount = 10;
inline bool chosenElsewhere(Detail d) { return d == Detail::Grade || d == Detail::InstrumentClass; }

struct DetailSpec {
  Detail detail;
  const char* key;      // the job file's header
  const char* control;  // the panel's control
  const char* label;    // "项目名称"
};

std::span<const DetailSpec> detailSpecs();
const DetailSpec& detailSpec(Detail detail);
inline int detailIndex(Detail detail) { return static_cast<int>(detail); }

struct Figure {
  std::array<std::string, kColumnCount> values;
  std::array<std::string, kDetailCount> details;
  FigureBook book;  // kept in a file of its own beside the job's
  std::string& operator[](Column c) { return values[columnIndex(c)]; }
  const std::string& operator[](Column c) const { return values[columnIndex(c)]; }
  std::string& operator[](Detail d) { return details[detailIndex(d)]; }
  const std::string& operator[](Detail d) const { return details[detailIndex(d)]; }
  friend bool operator==(const Figure&, const Figure&) = default;
};

struct Job {
  std::vector<Figure> figures;
  friend bool operator==(const Job&, const Job&) = default;
};

}  // namespace kestavo
