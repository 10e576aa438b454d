#include "app/web/table_kinds.h"

#include "levelling/level_handover.h"
#include "levelling/level_session.h"
#include "levelling/level_sheet.h"
#include "network/report/network_handover.h"
#include "network/report/network_sheet.h"
#include "network/session/network_session.h"
#include "report/report_render.h"

namespace kestavo::web {
namespace {

net::NetworkSession network;
level::LevelSession levelling;

std::string networkReport() {
  const auto& results = network.results();
  return results ? sheetHtml(net::networkSheet(results->calculated->report()), true, results->plot) : "";
}

// 0 CSV, 1 HTML, 2 DXF, 3 the coordinate file (UTF-8, the only encoding a
// browser writes).
Made networkDownload(int what) {
  const auto& results = *network.results();
  if (what == 0) return {results.csv, ""};
  if (what == 1) return {results.html, ""};
  if (what == 2) return {net::networkDxf(results.calculated->report()), ""};
  const auto file = net::networkCoordinateFile(results.calculated->adjustment);
  return {file.bytes, file.problem};
}

std::string levelReport() {
  const auto& results = levelling.results();
  return results ? sheetHtml(level::levelSheet(*results->report), true, results->plot) : "";
}

// 0 CSV, 1 HTML, 2 the schematic drawing as DXF.
Made levelDownload(int what) {
  const auto& results = *levelling.results();
  if (what == 0) return {results.csv, ""};
  if (what == 1) return {results.html, ""};
  auto drawing = level::levelDrawing(*results.report);
  return {std::move(drawing.bytes), drawing.problem};
}

TableKind kinds[] = {
    {network, "kestavo.network", "networkView", networkReport, 4, networkDownload},
    {levelling, "kestavo.level", "levelView", levelReport, 3, levelDownload},
};

}  // namespace

TableKind* tableKind(int kind) {
  constexpr int kKinds = sizeof kinds / sizeof kinds[0];
  return kind >= 0 && kind < kKinds ? &kinds[kind] : nullptr;
}

}  // namespace kestavo::web
