#include "app/window/field_book_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/window/file_writing.h"
#include "fieldbook/book_view.h"
#include "job/job_file.h"

namespace kestavo::window {
namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

QPushButton* button(const char* name, const QString& label, QWidget* parent) {
  auto* b = new QPushButton(label, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

QLabel* label(const char* name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setTextFormat(Qt::PlainText);
  return l;
}

constexpr InstrumentClass kClasses[] = {InstrumentClass::One, InstrumentClass::Two, InstrumentClass::Six};

}  // namespace

FieldBookDialog::FieldBookDialog(JobSession& session, std::function<void()> cellsChanged, QWidget* parent)
    : QDialog(parent), session_(session), cellsChanged_(std::move(cellsChanged)) {
  setObjectName(QStringLiteral("FieldBookDialog"));
  setWindowTitle(QStringLiteral("观测手簿"));
  stations_ = new QComboBox(this);
  stations_->setObjectName(QStringLiteral("BookStation"));
  stations_->setAccessibleName(QStringLiteral("测站"));
  for (Role r : kRoles) stations_->addItem(text(roleLabel(session_.figure(), r)));
  rounds_ = new QComboBox(this);
  rounds_->setObjectName(QStringLiteral("BookRound"));
  rounds_->setAccessibleName(QStringLiteral("测回"));
  instrument_ = new QComboBox(this);
  instrument_->setObjectName(QStringLiteral("InstrumentClass"));
  instrument_->setAccessibleName(QStringLiteral("仪器等级"));
  for (InstrumentClass c : kClasses) instrument_->addItem(text(instrumentClassName(c)));
  instrument_->setCurrentIndex(instrumentClassOf(session_.figure()) == InstrumentClass::One   ? 0
                               : instrumentClassOf(session_.figure()) == InstrumentClass::Two ? 1
                                                                                             : 2);
  nextRound_ = button("NextRound", QStringLiteral("下一测回"), this);
  nextStation_ = button("NextStation", QStringLiteral("下一测站"), this);
  limits_ = label("BookLimits", this);
  limits_->setWordWrap(true);

  auto* grid = new QGridLayout;
  const char* const headings[] = {"照准", "盘左 L", "盘右 R", "2C", "方向值", "归零方向值"};
  for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(QString::fromUtf8(headings[c]), this), 0, c);
  for (int row = 0; row < kRows; ++row) {
    targets_[row] = label("BookTarget", this);
    grid->addWidget(targets_[row], row + 1, 0);
    for (bool right : {false, true}) {
      auto* edit = new QLineEdit(this);
      edit->setObjectName(QStringLiteral("Book%1%2").arg(right ? 'R' : 'L').arg(row + 1));
      edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
      edit->setMinimumWidth(110);
      (right ? rights_ : lefts_)[row] = edit;
      grid->addWidget(edit, row + 1, right ? 2 : 1);
      connect(edit, &QLineEdit::textEdited, this, [this, row, right](const QString& typed) {
        session_.editReading(station_role_, round_, row, right, typed.toStdString());
        refresh();
      });
      // Enter moves on in observing order; after the round's last reading,
      // to the next round's first.
      connect(edit, &QLineEdit::returnPressed, this, [this, row, right] { moveOnFrom(BookCell{row, right}); });
    }
    twoC_[row] = label("Book2C", this);
    means_[row] = label("BookMean", this);
    reduced_[row] = label("BookReduced", this);
    twoC_[row]->setMinimumWidth(60);
    means_[row]->setMinimumWidth(110);
    reduced_[row]->setMinimumWidth(110);
    grid->addWidget(twoC_[row], row + 1, 3);
    grid->addWidget(means_[row], row + 1, 4);
    grid->addWidget(reduced_[row], row + 1, 5);
  }
  marks_ = label("BookMarks", this);
  state_ = label("BookState", this);
  station_ = label("BookStationLines", this);
  station_->setWordWrap(true);
  station_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  status_ = label("BookStatus", this);
  status_->setWordWrap(true);
  auto* open = button("OpenBook", QStringLiteral("打开手簿…"), this);
  auto* save = button("SaveBook", QStringLiteral("保存手簿…"), this);
  fill_ = button("FillAngles", QStringLiteral("填入角度"), this);
  auto* close = button("CloseBook", QStringLiteral("关闭"), this);

  auto* choose = new QHBoxLayout;
  choose->addWidget(new QLabel(QStringLiteral("测站"), this));
  choose->addWidget(stations_, 1);
  choose->addWidget(new QLabel(QStringLiteral("测回"), this));
  choose->addWidget(rounds_);
  choose->addWidget(nextRound_);
  choose->addWidget(nextStation_);
  choose->addWidget(new QLabel(QStringLiteral("仪器"), this));
  choose->addWidget(instrument_);
  auto* commands = new QHBoxLayout;
  commands->addWidget(open);
  commands->addWidget(save);
  commands->addStretch(1);
  commands->addWidget(fill_);
  commands->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choose);
  layout->addWidget(limits_);
  layout->addLayout(grid);
  layout->addWidget(marks_);
  layout->addWidget(state_);
  layout->addWidget(station_, 1);
  layout->addWidget(status_);
  layout->addLayout(commands);

  // Room for every column and the station's lines; well inside 1280 × 720.
  resize(760, 560);

  connect(stations_, &QComboBox::activated, this, [this](int index) { showStation(kRoles[index]); });
  connect(rounds_, &QComboBox::activated, this, [this](int index) { showRound(index); });
  connect(nextRound_, &QPushButton::clicked, this, [this] {
    showRound(session_.nextRound(station_role_, round_));
    lefts_[0]->setFocus();
  });
  connect(nextStation_, &QPushButton::clicked, this, [this] {
    showStation(kRoles[(static_cast<int>(station_role_) + 1) % 4]);
    lefts_[0]->setFocus();
  });
  connect(instrument_, &QComboBox::activated, this, [this](int index) {
    session_.editDetail(Detail::InstrumentClass, instrumentClassKey(kClasses[index]));
    refresh();
  });
  connect(open, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开手簿"), QString(),
                                                      QStringLiteral("手簿文件 (*.csv);;所有文件 (*)"));
    if (!path.isEmpty()) openPath(path);
  });
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存手簿"), text(session_.bookSaveName()),
                                                      QStringLiteral("手簿文件 (*.csv)"));
    if (!path.isEmpty()) savePath(path);
  });
  connect(fill_, &QPushButton::clicked, this, [this] { fillAngles(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  showStation(Role::A);
}

int FieldBookDialog::rowsShown() const {
  const auto& rounds = session_.figure().book[station_role_];
  return round_ < static_cast<int>(rounds.size()) ? static_cast<int>(rounds[round_].readings.size()) : 0;
}

QLineEdit* FieldBookDialog::cell(BookCell c) { return (c.right ? rights_ : lefts_)[c.row]; }

void FieldBookDialog::moveOnFrom(BookCell from) {
  if (const auto next = nextCell(rowsShown(), from)) {
    cell(*next)->setFocus(Qt::TabFocusReason);
    return;
  }
  showRound(session_.nextRound(station_role_, round_));
  lefts_[0]->setFocus(Qt::TabFocusReason);
}

void FieldBookDialog::orderCells() {
  // Tab follows the observing order too.
  const std::vector<BookCell> order = observingOrder(rowsShown());
  for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(cell(order[i]), cell(order[i + 1]));
}

void FieldBookDialog::showStation(Role station) {
  session_.leaveStation(station_role_);
  station_role_ = station;
  round_ = session_.enterStation(station);
  refresh();
}

void FieldBookDialog::showRound(int round) {
  round_ = round;
  refresh();
}

void FieldBookDialog::done(int result) {
  session_.leaveStation(station_role_);
  QDialog::done(result);
}

void FieldBookDialog::refresh() {
  const Figure& figure = session_.figure();
  const auto& rounds = figure.book[station_role_];
  stations_->setCurrentIndex(static_cast<int>(station_role_));
  rounds_->clear();
  for (std::size_t i = 0; i < rounds.size(); ++i) rounds_->addItem(QStringLiteral("第 %1 测回").arg(i + 1));
  rounds_->setCurrentIndex(round_);
  const BookRoundView view = roundView(figure, station_role_, round_);
  limits_->setText(text(view.limits));
  for (int row = 0; row < kRows; ++row) {
    const bool shown = row < static_cast<int>(view.rows.size());
    for (QWidget* w : std::initializer_list<QWidget*>{targets_[row], lefts_[row], rights_[row], twoC_[row],
                                                      means_[row], reduced_[row]})
      w->setVisible(shown);
    if (!shown) continue;
    const BookRowView& r = view.rows[row];
    targets_[row]->setText(text(r.target));
    // The cells show what was typed; the one being typed in is left alone.
    if (lefts_[row]->text() != text(r.left)) lefts_[row]->setText(text(r.left));
    if (rights_[row]->text() != text(r.right)) rights_[row]->setText(text(r.right));
    lefts_[row]->setAccessibleName(text(r.target + " 盘左"));
    rights_[row]->setAccessibleName(text(r.target + " 盘右"));
    twoC_[row]->setText(text(r.twoC));
    means_[row]->setText(text(r.mean));
    reduced_[row]->setText(text(r.problem.empty() ? r.reduced : r.problem));
  }
  orderCells();
  marks_->setText(text(view.marks));
  state_->setText(text(view.state));
  state_->setStyleSheet(view.over ? QStringLiteral("color: #b00020; font-weight: bold") : QString());
  std::string lines;
  for (const std::string& line : view.station) lines += (lines.empty() ? "" : "\n") + line;
  station_->setText(text(lines));
  status_->setText(text(session_.status()));
}

bool FieldBookDialog::openPath(const QString& path) {
  const std::string name = QFileInfo(path).fileName().toStdString();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    session_.failed(name + "：文件无法读取，没有打开。");
    refresh();
    return false;
  }
  const QByteArray bytes = file.read(static_cast<qint64>(kMaxJobFileBytes) + 1);
  const std::string_view view(bytes.constData(), bytes.size());
  const bool opened = !session_.openBook(view, name, [this](const std::string& question) {
    return QMessageBox::question(this, QStringLiteral("打开手簿"), text(question),
                                 QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
  });
  if (opened) round_ = session_.enterStation(station_role_);
  refresh();
  return opened;
}

bool FieldBookDialog::savePath(const QString& path) {
  const std::string book = session_.bookText();
  const QString problem = writeAtomically(path, book);
  if (problem.isEmpty())
    session_.bookSaved(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString(), book.size());
  else
    session_.failed(QFileInfo(path).fileName().toStdString() + "：无法保存（" + problem.toStdString() + "）。");
  refresh();
  return problem.isEmpty();
}

void FieldBookDialog::fillAngles() {
  const FigureReduction reduction = reduceFigure(session_.figure());
  const std::string question = fillQuestion(session_.figure(), reduction);
  if (!question.empty() &&
      QMessageBox::question(this, QStringLiteral("填入角度"), text(question), QMessageBox::Yes | QMessageBox::Cancel,
                            QMessageBox::Cancel) != QMessageBox::Yes) {
    session_.tell("没有填入角度：角度格保持原样。");
    refresh();
    return;
  }
  session_.fillAngles(reduction.packed, fillShortfall(reduction));
  refresh();
  if (cellsChanged_) cellsChanged_();
}

}  // namespace kestavo::window
