#pragma once
// The figures' points as the plain coordinate file that Chinese CAD survey
// software reads: no header, one point a line, "name,code,E,N,H" with E the
// east (Y) and N the north (X) coordinate to three decimals, code and H
// empty; each point once, the known points first.
// And the same kind of file (or a CSV coordinate list) read back, to take
// known points from.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/handed_points.h"
#include "report/report.h"

namespace kestavo {

enum class TextEncoding { Gb18030, Utf8 };

struct CoordinateFile {
  std::string bytes;    // the file, in the encoding asked for
  std::string problem;  // why there is no file: a name that cannot stand in one
  // What the file leaves out or holds twice, for the one who saves it:
  // "未写出：第 3 个图形 西岭：…（超限）", "点名“P1”的坐标不一致：…".
  std::vector<std::string> notes;
};

// Each point once (see handed_points.h), the known points first. The
// points a figure that does not pass computed are left out, and a note
// says which figures and why, unless `includeRejected`. Figures that did
// not reach their coordinates are left out. A name with a comma or a line
// break cannot be written (the format has no quoting): the file is
// refused, naming it. GB18030 needs the platform's converter (none in the
// browser): then the problem says so.
CoordinateFile coordinateFile(std::span<const Report> reports, TextEncoding encoding,
                              bool includeRejected = false);
CoordinateFile coordinateFile(const PointRoster& roster, TextEncoding encoding, bool includeRejected);

struct ListedPoint {
  std::string name;
  std::string north, east;  // X and Y as the file writes them, metres
};

// The points of a coordinate file (name,code,E,N[,H]) or of a CSV list
// (name,X,Y or name,code,E,N): UTF-8 or GB18030. Lines that hold no point
// (a header, blank lines) are passed over. The problem says why the list
// cannot give A and B: the text is in neither encoding, or holds fewer
// than two points.
struct PointList {
  std::vector<ListedPoint> points;
  std::string problem;
};
PointList readPointList(std::string_view bytes);

}  // namespace kestavo
