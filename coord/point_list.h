#pragma once
// The point lists the coordinate tasks read: one point a line, its name
// and its values separated by commas (name,B,L; name,X,Y;
// name,x,y,X,Y), as a spreadsheet saves them. UTF-8 (with or without its
// mark) or GB18030; CRLF or LF; blank lines and lines starting with #
// skipped; a first line of column names skipped (and said so). A value
// that cannot be read refuses the whole list, with its line and column
// named.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo::coord {

inline constexpr std::size_t kMaxPointListBytes = 10 * 1024 * 1024;
inline constexpr std::size_t kMaxListedPoints = 100000;

enum class ValueKind { Metres, Angle };

struct ListColumn {
  const char* name;  // "B", as a message names the column
  ValueKind kind;
};

struct ListedPoint {
  std::string name;
  std::vector<double> values;  // metres, or decimal degrees for an angle
  std::vector<std::string> typed;  // each value as typed
  int line = 0;                // from 1, as an editor counts
};

struct PointListRead {
  std::vector<ListedPoint> points;
  std::string problem;  // empty when read
  std::string skipped;  // the line of column names skipped, said so; or empty
};

PointListRead readPointList(std::string_view bytes, std::span<const ListColumn> columns);

// "第 3 行第 2 列（B）：", the start of a message about one value.
std::string placeText(int line, std::size_t column, const ListColumn& named);

}  // namespace kestavo::coord
