#include "app/window/level_book_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/window/file_writing.h"
#include "app/window/level_window.h"
#include "app/window/network_widgets.h"
#include "levelbook/book_file.h"
#include "standard/levelling_limits.h"

namespace kestavo::window {
namespace {

using levelbook::BookField;
using levelbook::BookKind;

constexpr int kBookWindowWidth = 1100;
constexpr int kBookWindowHeight = 640;
constexpr int kViewWidth = 300;

}  // namespace

LevelBookWindow::LevelBookWindow(const QString& keptPath, const QString& jobPath, QWidget* parent)
    : QWidget(parent, Qt::Window), keptPath_(keptPath), jobPath_(jobPath) {
  setObjectName(QStringLiteral("LevelBookWindow"));
  setWindowTitle(QStringLiteral("水准手簿"));
  if (auto kept = readKept(keptPath_, levelbook::kMaxBookBytes); kept && entry_.restore(*kept))
    setKeptAside(keptPath_);
  build();
  rebuildTable();
}

void LevelBookWindow::build() {
  grade_ = new QComboBox(this);
  grade_->setObjectName(QStringLiteral("BookGrade"));
  grade_->setAccessibleName(QStringLiteral("等级"));
  for (const auto& g : levelGradeTable()) grade_->addItem(QString::fromUtf8(g.name));
  grade_->setCurrentIndex(static_cast<int>(entry_.grade()));
  standard_ = new QComboBox(this);
  standard_->setObjectName(QStringLiteral("BookStandard"));
  standard_->setAccessibleName(QStringLiteral("规范"));
  standard_->addItems({QStringLiteral("GB 50026-2020"), QStringLiteral("GB/T 12898-2009")});
  standard_->setCurrentIndex(entry_.standard() == LevelStandard::Gb50026 ? 0 : 1);
  kind_ = new QComboBox(this);
  kind_->setObjectName(QStringLiteral("BookKind"));
  kind_->setAccessibleName(QStringLiteral("仪器"));
  kind_->addItems({QStringLiteral("双面尺"), QStringLiteral("数字水准仪")});
  kind_->setCurrentIndex(entry_.kind() == BookKind::DoubleFace ? 0 : 1);
  order_ = new QLabel(this);
  order_->setObjectName(QStringLiteral("BookOrder"));
  auto* make = commandButton("BookMakeLevel", QStringLiteral("生成水准网"), this);
  connect(grade_, &QComboBox::activated, this, [this](int index) {
    entry_.setGrade(static_cast<LevelGrade>(index));
    rebuildTable();
    store();
  });
  connect(standard_, &QComboBox::activated, this, [this](int index) {
    entry_.setStandard(index == 0 ? LevelStandard::Gb50026 : LevelStandard::Gb12898);
    showStation(table_->currentRow());
    store();
  });
  connect(kind_, &QComboBox::activated, this, [this](int index) {
    if (!entry_.setKind(index == 0 ? BookKind::DoubleFace : BookKind::Digital)) {
      kind_->setCurrentIndex(entry_.kind() == BookKind::DoubleFace ? 0 : 1);
      status_->setText(QStringLiteral("手簿已有读数，不能更换仪器。"));
      return;
    }
    rebuildTable();
    store();
  });
  connect(make, &QPushButton::clicked, this, [this] { makeLevelNetwork(); });
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("等级"), this));
  top->addWidget(grade_);
  top->addWidget(new QLabel(QStringLiteral("规范"), this));
  top->addWidget(standard_);
  top->addWidget(new QLabel(QStringLiteral("仪器"), this));
  top->addWidget(kind_);
  top->addWidget(order_, 1);
  top->addWidget(make);

  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("BookTable"));
  table_->setAccessibleName(QStringLiteral("水准手簿"));
  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!filling_) typed(item->row(), item->column(), item->text());
  });
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) { showStation(row); });
  view_ = new QLabel(this);
  view_->setObjectName(QStringLiteral("BookStation"));
  view_->setAccessibleName(QStringLiteral("本站计算与检核"));
  view_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  view_->setWordWrap(true);
  view_->setTextFormat(Qt::PlainText);
  view_->setMinimumWidth(kViewWidth);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(table_);
  split->addWidget(view_);
  split->setSizes({kBookWindowWidth - kViewWidth, kViewWidth});
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("BookStatus"));
  status_->setAccessibleName(QStringLiteral("水准手簿状态"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addWidget(status_);
  resize(kBookWindowWidth, kBookWindowHeight);
}

// One row a station and an empty one for the next, the columns in the
// order they are typed.
void LevelBookWindow::rebuildTable() {
  filling_ = true;
  columns_ = levelbook::entryColumns(entry_.grade(), entry_.kind());
  order_->setText(QStringLiteral("观测顺序：") +
                  QString::fromStdString(levelbook::observingOrderName(entry_.grade(), entry_.kind())));
  table_->clear();
  table_->setColumnCount(static_cast<int>(columns_.size()));
  QStringList header;
  for (BookField f : columns_) header << QString::fromUtf8(levelbook::fieldName(f));
  table_->setHorizontalHeaderLabels(header);
  table_->setRowCount(static_cast<int>(entry_.stations()) + 1);
  for (int row = 0; row < table_->rowCount(); ++row)
    for (int c = 0; c < table_->columnCount(); ++c)
      table_->setItem(row, c, new QTableWidgetItem(QString::fromStdString(entry_.typed(row, columns_[c]))));
  filling_ = false;
  showStation(table_->currentRow());
}

void LevelBookWindow::typed(int row, int column, const QString& text) {
  const bool added = row == static_cast<int>(entry_.stations());
  entry_.type(row, columns_[column], text.trimmed().toStdString());
  if (added) rebuildTable();  // the new station's back point and constant, and a row for the next
  store();
  // Enter: on to the next cell in the observing order.
  const auto next = entry_.next(row, columns_[column]);
  int nextColumn = -1;
  for (std::size_t c = 0; next && c < columns_.size(); ++c)
    if (columns_[c] == *next) nextColumn = static_cast<int>(c);
  if (nextColumn >= 0) table_->setCurrentCell(row, nextColumn);
  else table_->setCurrentCell(row + 1, 1);  // the next station's fore point
  showStation(row);
}

void LevelBookWindow::showStation(int station) {
  if (station < 0 || station >= static_cast<int>(entry_.stations())) {
    view_->clear();
    return;
  }
  const levelbook::StationView v = entry_.view(station);
  QStringList lines{QStringLiteral("第 %1 站").arg(station + 1)};
  for (const auto& c : v.cells) lines << QString::fromStdString(c.label + " " + c.text);
  if (!v.checks.empty()) lines << QString();
  for (const auto& c : v.checks) lines << QString::fromStdString(c.text);
  if (!v.problem.empty()) lines << QString::fromStdString(v.problem);
  if (v.over) lines << QString() << QString::fromStdString(v.advice);
  view_->setText(lines.join(QLatin1Char('\n')));
  view_->setStyleSheet(v.over ? QStringLiteral("color: #b00020;") : QString());
}

void LevelBookWindow::store() {
  const QString problem = writeAtomically(keptPath_, entry_.keptText());
  status_->setText(problem.isEmpty() ? QString() : QStringLiteral("手簿无法保存到 %1（%2）。").arg(keptPath_, problem));
}

bool LevelBookWindow::makeLevelNetwork() {
  const auto file = entry_.levelFile();
  if (!file.problem.empty()) {
    status_->setText(QString::fromStdString(file.problem));
    return false;
  }
  // Into the level window's text, as if typed there: its tables take the
  // sections, and the benchmarks' heights are typed there if the book gave
  // none. A network already there is replaced only when the user says so.
  LevelWindow* level = showLevelWindow(jobPath_, parentWidget());
  if (level->session().hasInput() && level->ask &&
      !level->ask("水准网窗口中已有水准网，用手簿的测段替换它吗？")) {
    status_->setText(QStringLiteral("水准网窗口中的水准网没有替换。"));
    return false;
  }
  level->findChild<QPlainTextEdit*>(QStringLiteral("LevelText"))->setPlainText(QString::fromStdString(file.text));
  status_->setText(QStringLiteral("测段已填入水准网窗口。"));
  return true;
}

QString LevelBookWindow::stationText() const { return view_->text(); }
QString LevelBookWindow::status() const { return status_->text(); }

void showLevelBookWindow(const QString& jobPath, QWidget* owner) {
  static QPointer<LevelBookWindow> window;
  if (!window) {
    window = new LevelBookWindow(keptBeside(jobPath, QStringLiteral("levelbook.csv")), jobPath, owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace kestavo::window
