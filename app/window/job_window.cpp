#include "app/window/job_window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>

#include "app/window/commands.h"
#include "app/window/field_book_dialog.h"
#include "app/window/file_writing.h"
#include "app/window/form1.h"
#include "app/window/job_panel.h"
#include "app/window/level_book_window.h"
#include "app/window/level_window.h"
#include "app/window/network_window.h"
#include "app/window/report_window.h"
#include "job/job_file.h"
#include "report/job_report.h"
#include "report/plot.h"

namespace kestavo::window {
namespace {

// Between Form1 and the panel.
constexpr int kPanelGapPixels = 4;

// The whole file, or the first bytes past the limit, which the reader
// refuses: a huge file is never read whole.
std::optional<QByteArray> readLimited(const QString& path, std::size_t limit) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.read(static_cast<qint64>(limit) + 1);
}

}  // namespace

QString defaultStorePath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/job.csv");
}

JobWindow::JobWindow(const QString& storePath) : storePath_(storePath) {
  setObjectName(QStringLiteral("JobWindow"));
  setWindowTitle(QStringLiteral("Form1"));
  // A kept copy this program cannot read (another version's, a damaged
  // disk) is set aside, never overwritten.
  // Each such copy keeps a name of its own: a second one never takes
  // the place of the first.
  auto setAside = [](const QString& path) {
    QString aside = path + QStringLiteral(".unreadable");
    for (int n = 2; QFile::exists(aside); ++n) aside = path + QStringLiteral(".unreadable.%1").arg(n);
    QFile::rename(path, aside);
  };
  bookPath_ = storePath_;
  if (bookPath_.endsWith(QStringLiteral(".csv"))) bookPath_.chop(4);
  bookPath_ += QStringLiteral("-fieldbook.csv");
  bool jobKept = true;
  if (auto kept = readLimited(storePath_, kMaxKeptJobBytes);
      kept && !session_.restore(std::string_view(kept->constData(), kept->size()))) {
    setAside(storePath_);
    jobKept = false;
  }
  // The field book belongs to the kept job's figures: without them it is
  // set aside too.
  if (auto kept = readLimited(bookPath_, kMaxKeptJobBytes);
      kept && (!jobKept || !session_.restoreBook(std::string_view(kept->constData(), kept->size()))))
    setAside(bookPath_);
  session_.setStore([this](const std::string& jobFile) { store(jobFile); });
  session_.setBookStore([this](const std::string& bookFile) { storeBook(bookFile); });
  judgeCalculations(session_);

  form_ = new Form1;
  form_->setParent(this);
  form_->setFixedSize(form_->size());
  panel_ = new JobPanel(session_,
                        {[this] { calculateFromTable(); }, [this] { openJob(); },
                         [this] { saveJob(); }, [this] { openReport(); }, [this] { openFieldBook(); },
                         [this] { showNetworkWindow(storePath_, this); },
                         [this] { showLevelWindow(storePath_, this); },
                         [this] { showLevelBookWindow(storePath_, this); }},
                        this);
  // The panel scrolls within Form1's height, so that the window, frame and
  // title bar included, fits a screen of 1280 × 720 logical pixels and
  // never changes its size.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("JobPanelScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->setWidgetResizable(true);
  scroll->setWidget(panel_);
  scroll->setFixedWidth(JobPanel::kWidthPixels +
                        scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kPanelGapPixels);
  layout->addWidget(form_);
  layout->addWidget(scroll);
  setFixedSize(form_->width() + kPanelGapPixels + scroll->width(), form_->height());

  form_->setCalculateAction([this] { calculateFromPrompts(); });
  connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
          [this] { openJob(); });
  connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
          [this] { saveJob(); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this), &QShortcut::activated, this,
          [this] { openReport(); });
  connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this,
          [this] { printWithDialog(jobReports(session_), this); });
}

JobWindow::~JobWindow() = default;

// The window's first frame shows Form1 and the panel's empty box; the
// panel's controls follow at once, in the next frame.
void JobWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!panel_->built()) QTimer::singleShot(0, panel_, [panel = panel_] { panel->build(); });
}

void JobWindow::calculateFromPrompts() {
  const RunResult result = session_.calculateFromPrompts(
      form_->port(), [this](Column column) { panel_->refreshCell(column); });
  panel_->refreshStatus();
  showPlot(result.outcome);
  if (result.outcome == Outcome::Stopped) showStop(result.message, this);
}

void JobWindow::calculateFromTable() {
  const RunResult result = session_.calculateFromTable(form_->port());
  panel_->refresh();
  showPlot(result.outcome);
  if (result.outcome == Outcome::Refused && result.cell)
    panel_->cell(*result.cell)->setFocus();
  else if (result.outcome == Outcome::Stopped)
    showStop(result.message, this);
}

bool JobWindow::openPath(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const auto bytes = readLimited(path, kMaxJobFileBytes);
  if (!bytes) {
    session_.failed(name.toStdString() + "：文件无法读取，没有打开。");
    panel_->refreshStatus();
    return false;
  }
  const std::string_view file(bytes->constData(), bytes->size());
  const std::string fileName = name.toStdString();
  if (session_.fileProblem(file, fileName)) {
    panel_->refreshStatus();
    return false;
  }
  // Input in the job is neither replaced nor added to without an answer.
  OpenChoice choice = OpenChoice::Replace;
  if (session_.jobHasInput()) {
    const auto answer = askOpenChoice(session_.openQuestion(fileName), this);
    if (!answer) {
      session_.tell("没有打开 " + fileName + "：作业保持原样。");
      panel_->refreshStatus();
      return false;
    }
    choice = *answer;
  }
  const bool opened = !session_.openFile(file, fileName, choice);
  panel_->refresh();
  return opened;
}

bool JobWindow::savePath(const QString& path) {
  const std::string text = session_.fileText();
  const QString problem = writeAtomically(path, text);
  const std::string name = QFileInfo(path).fileName().toStdString();
  if (problem.isEmpty())
    session_.saved(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString(),
                   text.size());
  else
    session_.failed(name + "：无法保存（" + problem.toStdString() + "）。");
  panel_->refreshStatus();
  return problem.isEmpty();
}

void JobWindow::openJob() {
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("打开作业"), QString(),
                                   QStringLiteral("作业文件 (*.csv);;所有文件 (*)"));
  if (!path.isEmpty()) openPath(path);
}

void JobWindow::saveJob() {
  const QString suggested = QString::fromStdString(session_.saveName());
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存作业"), suggested,
                                                    QStringLiteral("作业文件 (*.csv)"));
  if (!path.isEmpty()) savePath(path);
}

ReportWindow* JobWindow::openReport() {
  auto* window = new ReportWindow(jobReports(session_), this);
  window->show();
  return window;
}

FieldBookDialog* JobWindow::openFieldBook() {
  // One field book window, for the figure current when it opened.
  if (fieldBook_) fieldBook_->close();
  fieldBook_ = new FieldBookDialog(session_, [this] { panel_->refresh(); }, this);
  fieldBook_->setAttribute(Qt::WA_DeleteOnClose);
  fieldBook_->setWindowModality(Qt::WindowModal);  // the figure stays the one it shows
  connect(fieldBook_, &QObject::destroyed, this, [this, dialog = fieldBook_] {
    if (fieldBook_ == dialog) fieldBook_ = nullptr;
  });
  connect(fieldBook_, &QDialog::finished, this, [this] { panel_->refresh(); });
  fieldBook_->show();
  return fieldBook_;
}

// After a finished or stopped calculation the panel draws the figure, so
// that a mirrored or misnumbered figure is seen at once.
void JobWindow::showPlot(Outcome outcome) {
  if (outcome == Outcome::Finished || outcome == Outcome::Stopped)
    panel_->showPlot(figurePlotSvg(currentFigureReport(session_)));
}

void JobWindow::storeBook(const std::string& bookFile) {
  if (bookFile.empty() && !QFile::exists(bookPath_)) return;
  const QString problem = writeAtomically(bookPath_, bookFile);
  if (!problem.isEmpty()) {
    session_.failed("观测手簿无法保存到 " + bookPath_.toStdString() + "（" + problem.toStdString() + "）。");
    panel_->refreshStatus();
  }
}

void JobWindow::store(const std::string& jobFile) {
  const QString problem = writeAtomically(storePath_, jobFile);
  if (!problem.isEmpty()) {
    session_.failed("作业无法保存到 " + storePath_.toStdString() + "（" + problem.toStdString() +
                    "）。");
    panel_->refreshStatus();
  }
}

}  // namespace kestavo::window
