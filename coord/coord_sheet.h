#pragma once
// The coordinate tasks' reports for a reviewer to sign, as Sheets that the
// figure's renderers lay out (sheetText, sheetHtml, the printed pages):
// the systems stated, the points' table, and the sign-off.
#include <string>
#include <vector>

#include "coord/coord_csv.h"
#include "coord/four_parameters.h"
#include "coord/grid_tasks.h"
#include "report/report_sheet.h"

namespace kestavo::coord {

// What every coordinate report states beside its results.
struct CoordReportHead {
  std::string title;    // the point list's file name
  std::string method;   // what computed the projection
  std::string when;     // the time of the calculation
  std::string version;  // the program's
};

enum class GridTaskKind { Forward, Inverse, Rezone };

Sheet gridSheet(const CoordReportHead& head, GridTaskKind kind, const GridTask& task, const GridSystem& system,
                const GridSystem* from = nullptr);

// The fit (none when the parameters were given) and the points transformed
// with them (none when nothing was applied).
Sheet fourParameterSheet(const CoordReportHead& head, const FourParameterFit* fit, const FourParameters& parameters,
                         const std::vector<NamedPoint>& given, const std::vector<NamedPoint>& transformed);

// The seven parameters fitted to common points, and the points transformed
// with them (none when nothing was applied).
Sheet sevenParameterSheet(const CoordReportHead& head, const SevenParameterFit& fit,
                          const std::vector<NamedCartesian>& given, const std::vector<NamedCartesian>& transformed);

// One self-contained HTML document of the sheet.
std::string coordHtml(const Sheet& sheet);

}  // namespace kestavo::coord
