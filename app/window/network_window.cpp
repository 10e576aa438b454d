#include "app/window/network_window.h"

#include "app/window/cell_table.h"
#include "app/window/network_hand_overs.h"
#include "app/window/network_widgets.h"

namespace kestavo::window {
namespace {

NetworkReportDialog* networkReport(TableWindow& window) {
  const net::NetworkResults& results = *static_cast<net::NetworkSession&>(window.tableSession()).results();
  QString base = QString::fromStdString(window.tableSession().saveName());
  base.chop(4);  // ".txt"
  return new NetworkReportDialog(QStringLiteral("控制网平差报告"), results.html, results.csv, base,
                                 networkHandOvers(results.calculated, results.plot),
                                 networkPrinting(results.calculated, results.plot), &window);
}

}  // namespace

NetworkWindow::NetworkWindow(const QString& keptPath, QWidget* parent)
    : TableWindow(std::make_unique<net::NetworkSession>(), networkReport, keptPath, parent) {}

QTableWidget* NetworkWindow::knownTable() const { return table(0); }
QTableWidget* NetworkWindow::observationTable() const { return table(1); }

void showNetworkWindow(const QString& jobPath, QWidget* owner) {
  raiseTableWindow(QStringLiteral("NetworkWindow"), [&] {
    return new NetworkWindow(keptBeside(jobPath, QStringLiteral("network.txt")), owner);
  });
}

}  // namespace kestavo::window
