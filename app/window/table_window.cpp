#include "app/window/table_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

#include "app/window/cell_table.h"
#include "app/window/file_writing.h"
#include "app/window/network_widgets.h"
#include "report/project_details.h"

namespace kestavo::window {
namespace {

QString qtext(const std::string& s) { return QString::fromStdString(s); }
QString qtext(const char* s) { return QString::fromUtf8(s); }

QLabel* plainLabel(const QString& objectName, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(objectName);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

}  // namespace

TableWindow::TableWindow(std::unique_ptr<TableSession> session, MakeReport report, const QString& keptPath,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), session_(std::move(session)), makeReport_(std::move(report)), keptPath_(keptPath) {
  const TableLayout& layout = session_->layout();
  setObjectName(named("Window"));
  setWindowTitle(qtext(layout.name));
  if (auto kept = readKept(keptPath_, layout.maxFileBytes); kept && !session_->restore(*kept)) setKeptAside(keptPath_);
  session_->setStore([this](const std::string& kept) { store(kept); });
  ask = [this](const std::string& question) {
    return askReplace(this, QStringLiteral("打开") + qtext(session_->layout().name), question);
  };
  build();
  refresh();
}

// A cell's editor still open commits as the window closes: by then the
// session is gone, so the tables say nothing more.
TableWindow::~TableWindow() {
  for (CellTable* t : tables_) t->blockSignals(true);
  text_->blockSignals(true);
}

QString TableWindow::named(const char* what) const { return qtext(session_->layout().key) + qtext(what); }

void TableWindow::build() {
  auto* open = commandButton(named("Open").toUtf8().constData(), QStringLiteral("打开…"), this);
  auto* save = commandButton(named("Save").toUtf8().constData(), QStringLiteral("保存…"), this);
  auto* calculateButton = commandButton(named("Calculate").toUtf8().constData(), QStringLiteral("计算"), this);
  report_ = commandButton(named("ReportButton").toUtf8().constData(), QStringLiteral("报告…"), this);
  const QString name = qtext(session_->layout().name);
  connect(open, &QPushButton::clicked, this, [this, name] {
    const QString filter = qtext(session_->layout().fileFilter) + QStringLiteral(";;所有文件 (*)");
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开%1文件").arg(name), QString(), filter);
    if (!path.isEmpty()) openPath(path);
  });
  connect(save, &QPushButton::clicked, this, [this, name] {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存%1文件").arg(name),
                                                      qtext(session_->saveName()),
                                                      QStringLiteral("%1文件 (*.txt)").arg(name));
    if (!path.isEmpty()) savePath(path);
  });
  connect(calculateButton, &QPushButton::clicked, this, [this] { calculate(); });
  connect(report_, &QPushButton::clicked, this, [this] { openReport(); });
  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {open, save, calculateButton, report_}) commands->addWidget(b);
  commands->addStretch(1);

  auto* input = new QTabWidget(this);
  input->setObjectName(named("Input"));
  input->addTab(buildTables(), QStringLiteral("表格"));
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(named("Text"));
  text_->setAccessibleName(name + QStringLiteral("文件文本"));
  connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    session_->editText(text_->toPlainText().toStdString());
    refresh(false);
  });
  input->addTab(text_, QStringLiteral("文本"));

  output_ = new QTabWidget(this);
  output_->setObjectName(named("Output"));
  const bool drawingFirst = session_->layout().drawingFirst;
  QWidget* drawing = buildDrawing();
  QWidget* results = buildResults();
  const QString drawingTitle = qtext(session_->layout().drawingTitle);
  if (drawingFirst) output_->addTab(drawing, drawingTitle);
  output_->addTab(results, QStringLiteral("结果"));
  if (!drawingFirst) output_->addTab(drawing, drawingTitle);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(input);
  split->addWidget(output_);
  split->setSizes({kNetworkWindowWidth * kInputShare / 100, kNetworkWindowWidth * (100 - kInputShare) / 100});

  status_ = plainLabel(named("Status"), this);
  status_->setAccessibleName(name + QStringLiteral("状态"));
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(commands);
  layout->addWidget(split, 1);
  layout->addWidget(status_);
  resize(kNetworkWindowWidth, kNetworkWindowHeight);
}

QWidget* TableWindow::buildTables() {
  const TableLayout& kind = session_->layout();
  auto* page = new QWidget(this);
  auto* detailsBox = new QGroupBox(QStringLiteral("项目信息"), page);
  auto* grid = new QGridLayout(detailsBox);
  for (int d = 0; d < kNetworkDetailCount; ++d) {
    const auto detail = static_cast<NetworkDetail>(d);
    auto* edit = new QLineEdit(detailsBox);
    edit->setObjectName(named("Detail_") + qtext(networkDetailKey(detail)));
    edit->setAccessibleName(qtext(networkDetailLabel(detail)));
    grid->addWidget(new QLabel(qtext(networkDetailLabel(detail)), detailsBox), d / kNetworkDetailColumns,
                    2 * (d % kNetworkDetailColumns));
    grid->addWidget(edit, d / kNetworkDetailColumns, 2 * (d % kNetworkDetailColumns) + 1);
    connect(edit, &QLineEdit::textEdited, this, [this, detail](const QString& typed) {
      session_->editDetail(detail, typed.toStdString());
      edited();
    });
    details_.push_back(edit);
  }
  auto* aprioriRow = new QHBoxLayout;
  for (int c = 0; c < static_cast<int>(kind.aprioriLabels.size()); ++c) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(named("APriori") + QString::number(c));
    edit->setAccessibleName(qtext(kind.aprioriLabels[c]));
    aprioriRow->addWidget(new QLabel(qtext(kind.aprioriLabels[c]), page));
    aprioriRow->addWidget(edit);
    connect(edit, &QLineEdit::textEdited, this, [this, c](const QString& typed) {
      session_->editAPriori(c, typed.toStdString());
      edited();
    });
    apriori_.push_back(edit);
  }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(detailsBox);
  layout->addLayout(aprioriRow);
  for (int t = 0; t < static_cast<int>(kind.tables.size()); ++t) {
    const auto& columns = kind.tables[t];
    auto* table = new CellTable(named(columns.key).toUtf8().constData(), columns.header, page);
    table->edited = [this, t](int row, int column, const std::string& typed) {
      session_->editCell(t, row, column, typed);
      edited();
    };
    table->insertRow = [this, t](int row) {
      session_->insertRow(t, row);
      edited();
    };
    table->removeRows = [this, t](std::vector<int> rows) {
      session_->removeRows(t, std::move(rows));
      edited();
    };
    table->clearCells = [this, t](std::vector<TableCell> cells) {
      session_->clearCells(t, cells);
      edited();
    };
    layout->addWidget(new QLabel(qtext(columns.title), page));
    layout->addWidget(table, t + 1);  // the last table, the observations, the tallest
    tables_.push_back(table);
  }
  return page;
}

QWidget* TableWindow::buildDrawing() {
  auto* page = new QWidget(this);
  drawing_ = new SvgView(page);
  drawing_->setObjectName(named("Drawing"));
  unplaced_ = plainLabel(named("Unplaced"), page);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(drawing_, 1);
  layout->addWidget(unplaced_);
  return page;
}

QWidget* TableWindow::buildResults() {
  auto* page = new QWidget(this);
  outdated_ = plainLabel(named("Outdated"), page);
  summary_ = plainLabel(named("Summary"), page);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* split = new QSplitter(Qt::Vertical, page);
  for (const auto& resultTable : session_->layout().results) {
    QTableWidget* table = newResultTable(named(resultTable.key).toUtf8().constData(), page);
    table->setAccessibleName(qtext(resultTable.title));
    split->addWidget(table);
    results_.push_back(table);
  }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(outdated_);
  layout->addWidget(summary_);
  layout->addWidget(split, 1);
  return page;
}

void TableWindow::refresh(bool showText) {
  for (int d = 0; d < kNetworkDetailCount; ++d) {
    const QString value = qtext(session_->detail(static_cast<NetworkDetail>(d)));
    if (details_[d]->text() != value) details_[d]->setText(value);
  }
  for (int c = 0; c < static_cast<int>(apriori_.size()); ++c) {
    const QString value = qtext(session_->apriori(c));
    if (apriori_[c]->text() != value) apriori_[c]->setText(value);
    showLineEditMark(apriori_[c], session_->aprioriMark(c));
  }
  for (int t = 0; t < static_cast<int>(tables_.size()); ++t)
    tables_[t]->show(session_->tableRows(t), [this, t](int r, int c) { return session_->tableMark(t, r, c); });
  if (showText && text_->toPlainText().toStdString() != session_->text()) {
    const QSignalBlocker hold(text_);
    text_->setPlainText(qtext(session_->text()));
  }
  drawing_->show(session_->plot());
  unplaced_->setText(qtext(session_->unplaced()));
  unplaced_->setVisible(!session_->unplaced().empty());
  report_->setEnabled(session_->hasResults());
  if (session_->hasResults()) {
    const std::vector<ResultTable> tables = session_->resultTables();
    for (std::size_t i = 0; i < results_.size() && i < tables.size(); ++i) showResultTable(results_[i], tables[i]);
    QString figures = qtext(session_->conclusion());
    for (const std::string& f : session_->keyFigures()) figures += (figures.isEmpty() ? "" : "\n") + qtext(f);
    summary_->setText(figures);
  }
  outdated_->setText(qtext(outdatedText(*session_)));
  outdated_->setVisible(!outdated_->text().isEmpty());
  status_->setText(qtext(session_->status()));
}

void TableWindow::store(const std::string& kept) {
  const QString problem = writeAtomically(keptPath_, kept);
  if (!problem.isEmpty())
    session_->tell(std::string(session_->layout().name) + "无法保存到 " + keptPath_.toStdString() + "（" +
                   problem.toStdString() + "）。");
}

bool TableWindow::openPath(const QString& path) {
  const std::string name = QFileInfo(path).fileName().toStdString();
  const auto bytes = readKept(path, session_->layout().maxFileBytes);
  std::optional<std::string> problem;
  if (!bytes) session_->tell(problem.emplace(name + "：无法读取。"));
  else if (bytes->size() > session_->layout().maxFileBytes)
    session_->tell(problem.emplace(name + "：文件大于 10 MiB，没有打开。"));
  else problem = session_->open(*bytes, name, ask);
  refresh();
  return !problem;
}

bool TableWindow::savePath(const QString& path) {
  const std::string bytes = session_->saveBytes();
  const QString problem = writeAtomically(path, bytes);
  if (problem.isEmpty()) session_->saved(path.toStdString(), bytes.size());
  else session_->tell("无法保存到 " + path.toStdString() + "（" + problem.toStdString() + "）。");
  refresh();
  return problem.isEmpty();
}

bool TableWindow::calculate() {
  const bool done = session_->calculate();
  refresh();
  return done;
}

NetworkReportDialog* TableWindow::openReport() {
  if (!session_->hasResults()) return nullptr;
  NetworkReportDialog* dialog = makeReport_(*this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return dialog;
}

QString TableWindow::status() const { return status_->text(); }

TableWindow* raiseTableWindow(const QString& objectName, const std::function<TableWindow*()>& make) {
  // One window of each kind, whoever asks for it (the owner may be none).
  static std::map<QString, QPointer<TableWindow>> windows;
  QPointer<TableWindow>& window = windows[objectName];
  if (!window) {
    window = make();
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace kestavo::window
