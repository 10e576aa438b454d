#pragma once
// 水准网…: the level network in the table window (app/window/table_window.h),
// its session levelling/level_session.h, its report with the PDF, the
// workbook and the schematic drawing as DXF.
#include "app/window/table_window.h"
#include "levelling/level_session.h"

namespace kestavo::window {

class LevelWindow : public TableWindow {
 public:
  explicit LevelWindow(const QString& keptPath, QWidget* parent = nullptr);

  level::LevelSession& session() { return static_cast<level::LevelSession&>(tableSession()); }
  QTableWidget* benchmarkTable() const;
  QTableWidget* lineTable() const;
};

// 水准网… from the job panel (and 水准手簿…'s 生成水准网): the window over the
// copy kept beside the job at `jobPath`, made once and raised after.
LevelWindow* showLevelWindow(const QString& jobPath, QWidget* owner);

}  // namespace kestavo::window
