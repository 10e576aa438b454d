#pragma once
// 控制网…: the plane network in the table window (app/window/table_window.h),
// its session network/network_session.h, its report with the PDF, the
// workbook, the DXF drawing and the coordinate file.
#include "app/window/table_window.h"
#include "network/session/network_session.h"

namespace kestavo::window {

class NetworkWindow : public TableWindow {
 public:
  explicit NetworkWindow(const QString& keptPath, QWidget* parent = nullptr);

  net::NetworkSession& session() { return static_cast<net::NetworkSession&>(tableSession()); }
  QTableWidget* knownTable() const;
  QTableWidget* observationTable() const;
};

// 控制网… from the job panel: the window over the copy kept beside the job
// at `jobPath`, made once and raised after.
void showNetworkWindow(const QString& jobPath, QWidget* owner);

}  // namespace kestavo::window
