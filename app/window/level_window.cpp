#include "app/window/level_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
#include "levelling/level_file.h"
#include "report/project_details.h"

namespace kestavo::window {
LevelWindow::LevelWindow(const QString& keptPath, QWidget* parent)
    : QWidget(parent, Qt::Window), keptPath_(keptPath) {
  setObjectName(QStringLiteral("LevelWindow"));
  setWindowTitle(QStringLiteral("水准网"));
  if (auto kept = readKept(keptPath_, level::kMaxLevelFileBytes); kept && !session_.restore(*kept))
    setKeptAside(keptPath_);
  session_.setStore([this](const std::string& text) { store(text); });
  ask = [this](const std::string& question) { return askReplace(this, QStringLiteral("打开水准网"), question); };
  build();
  refresh();
}

// A cell's editor still open commits as the window closes: by then the
// session is gone, so the tables say nothing more.
LevelWindow::~LevelWindow() {
  for (QObject* source : std::initializer_list<QObject*>{benchmarks_, lines_, text_}) source->blockSignals(true);
}

void LevelWindow::build() {
  auto* open = commandButton("LevelOpen", QStringLiteral("打开…"), this);
  auto* save = commandButton("LevelSave", QStringLiteral("保存…"), this);
  auto* calculateButton = commandButton("LevelCalculate", QStringLiteral("计算"), this);
  report_ = commandButton("LevelReportButton", QStringLiteral("报告…"), this);
  connect(open, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开水准网文件"), QString(),
                                                      QStringLiteral("水准网文件 (*.txt *.csv);;所有文件 (*)"));
    if (!path.isEmpty()) openPath(path);
  });
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存水准网文件"),
                                                      QString::fromStdString(session_.saveName()),
                                                      QStringLiteral("水准网文件 (*.txt)"));
    if (!path.isEmpty()) savePath(path);
  });
  connect(calculateButton, &QPushButton::clicked, this, [this] { calculate(); });
  connect(report_, &QPushButton::clicked, this, [this] { openReport(); });
  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {open, save, calculateButton, report_}) commands->addWidget(b);
  commands->addStretch(1);

  auto* input = new QTabWidget(this);
  input->setObjectName(QStringLiteral("LevelInput"));
  input->addTab(buildTables(), QStringLiteral("表格"));
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("LevelText"));
  text_->setAccessibleName(QStringLiteral("水准网文件文本"));
  connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    session_.editText(text_->toPlainText().toStdString());
    refresh(false);
  });
  input->addTab(text_, QStringLiteral("文本"));

  auto* output = new QTabWidget(this);
  output->setObjectName(QStringLiteral("LevelOutput"));
  output->addTab(buildResults(), QStringLiteral("结果"));
  drawing_ = new SvgView(this);
  drawing_->setObjectName(QStringLiteral("LevelDrawing"));
  output->addTab(drawing_, QStringLiteral("略图"));

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(input);
  split->addWidget(output);
  split->setSizes({kNetworkWindowWidth / 2, kNetworkWindowWidth / 2});

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("LevelStatus"));
  status_->setAccessibleName(QStringLiteral("水准网状态"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(commands);
  layout->addWidget(split, 1);
  layout->addWidget(status_);
  resize(kNetworkWindowWidth, kNetworkWindowHeight);
}

QWidget* LevelWindow::buildTables() {
  auto* page = new QWidget(this);
  auto* detailsBox = new QGroupBox(QStringLiteral("项目信息"), page);
  auto* grid = new QGridLayout(detailsBox);
  for (int d = 0; d < kNetworkDetailCount; ++d) {
    const auto detail = static_cast<NetworkDetail>(d);
    auto* edit = new QLineEdit(detailsBox);
    edit->setObjectName(QStringLiteral("LevelDetail_%1").arg(networkDetailKey(detail)));
    edit->setAccessibleName(QString::fromUtf8(networkDetailLabel(detail)));
    grid->addWidget(new QLabel(QString::fromUtf8(networkDetailLabel(detail)), detailsBox), d / kNetworkDetailColumns,
                    2 * (d % kNetworkDetailColumns));
    grid->addWidget(edit, d / kNetworkDetailColumns, 2 * (d % kNetworkDetailColumns) + 1);
    connect(edit, &QLineEdit::textEdited, this, [this, detail](const QString& text) {
      session_.editDetail(detail, text.toStdString());
      refresh();
    });
    details_[d] = edit;
  }
  auto* aprioriRow = new QHBoxLayout;
  const char* const labels[] = {"每公里（或每站）中误差 m (mm)", "定权 L（按公里）或 n（按测站）"};
  for (int c = 0; c < 2; ++c) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QStringLiteral("LevelAPriori%1").arg(c));
    edit->setAccessibleName(QString::fromUtf8(labels[c]));
    aprioriRow->addWidget(new QLabel(QString::fromUtf8(labels[c]), page));
    aprioriRow->addWidget(edit);
    connect(edit, &QLineEdit::textEdited, this, [this, c](const QString& text) {
      session_.editAPriori(c, text.toStdString());
      refresh();
    });
    apriori_[c] = edit;
  }
  benchmarks_ = newCellTable("LevelBenchmarks", {QStringLiteral("点名"), QStringLiteral("高程 H (m)")}, page);
  connect(benchmarks_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    session_.editBenchmark(item->row(), item->column(), item->text().toStdString());
    refresh();
  });
  lines_ = newCellTable("LevelLines",
                        {QStringLiteral("起点"), QStringLiteral("终点"), QStringLiteral("高差 (m)"),
                         QStringLiteral("长度 (km) 或测站数")},
                        page);
  connect(lines_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    session_.editLine(item->row(), item->column(), item->text().toStdString());
    refresh();
  });
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(detailsBox);
  layout->addLayout(aprioriRow);
  layout->addWidget(new QLabel(QStringLiteral("已知高程点"), page));
  layout->addWidget(benchmarks_, 1);
  layout->addWidget(new QLabel(QStringLiteral("高差观测"), page));
  layout->addWidget(lines_, 2);
  return page;
}

QWidget* LevelWindow::buildResults() {
  auto* page = new QWidget(this);
  outdated_ = new QLabel(page);
  outdated_->setObjectName(QStringLiteral("LevelOutdated"));
  outdated_->setTextFormat(Qt::PlainText);
  outdated_->setWordWrap(true);
  points_ = newResultTable("LevelPointResults", page);
  residuals_ = newResultTable("LevelLineResults", page);
  routes_ = newResultTable("LevelRouteResults", page);
  auto* split = new QSplitter(Qt::Vertical, page);
  split->addWidget(points_);
  split->addWidget(residuals_);
  split->addWidget(routes_);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(outdated_);
  layout->addWidget(split, 1);
  return page;
}

void LevelWindow::refresh(bool text) {
  const level::LevelCells& cells = session_.cells();
  for (int d = 0; d < kNetworkDetailCount; ++d) {
    const QString value = QString::fromStdString(cells.details[d]);
    if (details_[d]->text() != value) details_[d]->setText(value);
  }
  for (int c = 0; c < 2; ++c) {
    const QString value = QString::fromStdString(cells.apriori[c]);
    if (apriori_[c]->text() != value) apriori_[c]->setText(value);
    showLineEditMark(apriori_[c], session_.markAt({level::LevelPart::APriori, 0, c}));
  }
  std::vector<std::vector<std::string>> benchmarks, lines;
  for (const auto& row : cells.benchmarks) benchmarks.push_back({row.begin(), row.end()});
  for (const auto& row : cells.lines) lines.push_back({row.begin(), row.end()});
  showCellTable(benchmarks_, benchmarks,
                [this](int r, int c) { return session_.markAt({level::LevelPart::Benchmark, r, c}); });
  showCellTable(lines_, lines, [this](int r, int c) { return session_.markAt({level::LevelPart::Line, r, c}); });
  if (text && text_->toPlainText().toStdString() != session_.text()) {
    const QSignalBlocker hold(text_);
    text_->setPlainText(QString::fromStdString(session_.text()));
  }
  const auto& results = session_.results();
  report_->setEnabled(results.has_value());
  if (results) {
    showResultTable(points_, results->points);
    showResultTable(residuals_, results->lines);
    showResultTable(routes_, results->routes);
    if (!drawing_->showing()) drawing_->show(results->plot);
  }
  const auto outdated = session_.resultsOutdated();
  outdated_->setText(outdated ? QStringLiteral("以下是 %1 的计算结果，表中数据此后已改动。")
                                    .arg(QString::fromStdString(*outdated))
                              : QString());
  status_->setText(QString::fromStdString(session_.status()));
}

void LevelWindow::store(const std::string& kept) {
  const QString problem = writeAtomically(keptPath_, kept);
  if (!problem.isEmpty())
    session_.tell("水准网无法保存到 " + keptPath_.toStdString() + "（" + problem.toStdString() + "）。");
}

bool LevelWindow::openPath(const QString& path) {
  const std::string name = QFileInfo(path).fileName().toStdString();
  const auto bytes = readKept(path, level::kMaxLevelFileBytes);
  std::optional<std::string> problem;
  if (!bytes) session_.tell(problem.emplace(name + "：无法读取。"));
  else problem = session_.open(*bytes, name, ask);
  refresh();
  return !problem;
}

bool LevelWindow::savePath(const QString& path) {
  const std::string bytes = session_.saveBytes();
  const QString problem = writeAtomically(path, bytes);
  if (problem.isEmpty()) session_.saved(path.toStdString(), bytes.size());
  else session_.tell("无法保存到 " + path.toStdString() + "（" + problem.toStdString() + "）。");
  refresh();
  return problem.isEmpty();
}

bool LevelWindow::calculate() {
  const bool done = session_.calculate();
  if (done) drawing_->show(session_.results()->plot);
  refresh();
  return done;
}

NetworkReportDialog* LevelWindow::openReport() {
  const auto& results = session_.results();
  if (!results) return nullptr;
  QString base = QString::fromStdString(session_.saveName());
  base.chop(4);  // ".txt"
  auto* dialog = new NetworkReportDialog(QStringLiteral("水准网平差报告"), results->html, results->csv, base,
                                         levelHandOvers(results->report, results->plot),
                                         levelPrinting(results->report, results->plot), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return dialog;
}

QString LevelWindow::status() const { return status_->text(); }

LevelWindow* showLevelWindow(const QString& jobPath, QWidget* owner) {
  static QPointer<LevelWindow> window;
  if (!window) {
    window = new LevelWindow(keptBeside(jobPath, QStringLiteral("level.txt")), owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace kestavo::window
