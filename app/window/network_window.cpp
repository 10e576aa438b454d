#include "app/window/network_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/window/file_writing.h"
#include "app/window/network_hand_overs.h"
#include "app/window/network_widgets.h"
#include "network/file/network_file.h"

namespace kestavo::window {
NetworkWindow::NetworkWindow(const QString& keptPath, QWidget* parent)
    : QWidget(parent, Qt::Window), keptPath_(keptPath) {
  setObjectName(QStringLiteral("NetworkWindow"));
  setWindowTitle(QStringLiteral("控制网"));
  if (auto kept = readKept(keptPath_, net::kMaxNetworkFileBytes); kept && !session_.restore(*kept))
    setKeptAside(keptPath_);
  session_.setStore([this](const std::string& text) { store(text); });
  ask = [this](const std::string& question) { return askReplace(this, QStringLiteral("打开控制网"), question); };
  build();
  refresh();
}

// A cell's editor still open commits as the window closes: by then the
// session is gone, so the tables say nothing more.
NetworkWindow::~NetworkWindow() {
  for (QObject* source : std::initializer_list<QObject*>{known_, observations_, text_}) source->blockSignals(true);
}

void NetworkWindow::build() {
  auto* open = commandButton("NetworkOpen", QStringLiteral("打开…"), this);
  auto* save = commandButton("NetworkSave", QStringLiteral("保存…"), this);
  auto* calculateButton = commandButton("NetworkCalculate", QStringLiteral("计算"), this);
  report_ = commandButton("NetworkReportButton", QStringLiteral("报告…"), this);
  connect(open, &QPushButton::clicked, this, [this] { openFile(); });
  connect(save, &QPushButton::clicked, this, [this] { saveFile(); });
  connect(calculateButton, &QPushButton::clicked, this, [this] { calculate(); });
  connect(report_, &QPushButton::clicked, this, [this] { openReport(); });
  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {open, save, calculateButton, report_}) commands->addWidget(b);
  commands->addStretch(1);

  auto* input = new QTabWidget(this);
  input->setObjectName(QStringLiteral("NetworkInput"));
  input->addTab(buildTables(), QStringLiteral("表格"));
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("NetworkText"));
  text_->setAccessibleName(QStringLiteral("控制网文件文本"));
  connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    session_.editText(text_->toPlainText().toStdString());
    refresh(false);
  });
  input->addTab(text_, QStringLiteral("文本"));

  auto* output = new QTabWidget(this);
  output->setObjectName(QStringLiteral("NetworkOutput"));
  auto* drawingPage = new QWidget(this);
  drawing_ = new SvgView(drawingPage);
  drawing_->setObjectName(QStringLiteral("NetworkDrawing"));
  unplaced_ = new QLabel(drawingPage);
  unplaced_->setObjectName(QStringLiteral("NetworkUnplaced"));
  unplaced_->setWordWrap(true);
  unplaced_->setTextFormat(Qt::PlainText);
  auto* drawingLayout = new QVBoxLayout(drawingPage);
  drawingLayout->addWidget(drawing_, 1);
  drawingLayout->addWidget(unplaced_);
  output->addTab(drawingPage, QStringLiteral("图形"));
  output->addTab(buildResults(), QStringLiteral("结果"));

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(input);
  split->addWidget(output);
  split->setSizes({kNetworkWindowWidth / 2, kNetworkWindowWidth / 2});

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("NetworkStatus"));
  status_->setAccessibleName(QStringLiteral("控制网状态"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(commands);
  layout->addWidget(split, 1);
  layout->addWidget(status_);
  resize(kNetworkWindowWidth, kNetworkWindowHeight);
}

QWidget* NetworkWindow::buildTables() {
  auto* page = new QWidget(this);
  auto* detailsBox = new QGroupBox(QStringLiteral("项目信息"), page);
  auto* grid = new QGridLayout(detailsBox);
  for (int d = 0; d < net::kNetworkDetailCount; ++d) {
    const auto detail = static_cast<net::NetworkDetail>(d);
    auto* edit = new QLineEdit(detailsBox);
    edit->setObjectName(QStringLiteral("NetworkDetail_%1").arg(net::networkDetailKey(detail)));
    edit->setAccessibleName(QString::fromUtf8(net::networkDetailLabel(detail)));
    grid->addWidget(new QLabel(QString::fromUtf8(net::networkDetailLabel(detail)), detailsBox), d / kNetworkDetailColumns,
                    2 * (d % kNetworkDetailColumns));
    grid->addWidget(edit, d / kNetworkDetailColumns, 2 * (d % kNetworkDetailColumns) + 1);
    connect(edit, &QLineEdit::textEdited, this, [this, detail](const QString& text) {
      session_.editDetail(detail, text.toStdString());
      refresh();
    });
    details_[d] = edit;
  }
  auto* aprioriRow = new QHBoxLayout;
  const char* const labels[] = {"方向中误差 mβ (″)", "测距 a (mm)", "b (mm/km)"};
  for (int c = 0; c < 3; ++c) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QStringLiteral("NetworkAPriori%1").arg(c));
    edit->setAccessibleName(QString::fromUtf8(labels[c]));
    aprioriRow->addWidget(new QLabel(QString::fromUtf8(labels[c]), page));
    aprioriRow->addWidget(edit);
    connect(edit, &QLineEdit::textEdited, this, [this, c](const QString& text) {
      session_.editAPriori(c, text.toStdString());
      refresh();
    });
    apriori_[c] = edit;
  }
  known_ = newCellTable("NetworkKnown", {QStringLiteral("点名"), QStringLiteral("X (m)"), QStringLiteral("Y (m)")}, page);
  connect(known_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    session_.editKnown(item->row(), item->column(), item->text().toStdString());
    refresh();
  });
  observations_ = newCellTable("NetworkObservations",
                            {QStringLiteral("测站"), QStringLiteral("照准点"), QStringLiteral("类别"),
                             QStringLiteral("观测值")},
                            page);
  connect(observations_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    session_.editObservationGrid(item->row(), item->column(), item->text().toStdString());
    refresh();
  });
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(detailsBox);
  layout->addLayout(aprioriRow);
  layout->addWidget(new QLabel(QStringLiteral("已知点"), page));
  layout->addWidget(known_, 1);
  layout->addWidget(new QLabel(QStringLiteral("观测（类别：方向、距离、方位角）"), page));
  layout->addWidget(observations_, 2);
  return page;
}

QWidget* NetworkWindow::buildResults() {
  auto* page = new QWidget(this);
  outdated_ = new QLabel(page);
  outdated_->setObjectName(QStringLiteral("NetworkOutdated"));
  outdated_->setTextFormat(Qt::PlainText);
  outdated_->setWordWrap(true);
  points_ = newResultTable("NetworkPointResults", page);
  residuals_ = newResultTable("NetworkObservationResults", page);
  closures_ = newResultTable("NetworkClosureResults", page);
  auto* split = new QSplitter(Qt::Vertical, page);
  split->addWidget(points_);
  split->addWidget(residuals_);
  split->addWidget(closures_);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(outdated_);
  layout->addWidget(split, 1);
  return page;
}

void NetworkWindow::refresh(bool text) {
  const net::NetworkCells& cells = session_.cells();
  for (int d = 0; d < net::kNetworkDetailCount; ++d) {
    const QString value = QString::fromStdString(cells.details[d]);
    if (details_[d]->text() != value) details_[d]->setText(value);
  }
  for (int c = 0; c < 3; ++c) {
    const QString value = QString::fromStdString(cells.apriori[c]);
    if (apriori_[c]->text() != value) apriori_[c]->setText(value);
    showLineEditMark(apriori_[c], session_.markAt({net::CellPart::APriori, 0, 0, c}));
  }
  std::vector<std::vector<std::string>> known;
  for (const net::CellRow& row : cells.known) known.push_back({row.begin(), row.end()});
  showCellTable(known_, known, [this](int r, int c) {
    return session_.markAt({net::CellPart::Known, 0, r, c});
  });
  std::vector<std::vector<std::string>> grid;
  for (const auto& row : session_.observationGrid()) grid.push_back({row.begin(), row.end()});
  showCellTable(observations_, grid, [this](int r, int c) { return session_.gridMark(r, c); });
  if (text && text_->toPlainText().toStdString() != session_.text()) {
    const QSignalBlocker hold(text_);
    text_->setPlainText(QString::fromStdString(session_.text()));
  }
  drawing_->show(session_.plot());
  unplaced_->setText(QString::fromStdString(session_.unplaced()));
  const auto& results = session_.results();
  report_->setEnabled(results.has_value());
  if (results) {
    showResultTable(points_, results->points);
    showResultTable(residuals_, results->observations);
    showResultTable(closures_, results->closures);
  }
  const auto outdated = session_.resultsOutdated();
  outdated_->setText(outdated ? QStringLiteral("以下是 %1 的计算结果，表中数据此后已改动。")
                                    .arg(QString::fromStdString(*outdated))
                              : QString());
  status_->setText(QString::fromStdString(session_.status()));
}

void NetworkWindow::store(const std::string& kept) {
  const QString problem = writeAtomically(keptPath_, kept);
  if (!problem.isEmpty())
    session_.tell("控制网无法保存到 " + keptPath_.toStdString() + "（" + problem.toStdString() + "）。");
}

bool NetworkWindow::openPath(const QString& path) {
  const std::string name = QFileInfo(path).fileName().toStdString();
  const auto bytes = readKept(path, net::kMaxNetworkFileBytes);
  std::optional<std::string> problem;
  if (!bytes) session_.tell(problem.emplace(name + "：无法读取。"));
  else if (bytes->size() > net::kMaxNetworkFileBytes) session_.tell(problem.emplace(name + "：文件大于 10 MiB，没有打开。"));
  else problem = session_.open(*bytes, name, ask);
  refresh();
  return !problem;
}

bool NetworkWindow::savePath(const QString& path) {
  const std::string bytes = session_.saveBytes();
  const QString problem = writeAtomically(path, bytes);
  if (problem.isEmpty()) session_.saved(path.toStdString(), bytes.size());
  else session_.tell("无法保存到 " + path.toStdString() + "（" + problem.toStdString() + "）。");
  refresh();
  return problem.isEmpty();
}

bool NetworkWindow::calculate() {
  const bool done = session_.calculate();
  refresh();
  return done;
}

void NetworkWindow::openFile() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开控制网文件"), QString(),
                                                    QStringLiteral("控制网文件 (*.txt *.csv *.in2);;所有文件 (*)"));
  if (!path.isEmpty()) openPath(path);
}

void NetworkWindow::saveFile() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存控制网文件"),
                                                    QString::fromStdString(session_.saveName()),
                                                    QStringLiteral("控制网文件 (*.txt)"));
  if (!path.isEmpty()) savePath(path);
}

NetworkReportDialog* NetworkWindow::openReport() {
  const auto& results = session_.results();
  if (!results) return nullptr;
  QString base = QString::fromStdString(session_.saveName());
  base.chop(4);  // ".txt"
  auto* dialog = new NetworkReportDialog(QStringLiteral("控制网平差报告"), results->html, results->csv, base,
                                         networkHandOvers(results->calculated, results->plot),
                                         networkPrinting(results->calculated, results->plot), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return dialog;
}

QString NetworkWindow::status() const { return status_->text(); }

void showNetworkWindow(const QString& jobPath, QWidget* owner) {
  static QPointer<NetworkWindow> window;
  if (!window) {
    window = new NetworkWindow(keptBeside(jobPath, QStringLiteral("network.txt")), owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace kestavo::window
