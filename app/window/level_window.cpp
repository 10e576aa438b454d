#include "app/window/level_window.h"

#include "app/window/cell_table.h"
#include "app/window/network_hand_overs.h"
#include "app/window/network_widgets.h"

namespace kestavo::window {
namespace {

NetworkReportDialog* levelReport(TableWindow& window) {
  const level::LevelResults& results = *static_cast<level::LevelSession&>(window.tableSession()).results();
  QString base = QString::fromStdString(window.tableSession().saveName());
  base.chop(4);  // ".txt"
  return new NetworkReportDialog(QStringLiteral("水准网平差报告"), results.html, results.csv, base,
                                 levelHandOvers(results.report, results.plot),
                                 levelPrinting(results.report, results.plot), &window);
}

}  // namespace

LevelWindow::LevelWindow(const QString& keptPath, QWidget* parent)
    : TableWindow(std::make_unique<level::LevelSession>(), levelReport, keptPath, parent) {}

QTableWidget* LevelWindow::benchmarkTable() const { return table(0); }
QTableWidget* LevelWindow::lineTable() const { return table(1); }

LevelWindow* showLevelWindow(const QString& jobPath, QWidget* owner) {
  return static_cast<LevelWindow*>(raiseTableWindow(QStringLiteral("LevelWindow"), [&] {
    return new LevelWindow(keptBeside(jobPath, QStringLiteral("level.txt")), owner);
  }));
}

}  // namespace kestavo::window
