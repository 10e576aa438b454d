#pragma once
// The job file: CSV that a spreadsheet opens as it is. One header row
// naming the columns, then one row per figure, every value the text as
// typed. Written as UTF-8 with a byte-order mark and CRLF line ends;
// read from UTF-8 (with or without the mark) or GB18030, LF or CRLF, with
// the columns in any order and other columns ignored.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job/figure.h"

namespace kestavo {

// A file the user opens: larger ones are refused unread.
inline constexpr std::size_t kMaxJobFileBytes = 1024 * 1024;
// The copy the program keeps of its own job between sessions: 10,000
// figures of realistic values pass 1 MiB, and the kept job must come back.
inline constexpr std::size_t kMaxKeptJobBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kMaxJobFigures = 10000;

std::string writeJobFile(const Job& job);

// A job, or the one message that says why the file cannot be used.
struct JobFileRead {
  std::optional<Job> job;
  std::string problem;
};
JobFileRead readJobFile(std::string_view bytes, std::size_t maxBytes = kMaxJobFileBytes);

// A CSV file of ours read as a table: decoded from UTF-8 or GB18030, the
// header the first row that is not blank, blank rows skipped, every row
// as long as the header, each value unguarded (see guardedCell).
struct CsvTable {
  std::vector<std::string> header;
  std::size_t headerLine = 1;
  struct Row {
    std::size_t line;
    std::vector<std::string> fields;
  };
  std::vector<Row> rows;
  // Lines that begin with `#` (a file's details, "#k=0.14"), where the
  // reader was asked to take them apart from the rows.
  struct Comment {
    std::size_t line;
    std::string text;
  };
  std::vector<Comment> comments;
  std::string problem;  // why the file cannot be used, naming the line
  // The first row that cannot be read, to be told once the header's
  // columns are found (the rows before it are read).
  std::string rowsProblem;
  // Where a column stands: its index, or -1; `problem` is set when it
  // stands twice.
  int column(const char* key, std::string& problem) const;
  std::string missing(const char* key) const;  // the problem of a missing column
};
// With `commentLines`, a line that begins with `#` is a comment, not a row.
CsvTable readCsvTable(std::string_view bytes, std::size_t maxBytes, bool commentLines = false);
// "第 12 行<what>，没有打开。"
std::string refusedAt(std::size_t line, const std::string& what);

// A value that a spreadsheet would run as a formula (it begins with = + -
// or @ and does not read as a number) is written with a leading
// apostrophe; so is a value that begins with one, so that reading, which
// drops one leading apostrophe, gives back every value exactly.
std::string guardedCell(const std::string& value);
std::string unguardedCell(std::string_view value);

// Quotes a value where CSV needs it (a comma, a quote or a line end).
std::string csvField(const std::string& value);

}  // namespace kestavo
