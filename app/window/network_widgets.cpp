#include "app/window/network_widgets.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsSvgItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/window/file_writing.h"

namespace kestavo::window {
namespace {

// One wheel notch (120 eighths of a degree) zooms by this factor.
constexpr double kZoomPerNotch = 1.25;
constexpr double kWheelNotch = 120.0;
// A marked cell's tint: light red behind the text as typed.
const QColor kMarkedCell(255, 205, 205);
constexpr int kReportWidthPixels = 900;
constexpr int kReportHeightPixels = 600;

}  // namespace

QPushButton* commandButton(const char* objectName, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(objectName));
  b->setAutoDefault(false);
  return b;
}

QColor markedCellTint() { return kMarkedCell; }

QTableWidget* newResultTable(const char* objectName, QWidget* parent) {
  auto* t = new QTableWidget(parent);
  t->setObjectName(QString::fromUtf8(objectName));
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Nothing shown cut short: a table wider than its pane scrolls.
  t->setTextElideMode(Qt::ElideNone);
  t->setWordWrap(false);
  t->horizontalHeader()->setStretchLastSection(true);
  return t;
}

void showLineEditMark(QLineEdit* edit, const std::string& reason) {
  edit->setToolTip(QString::fromStdString(reason));
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, reason.empty() ? edit->style()->standardPalette().color(QPalette::Base)
                                                  : kMarkedCell);
  edit->setPalette(palette);
}

bool askReplace(QWidget* parent, const QString& title, const std::string& question) {
  QMessageBox box(QMessageBox::Question, title, QString::fromStdString(question), QMessageBox::NoButton, parent);
  QPushButton* replace = box.addButton(QStringLiteral("替换"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.exec();
  return box.clickedButton() == replace;
}

SvgView::SvgView(QWidget* parent) : QGraphicsView(parent) {
  setScene(new QGraphicsScene(this));
  setDragMode(QGraphicsView::ScrollHandDrag);
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  setRenderHint(QPainter::Antialiasing);
}

void SvgView::show(const std::string& svg) {
  if (svg == shown_ && (item_ != nullptr || svg.empty())) return;
  shown_ = svg;
  scene()->clear();
  item_ = nullptr;
  if (svg.empty()) return;
  auto* renderer = new QSvgRenderer(QByteArray::fromStdString(svg), scene());
  item_ = new QGraphicsSvgItem;
  item_->setSharedRenderer(renderer);
  scene()->addItem(item_);
  scene()->setSceneRect(item_->boundingRect());
  moved_ = false;
  fit();
}

void SvgView::fit() {
  if (!item_ || moved_) return;
  resetTransform();
  fitInView(item_, Qt::KeepAspectRatio);
}

void SvgView::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / kWheelNotch;
  const double factor = std::pow(kZoomPerNotch, notches);
  scale(factor, factor);
  moved_ = true;
  event->accept();
}

void SvgView::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::NoButton) moved_ = true;
  QGraphicsView::mouseMoveEvent(event);
}

void SvgView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  fit();
}

void SvgView::showEvent(QShowEvent* event) {
  QGraphicsView::showEvent(event);
  fit();
}

void showResultTable(QTableWidget* table, const net::ResultTable& result) {
  const QSignalBlocker hold(table);
  table->clear();
  table->setColumnCount(static_cast<int>(result.header.size()));
  table->setRowCount(static_cast<int>(result.rows.size()));
  QStringList header;
  for (const std::string& h : result.header) header << QString::fromStdString(h);
  table->setHorizontalHeaderLabels(header);
  for (int r = 0; r < static_cast<int>(result.rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(result.rows[r].size()); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(result.rows[r][c]));
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      table->setItem(r, c, item);
    }
  table->resizeColumnsToContents();
}

NetworkReportDialog::NetworkReportDialog(const QString& title, std::string html, std::string csv,
                                         const QString& baseName, std::vector<HandOverSave> handOvers,
                                         PaintReport paint, QWidget* parent)
    : QDialog(parent),
      html_(std::move(html)),
      csv_(std::move(csv)),
      handOvers_(std::move(handOvers)),
      paint_(std::move(paint)),
      baseName_(baseName) {
  setObjectName(QStringLiteral("NetworkReport"));
  setWindowTitle(title);
  view_ = new QTextBrowser(this);
  view_->setObjectName(QStringLiteral("NetworkReportView"));
  view_->setHtml(QString::fromStdString(html_));
  auto* saveCsv = new QPushButton(QStringLiteral("保存 CSV…"), this);
  saveCsv->setObjectName(QStringLiteral("NetworkReportSaveCsv"));
  auto* saveHtml = new QPushButton(QStringLiteral("保存 HTML…"), this);
  saveHtml->setObjectName(QStringLiteral("NetworkReportSaveHtml"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("NetworkReportStatus"));
  status_->setTextFormat(Qt::PlainText);
  auto* print = new QPushButton(QStringLiteral("打印…"), this);
  print->setObjectName(QStringLiteral("NetworkReportPrint"));
  connect(print, &QPushButton::clicked, this, [this] {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印报告"));
    if (dialog.exec() == QDialog::Accepted) printTo(printer);
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(print);
  buttons->addWidget(saveCsv);
  buttons->addWidget(saveHtml);
  for (int i = 0; i < static_cast<int>(handOvers_.size()); ++i) {
    const HandOverSave& h = handOvers_[i];
    auto* save = new QPushButton(h.label, this);
    save->setObjectName(QString::fromUtf8(h.objectName));
    buttons->addWidget(save);
    connect(save, &QPushButton::clicked, this, [this, i] {
      const QString extension = handOvers_[i].extension;
      const QString path = QFileDialog::getSaveFileName(this, handOvers_[i].label, baseName_ + "." + extension,
                                                        QStringLiteral("*.%1").arg(extension));
      if (!path.isEmpty()) saveHandOverTo(i, path);
    });
  }
  buttons->addWidget(status_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  resize(kReportWidthPixels, kReportHeightPixels);
  connect(saveCsv, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存 CSV"), baseName_ + ".csv",
                                                      QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty()) saveCsvTo(path);
  });
  connect(saveHtml, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存 HTML"), baseName_ + ".html",
                                                      QStringLiteral("HTML (*.html)"));
    if (!path.isEmpty()) saveHtmlTo(path);
  });
}

bool NetworkReportDialog::saveTo(const QString& path, const std::string& bytes, const char* what) {
  const QString problem = writeAtomically(path, bytes);
  status_->setText(problem.isEmpty() ? QStringLiteral("%1 已保存到 %2").arg(QString::fromUtf8(what), path)
                                     : QStringLiteral("%1 无法保存：%2").arg(QString::fromUtf8(what), problem));
  return problem.isEmpty();
}

bool NetworkReportDialog::saveHandOverTo(int index, const QString& path) {
  const auto [bytes, problem] = handOvers_.at(index).make();
  if (!problem.empty()) {
    status_->setText(QString::fromStdString(problem));
    return false;
  }
  return saveTo(path, bytes, handOvers_[index].extension.toUtf8().constData());
}

bool NetworkReportDialog::printTo(QPagedPaintDevice& device) {
  std::string why;
  const bool printed = paint_(device, why);
  status_->setText(printed ? QStringLiteral("报告已送往打印机。") : QStringLiteral("无法打印报告：%1").arg(QString::fromStdString(why)));
  return printed;
}

bool NetworkReportDialog::saveCsvTo(const QString& path) { return saveTo(path, csv_, "CSV"); }
bool NetworkReportDialog::saveHtmlTo(const QString& path) { return saveTo(path, html_, "HTML"); }
QString NetworkReportDialog::status() const { return status_->text(); }

std::optional<std::string> readKept(const QString& path, std::size_t limit) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.read(static_cast<qint64>(limit) + 1).toStdString();
}

void setKeptAside(const QString& path) {
  QString aside = path + QStringLiteral(".unreadable");
  for (int n = 2; QFile::exists(aside); ++n) aside = path + QStringLiteral(".unreadable.%1").arg(n);
  QFile::rename(path, aside);
}

QString keptBeside(const QString& jobPath, const QString& name) {
  return QFileInfo(jobPath).absolutePath() + QStringLiteral("/") + name;
}

}  // namespace kestavo::window
