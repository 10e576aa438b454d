#pragma once
// The pieces the network and level windows share: the drawing with wheel
// zoom and drag to pan, a result table, a cell table that shows its marks,
// the report with its two saves, and the copy kept beside the job.
#include <QColor>
#include <QDialog>
#include <QPagedPaintDevice>
#include <QGraphicsView>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "network/session/session_results.h"

class QGraphicsSvgItem;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextBrowser;

namespace kestavo::window {

// The network windows' size: with frame and title bar they fit a 1280 × 720
// screen; their details in three columns; the tables take this share (%)
// of the width, the drawing and the results the rest.
inline constexpr int kNetworkWindowWidth = 1200;
inline constexpr int kNetworkWindowHeight = 640;
inline constexpr int kNetworkDetailColumns = 3;
inline constexpr int kInputShare = 40;

// An SVG drawing in a view: the wheel zooms about the pointer, a drag pans.
// Until the user zooms or pans, the drawing fills the view whatever its
// size: when the window is shown again, a tab brought up, the pane resized.
class SvgView : public QGraphicsView {
 public:
  explicit SvgView(QWidget* parent = nullptr);
  // Shows `svg`; an empty text clears the view. The same drawing again
  // keeps the zoom and the place the user panned to.
  void show(const std::string& svg);
  bool showing() const { return item_ != nullptr; }

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void fit();
  QGraphicsSvgItem* item_ = nullptr;
  std::string shown_;
  bool moved_ = false;  // zoomed or panned by the user since it was drawn
};

// A command button that Enter in a cell does not press.
QPushButton* commandButton(const char* objectName, const QString& text, QWidget* parent);
// A marked cell's tint: light red behind the text as typed.
QColor markedCellTint();
// A read-only table of results: every column as wide as its widest text.
QTableWidget* newResultTable(const char* objectName, QWidget* parent);
// A line edit's mark: its reason as the tooltip, the cell tinted.
void showLineEditMark(QLineEdit* edit, const std::string& reason);
// 打开… over a network with input: 替换 or 取消, 取消 the default (Enter
// changes nothing). True for 替换.
bool askReplace(QWidget* parent, const QString& title, const std::string& question);

// A result table's header and rows into `table`, read-only.
void showResultTable(QTableWidget* table, const net::ResultTable& result);

// A hand-over file the report window saves besides its CSV and HTML: its
// button, the file's extension, and how it is made (bytes, or why none).
struct HandOverSave {
  const char* objectName;
  QString label;      // "保存 Excel…"
  QString extension;  // "xlsx"
  std::function<std::pair<std::string, std::string>()> make;
};

// The report's printed pages on a device set to A4; false, with why, when
// they cannot be painted.
using PaintReport = std::function<bool(QPagedPaintDevice& device, std::string& why)>;

// The report as HTML with 打印…, 保存 CSV…, 保存 HTML… and the hand-over
// files' saves, and its status line.
class NetworkReportDialog : public QDialog {
 public:
  NetworkReportDialog(const QString& title, std::string html, std::string csv, const QString& baseName,
                      std::vector<HandOverSave> handOvers, PaintReport paint, QWidget* parent);
  // The printed pages on `device` (a printer, or a PDF writer in tests).
  bool printTo(QPagedPaintDevice& device);
  // Writes hand-over file `index`; false, saying why, when it could not be
  // made or written.
  bool saveHandOverTo(int index, const QString& path);
  // Writes the file; false when it could not. The status line says which.
  bool saveCsvTo(const QString& path);
  bool saveHtmlTo(const QString& path);
  QString status() const;

 private:
  bool saveTo(const QString& path, const std::string& bytes, const char* what);
  std::string html_, csv_;
  std::vector<HandOverSave> handOvers_;
  PaintReport paint_;
  QString baseName_;
  QTextBrowser* view_;
  QLabel* status_;
};

// The copy kept beside the job: its bytes (at most `limit` and one more,
// so that a larger copy is known as such), or nothing when there is none.
std::optional<std::string> readKept(const QString& path, std::size_t limit);
// A kept copy the program cannot read is renamed, never overwritten.
void setKeptAside(const QString& path);
// `name` in the folder of the job kept at `jobPath`.
QString keptBeside(const QString& jobPath, const QString& name);

}  // namespace kestavo::window
