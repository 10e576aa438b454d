#include "app/window/job_panel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSvgWidget>
#include <QVBoxLayout>

#include "app/window/details_dialog.h"
#include "app/window/window_style.h"
#include "job/job_file.h"
#include "report/coordinate_file.h"

namespace kestavo::window {
namespace {

constexpr int kPanelWidthPixels = JobPanel::kWidthPixels;
// The drawing keeps the report's 4:3.
constexpr int kPlotWidthPixels = kPanelWidthPixels - 24;
constexpr int kPlotHeightPixels = kPlotWidthPixels * 3 / 4;

QPushButton* button(const char* name, const QString& text, const QString& accessible,
                    QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setAccessibleName(accessible);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

JobPanel::JobPanel(JobSession& session, Actions actions, QWidget* parent)
    : QGroupBox(QStringLiteral("作业"), parent), session_(session), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("JobPanel"));
  setFixedWidth(kPanelWidthPixels);
  setFont(windowFont(kFieldFont));
}

// Widgets are made in reading order, which is the order of the Tab key.
void JobPanel::build() {
  if (built()) return;
  list_ = new QComboBox(this);
  list_->setObjectName(QStringLiteral("FigureList"));
  list_->setAccessibleName(QStringLiteral("作业中的图形"));
  add_ = button("AddFigure", QStringLiteral("新增图形"), QStringLiteral("新增图形"), this);
  remove_ = button("RemoveFigure", QStringLiteral("删除图形"), QStringLiteral("删除图形"), this);
  open_ = button("OpenJob", QStringLiteral("打开…"), QStringLiteral("打开作业文件"), this);
  save_ = button("SaveJob", QStringLiteral("保存…"), QStringLiteral("保存作业文件"), this);
  fieldBook_ = button("FieldBook", QStringLiteral("手簿…"), QStringLiteral("观测手簿"), this);
  network_ = button("Network", QStringLiteral("控制网…"), QStringLiteral("控制网"), this);
  level_ = button("Level", QStringLiteral("水准网…"), QStringLiteral("水准网"), this);
  levelBook_ = button("LevelBook", QStringLiteral("水准手簿…"), QStringLiteral("水准手簿"), this);

  auto* cells = new QFormLayout;
  for (const auto& info : columnSpecs()) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf8(info.control));
    const QString label = QString::fromUtf8(info.label);
    edit->setAccessibleName(label);
    cells->addRow(label, edit);
    cells_[columnIndex(info.column)] = edit;
    const Column column = info.column;
    connect(edit, &QLineEdit::textEdited, this, [this, column](const QString& text) {
      session_.editCell(column, text.toStdString());
      if (column == Column::Name) refreshList();
      refreshStatus();
    });
    // Enter moves on to the next cell, as Tab does.
    connect(edit, &QLineEdit::returnPressed, this, [edit] { edit->nextInFocusChain()->setFocus(Qt::TabFocusReason); });
    connect(edit, &QLineEdit::editingFinished, this, [this, column] {
      session_.leaveCell(column);
      refreshCell(column);
      refreshStatus();
    });
  }
  calculate_ =
      button("CalculateFromTable", QStringLiteral("按表计算"), QStringLiteral("按表计算"), this);
  grade_ = new QComboBox(this);
  grade_->setObjectName(QStringLiteral("Grade"));
  grade_->setAccessibleName(QStringLiteral("评定等级"));
  for (const auto& g : gradeTable()) grade_->addItem(QString::fromUtf8(g.name));
  report_ = button("Report", QStringLiteral("报告…"), QStringLiteral("报告"), this);
  details_ = button("Details", QStringLiteral("项目信息…"), QStringLiteral("项目信息"), this);
  import_ = button("ImportKnownPoints", QStringLiteral("导入起算点…"), QStringLiteral("导入起算点"), this);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("JobStatus"));
  status_->setAccessibleName(QStringLiteral("作业状态"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* figures = new QHBoxLayout;
  figures->addWidget(list_, 1);
  figures->addWidget(add_);
  figures->addWidget(remove_);
  auto* files = new QHBoxLayout;
  files->addWidget(open_);
  files->addWidget(save_);
  files->addWidget(fieldBook_);
  auto* networks = new QHBoxLayout;
  networks->addWidget(network_);
  networks->addWidget(level_);
  networks->addWidget(levelBook_);
  auto* reporting = new QHBoxLayout;
  auto* gradeLabel = new QLabel(QStringLiteral("等级"), this);
  gradeLabel->setBuddy(grade_);
  reporting->addWidget(gradeLabel);
  reporting->addWidget(grade_, 1);
  reporting->addWidget(report_);
  auto* details = new QHBoxLayout;
  details->addWidget(details_);
  details->addWidget(import_);
  details->addStretch(1);
  plot_ = new QSvgWidget(this);
  plot_->setObjectName(QStringLiteral("FigurePlot"));
  plot_->setAccessibleName(QStringLiteral("图形"));
  // The drawing has its place from the start: nothing moves when it comes.
  plot_->setFixedSize(kPlotWidthPixels, kPlotHeightPixels);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(figures);
  layout->addLayout(files);
  layout->addLayout(networks);
  layout->addLayout(cells);
  layout->addWidget(calculate_);
  layout->addLayout(reporting);
  layout->addLayout(details);
  layout->addWidget(status_);
  layout->addWidget(plot_);
  layout->addStretch(1);

  connect(list_, &QComboBox::activated, this, [this](int index) {
    session_.select(index);
    refresh();
  });
  connect(add_, &QPushButton::clicked, this, [this] {
    session_.addFigure();
    refresh();
    cell(Column::Name)->setFocus();
  });
  // A figure with inputs goes only when the user says so: nothing else can
  // bring it back.
  connect(remove_, &QPushButton::clicked, this, [this] {
    if (session_.figureHasInput() &&
        QMessageBox::question(
            this, QStringLiteral("Kestavo"),
            QStringLiteral("删除图形 %1 及其全部输入吗？")
                .arg(QString::fromStdString(session_.figureTitle(session_.current())))) !=
            QMessageBox::Yes)
      return;
    session_.removeFigure();
    refresh();
  });
  connect(calculate_, &QPushButton::clicked, this, [this] { actions_.calculate(); });
  connect(open_, &QPushButton::clicked, this, [this] { actions_.open(); });
  connect(save_, &QPushButton::clicked, this, [this] { actions_.save(); });
  connect(fieldBook_, &QPushButton::clicked, this, [this] { actions_.fieldBook(); });
  connect(network_, &QPushButton::clicked, this, [this] { if (actions_.network) actions_.network(); });
  connect(level_, &QPushButton::clicked, this, [this] { if (actions_.level) actions_.level(); });
  connect(levelBook_, &QPushButton::clicked, this, [this] { if (actions_.levelBook) actions_.levelBook(); });
  connect(report_, &QPushButton::clicked, this, [this] { actions_.report(); });
  connect(details_, &QPushButton::clicked, this, [this] { editDetails(); });
  connect(import_, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("导入起算点"), QString(),
        QStringLiteral("坐标文件 (*.dat *.csv *.txt);;所有文件 (*)"));
    if (!path.isEmpty()) importKnownPoints(path);
  });
  // The grade is the figure's, kept with it.
  connect(grade_, &QComboBox::currentIndexChanged, this, [this](int index) {
    session_.editDetail(Detail::Grade, index <= 0 ? "" : gradeTable()[index].name);
  });
  refresh();
  // Made after the window was shown: the new controls show too.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child != plot_) child->show();
}

void JobPanel::refresh() {
  build();
  refreshList();
  for (const auto& info : columnSpecs()) refreshCell(info.column);
  const auto chosen = gradeNamed(session_.figure()[Detail::Grade]).value_or(Grade::None);
  {
    const QSignalBlocker quiet(grade_);
    grade_->setCurrentIndex(static_cast<int>(chosen));
  }
  refreshStatus();
}

void JobPanel::importKnownPoints(const QString& path) {
  QFile file(path);
  const QString name = QFileInfo(path).fileName();
  if (!file.open(QIODevice::ReadOnly)) {
    session_.tell(name.toStdString() + "：文件无法读取。");
    refreshStatus();
    return;
  }
  const QByteArray bytes = file.read(static_cast<qint64>(kMaxJobFileBytes));
  const PointList list = readPointList(std::string_view(bytes.constData(), bytes.size()));
  if (!list.problem.empty()) {
    session_.tell(name.toStdString() + "：" + list.problem);
    refreshStatus();
    return;
  }
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("KnownPointsDialog"));
  dialog.setWindowTitle(QStringLiteral("导入起算点"));
  auto* a = new QComboBox(&dialog);
  auto* b = new QComboBox(&dialog);
  a->setObjectName(QStringLiteral("KnownPointA"));
  b->setObjectName(QStringLiteral("KnownPointB"));
  for (const ListedPoint& p : list.points) {
    const QString item = QString::fromStdString(p.name + "  X " + p.north + "  Y " + p.east);
    a->addItem(item);
    b->addItem(item);
  }
  b->setCurrentIndex(1);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("起算点 A"), a);
  form->addRow(QStringLiteral("起算点 B"), b);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return;
  const ListedPoint& pa = list.points[a->currentIndex()];
  const ListedPoint& pb = list.points[b->currentIndex()];
  session_.takeKnownPoints(pa.name, pa.north, pa.east, pb.name, pb.north, pb.east);
  refresh();
}

void JobPanel::editDetails() {
  DetailsDialog dialog(session_.figure(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  session_.setDetails(dialog.details(), dialog.everyFigure());
}

void JobPanel::refreshCell(Column column) {
  build();
  const QString text = QString::fromStdString(session_.figure()[column]);
  QLineEdit* edit = cell(column);
  if (edit->text() != text) {
    const QSignalBlocker quiet(edit);
    edit->setText(text);
  }
  if (column == Column::Name) refreshList();
}

Grade JobPanel::grade() {
  build();
  return gradeTable()[std::max(0, grade_->currentIndex())].grade; }

void JobPanel::showPlot(const std::string& svg) {
  build();
  plot_->load(QByteArray::fromStdString(svg));
}

void JobPanel::refreshStatus() {
  build();
  status_->setText(QString::fromStdString(session_.status()));
}

void JobPanel::refreshList() {
  const QSignalBlocker quiet(list_);
  const int count = static_cast<int>(session_.job().figures.size());
  while (list_->count() > count) list_->removeItem(list_->count() - 1);
  for (int i = 0; i < count; ++i) {
    const QString title = QString::fromStdString(session_.figureTitle(i));
    if (i < list_->count())
      list_->setItemText(i, title);
    else
      list_->addItem(title);
  }
  list_->setCurrentIndex(session_.current());
}

}  // namespace kestavo::window
