// The job panel beside the real window, on Qt's offscreen platform: typed
// into with key events, calculated from, filled by the prompts, saved,
// opened and restored.
#include "app/window/job_window.h"

#include <iconv.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include "app/layout.h"
#include "app/window/field_book_dialog.h"
#include "app/window/file_writing.h"
#include "app/window/form1.h"
#include "app/window/job_panel.h"
#include "app/window/report_window.h"
#include "app/window/window_style.h"
#include "fieldbook/book_file.h"
#include "generated_book.h"
#include "job/job_file.h"
#include "offscreen_setup.h"
#include "prompt_answerer.h"
#include "real_figure_job.h"
#include "real_figures.h"

using namespace kestavo;
using namespace kestavo::window;
using kestavo::window::testing::PromptAnswerer;

namespace {

QLineEdit* cell(JobWindow& w, Column c) { return w.panel().cell(c); }

QString statusText(JobWindow& w) {
  w.panel().build();
  return w.panel().findChild<QLabel*>(QStringLiteral("JobStatus"))->text();
}

// Types text as key events; characters that have no key of their own (a
// Chinese character, ′) come as the text of a key event, as an input
// method gives them.
void typeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80)
      QTest::keyClick(widget, ch.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// Types a figure into the panel, cell by cell, as a user would.
void typeFigure(JobWindow& w, const std::array<QString, kColumnCount>& values) {
  for (int c = 0; c < kColumnCount; ++c) {
    QLineEdit* edit = cell(w, static_cast<Column>(c));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, values[c]);
    emit edit->editingFinished();
  }
}

std::array<QString, kColumnCount> realFigureValues(const kestavo::testing::RealFigure& f) {
  std::array<QString, kColumnCount> v;
  v[0] = QString::fromUtf8(f.name);
  for (int k = 0; k < 4; ++k) v[1 + k] = QString::fromUtf8(f.coordinates[k]);
  for (int k = 0; k < 4; ++k) v[5 + k] = QString::fromUtf8(f.names[k]);
  for (int k = 0; k < 8; ++k) v[9 + k] = QString::fromUtf8(f.angles[k]);
  return v;
}

std::map<QString, QString> windowTexts(Form1& form) {
  std::map<QString, QString> texts;
  for (const auto& control : fieldSpecs())
    texts[QString::fromStdString(controlName(control.field))] = form.field(control.field)->text();
  return texts;
}

std::string gb18030(const std::string& utf8) {
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  char* to = out.data();
  std::size_t inLeft = utf8.size(), toLeft = out.size();
  iconv(cd, &in, &inLeft, &to, &toLeft);
  iconv_close(cd);
  out.resize(to - out.data());
  return out;
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace

class JobWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  QString store(const char* name) { return folder_.filePath(QString::fromUtf8(name)); }

 private slots:
  void initTestCase() {
    kestavo::window::testing::setUpOffscreenTests();
    QVERIFY(folder_.isValid());
  }

  // The panel's box is in the window's first frame and its controls follow
  // by themselves, visible, with nothing asking for them.
  void panelControlsFollowTheFirstFrame() {
    JobWindow w(store("first-frame.csv"));
    QVERIFY(!w.panel().built());
    w.show();
    QTRY_VERIFY(w.panel().built());
    auto* list = w.panel().findChild<QWidget*>(QStringLiteral("FigureList"));
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    // The drawing's place is there from the start, empty.
    QVERIFY(!w.panel().plot()->renderer()->isValid());
  }

  void panelStandsBesideTheUnchangedWindow() {
    JobWindow w(store("layout.csv"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QString("Form1"));
    QCOMPARE(w.form().pos(), QPoint(0, 0));
    QCOMPARE(w.form().size(), QSize(14175 / 15 + kMarginPixels, 9615 / 15 + kMarginPixels));
    QVERIFY(w.panel().mapTo(&w, QPoint(0, 0)).x() >= w.form().width());
    QCOMPARE(w.panel().title(), QString("作业"));
    QCOMPARE(w.panel().calculateButton()->text(), QString("按表计算"));
    QCOMPARE(w.panel().openButton()->text(), QString("打开…"));
    QCOMPARE(w.panel().saveButton()->text(), QString("保存…"));
    QCOMPARE(cell(w, Column::Xa)->accessibleName(), QString("A点纵坐标 Xa"));
    QCOMPARE(cell(w, Column::B6)->accessibleName(), QString("b(6) 测站 P2"));
    QCOMPARE(cell(w, Column::N3)->objectName(), QString("EntryN3"));

    // Tab goes through the panel in reading order.
    QStringList order;
    QWidget* at = w.panel().findChild<QWidget*>(QStringLiteral("FigureList"));
    for (int n = 0; n < 27 && at; ++n, at = at->nextInFocusChain()) {
      while (at && (at->focusPolicy() & Qt::TabFocus) == 0) at = at->nextInFocusChain();
      if (at) order << at->objectName();
    }
    QStringList expected = {"FigureList", "AddFigure", "RemoveFigure", "OpenJob", "SaveJob", "FieldBook",
                            "Network",    "Level",        "LevelBook"};
    for (const auto& info : columnSpecs()) expected << QString::fromUtf8(info.control);
    expected << "CalculateFromTable";
    QCOMPARE(order, expected);
    for (QWidget* control : w.panel().findChildren<QWidget*>())
      if (control->focusPolicy() != Qt::NoFocus || control->objectName() == "JobStatus")
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
  }

  // The five asymmetric figures, typed into the table: every text of the
  // window as the independent transcription has it, and no dialog.
  void tableRouteShowsTheWindowsTexts() {
    for (const auto& figure : kestavo::testing::kRealFigures) {
      JobWindow w(store("real.csv"));
      w.show();
      typeFigure(w, realFigureValues(figure));
      QTest::mouseClick(w.panel().calculateButton(), Qt::LeftButton);
      for (const auto& [field, text] : figure.texts)
        QCOMPARE(w.form().findChild<QLineEdit*>(QString::fromUtf8(field))->text(),
                 QString::fromUtf8(text));
      QVERIFY2(statusText(w).contains("按表计算（"), qPrintable(statusText(w)));
    }
  }

  void bothRoutesShowTheSameAndThePromptsFillTheTable() {
    const auto& figure = kestavo::testing::kRealFigures[2];
    const auto values = realFigureValues(figure);
    JobWindow byTable(store("routes-table.csv")), byPrompts(store("routes-prompts.csv"));
    byTable.show();
    byPrompts.show();
    typeFigure(byTable, values);
    QTest::mouseClick(byTable.panel().calculateButton(), Qt::LeftButton);

    // A value corrected once at its question: the table gets the corrected one.
    std::deque<QString> replies = {"1", "0"};
    for (int k = 1; k <= 4; ++k) replies.insert(replies.end(), {values[k], ""});
    for (int k = 5; k <= 8; ++k) replies.push_back(values[k]);
    for (int k = 9; k <= 16; ++k) replies.insert(replies.end(), {values[k], ""});
    {
      PromptAnswerer answerer(replies);
      QTest::mouseClick(byPrompts.form().command(1), Qt::LeftButton);
      QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join("\n")));
      QVERIFY(answerer.done());
    }
    QCOMPARE(windowTexts(byPrompts.form()), windowTexts(byTable.form()));
    for (int c = 1; c < kColumnCount; ++c)
      QCOMPARE(cell(byPrompts, static_cast<Column>(c))->text(), values[c]);
    QVERIFY2(statusText(byPrompts).contains("逐项输入（"), qPrintable(statusText(byPrompts)));
  }

  // After each calculation the status line says the report's conclusion:
  // the grade's verdict, and a suspected blunder with or without a grade.
  void theStatusLineGivesTheVerdictAndNamesASuspect() {
    struct Case {
      const char* name;
      const char* b3;
      int gradeIndex;  // in the panel's list: 0 不评定, 1 二等, 2 三等
      const char* says;
    };
    const Case cases[] = {
        {"clean, no grade", "25.05259", 0, "结论：未发现粗差（未评定等级）。"},
        {"clean, 三等", "25.05259", 2, "结论：合格（三等）。"},
        {"clean, 二等", "25.05259", 1, "超限（二等）：三角形 T3 闭合差 3.80″"},
        {"slip, no grade", "25.50259", 0, "结论：b(3) 可能有粗差，约 +27"},
        {"slip, 三等", "25.50259", 2, "结论：b(3) 可能有粗差，约 +27"},
    };
    for (const Case& c : cases) {
      JobWindow w(store("verdict.csv"));
      w.show();
      auto values = realFigureValues(kestavo::testing::kRealFigures[0]);
      values[columnIndex(Column::B3)] = QString::fromUtf8(c.b3);
      typeFigure(w, values);
      w.panel().findChild<QComboBox*>(QStringLiteral("Grade"))->setCurrentIndex(c.gradeIndex);
      QTest::mouseClick(w.panel().calculateButton(), Qt::LeftButton);
      QVERIFY2(statusText(w).contains("完成："), qPrintable(c.name));
      QVERIFY2(statusText(w).contains(QString::fromUtf8(c.says)),
               qPrintable(QString::fromUtf8(c.name) + ": " + statusText(w)));
    }
    // The prompt route says the same.
    JobWindow byPrompts(store("verdict-prompts.csv"));
    byPrompts.show();
    auto values = realFigureValues(kestavo::testing::kRealFigures[0]);
    values[columnIndex(Column::B3)] = QStringLiteral("25.50259");
    std::deque<QString> replies;
    for (int k = 1; k <= 4; ++k) replies.insert(replies.end(), {values[k], ""});
    for (int k = 5; k <= 8; ++k) replies.push_back(values[k]);
    for (int k = 9; k <= 16; ++k) replies.insert(replies.end(), {values[k], ""});
    PromptAnswerer answerer(replies);
    QTest::mouseClick(byPrompts.form().command(1), Qt::LeftButton);
    QVERIFY(answerer.done());
    QVERIFY2(statusText(byPrompts).contains("逐项输入（") &&
                 statusText(byPrompts).contains("b(3) 可能有粗差"),
             qPrintable(statusText(byPrompts)));
  }

  // A save that cannot be completed (here a file-size limit, as a full disk
  // does) leaves the previous copy whole and says so, for a small job too,
  // whose bytes reach the disk only when the file is closed.
  void aFailedSaveKeepsThePreviousCopy() {
    const QString path = store("full-disk.csv");
    const QByteArray previous = QByteArray("name,Xa\r\n") + QByteArray(4000, 'x') + "\r\n";
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(previous);
    }
    JobWindow w(store("full-disk-kept.csv"));
    typeFigure(w, realFigureValues(kestavo::testing::kRealFigures[0]));
    const std::size_t size = w.session().fileText().size();
    QVERIFY2(size > 200 && size < 16 * 1024, "a small job, held in Qt's buffer until the end");

    struct rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    limited.rlim_cur = 100;  // bytes
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = w.savePath(path);
    const QString status = statusText(w);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!saved);
    QVERIFY2(status.contains("无法保存"), qPrintable(status));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), previous);
    QCOMPARE(QDir(folder_.path()).entryList({"full-disk.csv*"}, QDir::Files),
             QStringList{"full-disk.csv"});
  }

  void aStopShowsItsMessageAndKeepsTheFields() {
    JobWindow w(store("stop.csv"));
    w.show();
    auto values = realFigureValues(kestavo::testing::kRealFigures[0]);
    values[3] = values[1];  // B on A
    values[4] = values[2];
    typeFigure(w, values);
    PromptAnswerer answerer({});
    QTest::mouseClick(w.panel().calculateButton(), Qt::LeftButton);
    QCOMPARE(answerer.stopMessages.size(), 1);
    QVERIFY2(answerer.stopMessages[0].startsWith("计算中止："),
             qPrintable(answerer.stopMessages[0]));
    QVERIFY(w.form().field(Field{8})->text().endsWith("秒"));
    QVERIFY(w.form().field(Field{10})->text().isEmpty());
    QVERIFY2(statusText(w).contains("中止："), qPrintable(statusText(w)));
  }

  void aCellThatCannotStartSaysWhyAndGetsTheFocus() {
    JobWindow w(store("refused.csv"));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto values = realFigureValues(kestavo::testing::kRealFigures[1]);
    values[13] = "43°61′11″";  // b(5)
    typeFigure(w, values);
    // Leaving the cell already says so; the cell keeps what was typed.
    QCOMPARE(cell(w, Column::B5)->text(), QString("43°61′11″"));
    QCOMPARE(statusText(w), QString("b(5) 测站 B：“43°61′11″”中的分是 61，分和秒都应小于 60。"));
    cell(w, Column::Xa)->setFocus();
    QTest::mouseClick(w.panel().calculateButton(), Qt::LeftButton);
    QTRY_VERIFY(cell(w, Column::B5)->hasFocus());
    QCOMPARE(statusText(w), QString("b(5) 测站 B：“43°61′11″”中的分是 61，分和秒都应小于 60。"));
    for (const auto& control : fieldSpecs())
      QVERIFY(w.form().field(control.field)->text().isEmpty());

    // A field book's form becomes the packed text when the cell is left.
    QLineEdit* b5 = cell(w, Column::B5);
    b5->selectAll();
    typeText(b5, QString("43°5′7.5″"));
    QTest::keyClick(b5, Qt::Key_Tab);
    QTRY_COMPARE(b5->text(), QString("43.05075"));
  }

  void jobsAreSavedOpenedAndKeptAcrossRestarts() {
    const QString kept = store("kept.csv");
    QFile::remove(kept);
    const QString saved = store("three.csv");
    std::string savedBytes;
    {
      JobWindow w(kept);
      w.show();
      typeFigure(w, realFigureValues(kestavo::testing::kRealFigures[0]));
      QTest::mouseClick(w.panel().findChild<QPushButton*>("AddFigure"), Qt::LeftButton);
      auto chinese = realFigureValues(kestavo::testing::kRealFigures[3]);
      chinese[0] = "东山 三角网";
      chinese[5] = "北山";
      chinese[6] = "甲";
      chinese[7] = "南岗";
      chinese[8] = "乙";
      typeFigure(w, chinese);
      QTest::mouseClick(w.panel().findChild<QPushButton*>("AddFigure"), Qt::LeftButton);
      typeFigure(w, realFigureValues(kestavo::testing::kRealFigures[4]));
      QCOMPARE(w.panel().findChild<QComboBox*>("FigureList")->count(), 3);
      QVERIFY(w.savePath(saved));
      // Saving says where the file went.
      QCOMPARE(statusText(w), "已保存到 " + QDir::toNativeSeparators(saved) + "：3 个图形。");
      savedBytes = w.session().fileText();
    }
    // The program started again: the job is there, the window empty.
    {
      JobWindow again(kept);
      QCOMPARE(again.session().fileText(), savedBytes);
      QCOMPARE(cell(again, Column::Name)->text(),
               QString::fromUtf8(kestavo::testing::kRealFigures[0].name));
      QVERIFY(again.form().field(Field{1})->text().isEmpty());
    }
    // Opened elsewhere, in UTF-8 as saved and in GB18030 as a Chinese
    // spreadsheet writes it.
    const QString gb = store("three-gb.csv");
    writeFile(gb, gb18030(savedBytes.substr(3)));
    for (const QString& path : {saved, gb}) {
      QFile::remove(store("other.csv"));
      JobWindow other(store("other.csv"));
      QVERIFY(other.openPath(path));
      QCOMPARE(other.session().fileText(), savedBytes);
      other.session().select(1);
      other.panel().refresh();
      QCOMPARE(cell(other, Column::N1)->text(), QString("北山"));
      QVERIFY2(statusText(other).contains("3 个图形"), qPrintable(statusText(other)));
    }
  }

  // The prompt route: an angle corrected at its question lands in its
  // cell as corrected; a stop shows its message box; an unnamed figure is
  // named by its row on the status line.
  void thePromptRouteFillsCorrectedAnglesAndTellsAStop() {
    QFile::remove(store("prompts.csv"));
    JobWindow w(store("prompts.csv"));
    w.show();
    const auto values = realFigureValues(kestavo::testing::kRealFigures[1]);
    std::deque<QString> replies;
    for (int k = 1; k <= 4; ++k) replies.insert(replies.end(), {values[k], ""});
    for (int k = 5; k <= 8; ++k) replies.push_back(values[k]);
    // b(3) first typed wrong, answered 0 at its question, typed again.
    for (int k = 9; k <= 16; ++k) {
      if (k == 11) replies.insert(replies.end(), {"25.50259", "0"});
      replies.insert(replies.end(), {values[k], ""});
    }
    {
      PromptAnswerer answerer(replies);
      QTest::mouseClick(w.form().command(1), Qt::LeftButton);
      QVERIFY(answerer.done());
      QVERIFY(answerer.stopMessages.isEmpty());
    }
    QCOMPARE(cell(w, Column::B3)->text(), values[11]);
    QVERIFY2(statusText(w).contains("窗口显示第 1 个图形的结果"), qPrintable(statusText(w)));

    // B on A: the calculation stops at the base line, with its message box.
    std::deque<QString> stopping = {values[1], "", values[2], "", values[1], "", values[2], ""};
    for (int k = 5; k <= 8; ++k) stopping.push_back(values[k]);
    for (int k = 9; k <= 16; ++k) stopping.insert(stopping.end(), {values[k], ""});
    PromptAnswerer answerer(stopping);
    QTest::mouseClick(w.form().command(1), Qt::LeftButton);
    QCOMPARE(answerer.stopMessages.size(), 1);
    QVERIFY2(answerer.stopMessages[0].startsWith("计算中止：A、B 两点的坐标相同"), qPrintable(answerer.stopMessages[0]));
    QVERIFY2(statusText(w).contains("中止："), qPrintable(statusText(w)));
    // The drawing after the stop: A and B alone.
    QTRY_VERIFY(w.panel().plot()->renderer()->isValid());
    QVERIFY(w.panel().plot()->renderer()->elementExists(QStringLiteral("point-A")));
    QVERIFY(!w.panel().plot()->renderer()->elementExists(QStringLiteral("point-P1")));
  }

  // 导入起算点…: A and B chosen from a coordinate file in GB18030, their
  // coordinates as the file writes them.
  void knownPointsComeFromACoordinateFile() {
    QFile::remove(store("import.csv"));
    JobWindow w(store("import.csv"));
    w.show();
    const QString dat = store("points.dat");
    writeFile(dat, gb18030("北岭,,39487654.321,3512345.678,\r\n乙,,39488602.660,3513537.903,\r\n"
                           "南岗,K,500.000,2000.000,12.5\r\n"));
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->objectName() != "KnownPointsDialog") return;
      dialog->findChild<QComboBox*>("KnownPointA")->setCurrentIndex(2);
      dialog->findChild<QComboBox*>("KnownPointB")->setCurrentIndex(0);
      dialog->accept();
    });
    answer.start();
    w.panel().importKnownPoints(dat);
    answer.stop();
    const std::pair<Column, const char*> expected[] = {{Column::Xa, "2000.000"}, {Column::Ya, "500.000"},
                                                       {Column::N4, "南岗"},     {Column::Xb, "3512345.678"},
                                                       {Column::Yb, "39487654.321"}, {Column::N2, "北岭"}};
    for (const auto& [column, text] : expected) QCOMPARE(cell(w, column)->text(), QString::fromUtf8(text));
    QVERIFY2(statusText(w).startsWith("已导入起算点"), qPrintable(statusText(w)));
    // A file with no point says so and changes nothing.
    const QString empty = store("empty.dat");
    writeFile(empty, "no points here\r\n");
    w.panel().importKnownPoints(empty);
    QVERIFY2(statusText(w).startsWith("empty.dat："), qPrintable(statusText(w)));
    QCOMPARE(cell(w, Column::N4)->text(), QString("南岗"));
  }

  // The list of figures follows a typed name and the current figure.
  void theListFollowsNamesAndTheCurrentFigure() {
    QFile::remove(store("list.csv"));
    JobWindow w(store("list.csv"));
    w.show();
    w.panel().build();
    auto* list = w.panel().findChild<QComboBox*>(QStringLiteral("FigureList"));
    QLineEdit* name = cell(w, Column::Name);
    name->setFocus();
    typeText(name, QStringLiteral("东山"));
    QCOMPARE(list->itemText(0), QString("1  东山"));
    QTest::mouseClick(w.panel().findChild<QPushButton*>("AddFigure"), Qt::LeftButton);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(list->itemText(1), QString("2"));
    typeText(cell(w, Column::Name), QStringLiteral("西岭"));
    QCOMPARE(list->itemText(1), QString("2  西岭"));
    list->activated(0);
    QCOMPARE(cell(w, Column::Name)->text(), QString("东山"));
  }

  // Opening a file over a job that holds input asks first: replace, append
  // or cancel; the job and its kept copy change only after the answer.
  void openingOverInputAsksFirst() {
    const QString file = store("two.csv");
    {
      Job two;
      for (int f : {1, 2}) two.figures.push_back(kestavo::testing::jobFigure(kestavo::testing::kRealFigures[f]));
      writeFile(file, writeJobFile(two));
    }
    struct Case {
      const char* button;  // objectName of the answer, or "" for Escape
      int figures;         // in the job after the answer
      const char* name;    // the current figure's name after it
    };
    const Case cases[] = {{"openReplace", 2, kestavo::testing::kRealFigures[1].name},
                          {"openAppend", 3, kestavo::testing::kRealFigures[1].name},
                          {"openCancel", 1, kestavo::testing::kRealFigures[0].name},
                          {"", 1, kestavo::testing::kRealFigures[0].name}};
    for (const Case& c : cases) {
      const QString kept = store("asks-kept.csv");
      QFile::remove(kept);
      JobWindow w(kept);
      w.show();
      typeFigure(w, realFigureValues(kestavo::testing::kRealFigures[0]));
      const QByteArray keptBefore = readFile(kept);
      QString asked;
      QByteArray keptWhileAsked;
      QTimer answer;
      answer.setInterval(5);
      QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !asked.isEmpty()) return;
        asked = box->text();
        keptWhileAsked = readFile(kept);
        QStringList buttons;
        for (auto* b : box->buttons()) buttons << b->text();
        QCOMPARE(buttons.size(), 3);
        if (*c.button)
          box->findChild<QPushButton*>(c.button)->click();
        else
          QTest::keyClick(box, Qt::Key_Escape);
      });
      answer.start();
      const bool opened = w.openPath(file);
      answer.stop();
      QVERIFY2(asked.contains("替换当前作业") || asked.contains("追加到当前作业之后"), qPrintable(asked));
      QCOMPARE(keptWhileAsked, keptBefore);
      QCOMPARE(opened, c.figures != 1);
      QCOMPARE(int(w.session().job().figures.size()), c.figures);
      QCOMPARE(w.session().figure()[Column::Name], std::string(c.name));
      if (!opened) {
        QCOMPARE(readFile(kept), keptBefore);
        QVERIFY2(statusText(w).startsWith("没有打开 two.csv"), qPrintable(statusText(w)));
      }
    }
    // An empty job opens without a question.
    QFile::remove(store("asks-empty.csv"));
    JobWindow empty(store("asks-empty.csv"));
    QVERIFY(empty.openPath(file));
    QCOMPARE(int(empty.session().job().figures.size()), 2);
  }

  // However little the job holds (one reading, only the project's
  // details), 打开… asks first; Enter at the question takes its default
  // button, which keeps the job: nothing opened, the kept copy unchanged.
  void enterAtTheOpenQuestionKeepsTheJob() {
    const QString file = store("enter-two.csv");
    {
      Job two;
      for (int f : {1, 2}) two.figures.push_back(kestavo::testing::jobFigure(kestavo::testing::kRealFigures[f]));
      writeFile(file, writeJobFile(two));
    }
    struct Case {
      const char* what;
      std::function<void(JobSession&)> input;
    };
    const Case cases[] = {
        {"one reading",
         [](JobSession& s) {
           s.enterStation(Role::A);
           s.editReading(Role::A, 0, 0, false, "0.0006");
         }},
        {"only the project's details", [](JobSession& s) { s.editDetail(Detail::Project, "城东控制网"); }},
        {"a whole figure",
         [](JobSession& s) {
           const Figure f = kestavo::testing::jobFigure(kestavo::testing::kRealFigures[0]);
           for (const auto& info : columnSpecs()) s.editCell(info.column, f[info.column]);
         }},
    };
    for (const Case& c : cases) {
      const QString kept = store("enter-kept.csv");
      QFile::remove(kept);
      QFile::remove(store("enter-kept-fieldbook.csv"));
      JobWindow w(kept);
      w.show();
      c.input(w.session());
      const Job before = w.session().job();
      const QByteArray keptBefore = readFile(kept);
      QString asked, defaultButton;
      QTimer answer;
      answer.setInterval(5);
      QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !asked.isEmpty()) return;
        asked = box->text();
        if (box->defaultButton()) defaultButton = box->defaultButton()->objectName();
        QTest::keyClick(box, Qt::Key_Return);
      });
      answer.start();
      const bool opened = w.openPath(file);
      answer.stop();
      QVERIFY2(asked.contains("enter-two.csv"), c.what);
      QCOMPARE(defaultButton, QStringLiteral("openCancel"));
      QVERIFY2(!opened, c.what);
      QVERIFY2(w.session().job() == before, c.what);
      QCOMPARE(readFile(kept), keptBefore);
      QVERIFY2(statusText(w).startsWith("没有打开 enter-two.csv"), qPrintable(statusText(w)));
    }
  }

  // Edited after its calculation, a figure's table and the window disagree:
  // the status line says so, and so does a report made then.
  void editingAfterACalculationSaysTheWindowIsOutdated() {
    QFile::remove(store("stale.csv"));
    JobWindow w(store("stale.csv"));
    w.show();
    typeFigure(w, realFigureValues(kestavo::testing::kRealFigures[0]));
    QTest::mouseClick(w.panel().calculateButton(), Qt::LeftButton);
    QVERIFY(!statusText(w).startsWith("表中数据已改动"));
    const QString xp1 = w.form().field(Field{14})->text();
    QLineEdit* b3 = cell(w, Column::B3);
    b3->setFocus();
    b3->end(false);
    QTest::keyClick(b3, Qt::Key_1);
    QVERIFY2(QRegularExpression("^表中数据已改动：窗口仍是 \\d\\d:\\d\\d:\\d\\d 的计算结果，请按表计算$")
                 .match(statusText(w)).hasMatch(),
             qPrintable(statusText(w)));
    QCOMPARE(w.form().field(Field{14})->text(), xp1);  // the window as it was
    ReportWindow* report = w.openReport();
    QVERIFY(report->reports()[0].note.starts_with("注意：窗口中仍是 "));
    QVERIFY(report->findChild<QTextBrowser*>()->toPlainText().contains("此后表中数据已改动"));
    report->close();
    // Calculated again: window and table agree, the report says nothing.
    QTest::mouseClick(w.panel().calculateButton(), Qt::LeftButton);
    QVERIFY(!statusText(w).startsWith("表中数据已改动"));
    report = w.openReport();
    QVERIFY(report->reports()[0].note.empty());
    report->close();
  }

  // Enter in a cell moves on to the next cell, as Tab does.
  void enterMovesToTheNextCell() {
    QFile::remove(store("enter.csv"));
    JobWindow w(store("enter.csv"));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const std::array<Column, 3> order{Column::Name, Column::Xa, Column::Ya};
    cell(w, order[0])->setFocus();
    for (std::size_t i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QCOMPARE(QApplication::focusWidget(), cell(w, order[i]));
    }
  }

  // A kept copy that cannot be read is set aside whole, never overwritten.
  void anUnreadableKeptJobIsSetAside() {
    const QString kept = store("damaged.csv");
    const std::string damaged = "name,Xa\n\"unclosed";
    writeFile(kept, damaged);
    {
      JobWindow w(kept);
      QVERIFY2(statusText(w).startsWith("上次的作业无法读入"), qPrintable(statusText(w)));
      typeFigure(w, realFigureValues(kestavo::testing::kRealFigures[0]));  // stores the new job
    }
    QFile aside(kept + ".unreadable");
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll().toStdString(), damaged);
    // A second unreadable copy, another time: set aside beside the first.
    const std::string damagedAgain = "name\n\"again";
    writeFile(kept, damagedAgain);
    { JobWindow again(kept); }
    QCOMPARE(readFile(kept + ".unreadable").toStdString(), damaged);
    QCOMPARE(readFile(kept + ".unreadable.2").toStdString(), damagedAgain);
  }

  // A kept job larger than a job file may be (1 MiB) comes back whole.
  void aLargeKeptJobComesBackWhole() {
    Job job;
    Figure f = kestavo::testing::jobFigure(kestavo::testing::kRealFigures[0]);
    job.figures.assign(kMaxJobFigures, f);
    const std::string bytes = writeJobFile(job);
    QVERIFY(bytes.size() > kMaxJobFileBytes);
    const QString kept = store("large-kept.csv");
    writeFile(kept, bytes);
    JobWindow w(kept);
    QCOMPARE(int(w.session().job().figures.size()), int(kMaxJobFigures));
    QVERIFY(!QFile::exists(kept + ".unreadable"));
  }

  // Saving is atomic: the writer killed in the middle of writing (a crash,
  // a power cut) leaves the previous copy whole.
  void aSaveKilledMidWriteLeavesThePreviousCopy() {
    const QString path = store("killed.csv");
    const QByteArray previous = "name,Xa\r\nprevious,1\r\n";
    writeFile(path, previous.toStdString());
    const std::string large(400 * 1024 * 1024, 'x');  // long enough to be caught writing
    const pid_t child = fork();
    if (child == 0) {
      writeAtomically(path, large);
      _exit(0);
    }
    QVERIFY(child > 0);
    // Killed as soon as it has a file open in the folder, to write the new
    // copy (which Qt keeps unnamed until it is whole).
    bool caught = false;
    QElapsedTimer clock;
    clock.start();
    const QString fds = QStringLiteral("/proc/%1/fd").arg(child);
    while (!caught && clock.elapsed() < 20000)
      for (const QFileInfo& fd : QDir(fds).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget().startsWith(folder_.path()) || fd.symLinkTarget().contains("killed.csv"))
          caught = true;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    QVERIFY2(caught && WIFSIGNALED(status), "the writer was not caught writing");
    QCOMPARE(readFile(path), previous);
  }

  // An angle typed as in a field book is kept in its packed form once its
  // cell is left: a restart shows the packed form.
  void aPackedAngleIsKeptAcrossARestart() {
    const QString kept = store("packed.csv");
    QFile::remove(kept);
    {
      JobWindow w(kept);
      w.show();
      QLineEdit* b3 = cell(w, Column::B3);
      b3->setFocus();
      typeText(b3, QStringLiteral("43 5 7.5"));
      emit b3->editingFinished();
      QCOMPARE(b3->text(), QString("43.05075"));
    }
    JobWindow again(kept);
    QCOMPARE(cell(again, Column::B3)->text(), QString("43.05075"));
  }

  // Removing a figure with inputs asks first; No keeps it.
  void removingAFigureAsksFirst() {
    JobWindow w(store("remove.csv"));
    w.show();
    typeFigure(w, realFigureValues(kestavo::testing::kRealFigures[0]));
    auto* remove = w.panel().findChild<QPushButton*>("RemoveFigure");
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
      bool asked = false;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          asked = true;
          box->button(answer)->click();
        }
      });
      poll.start(5);
      QTest::mouseClick(remove, Qt::LeftButton);
      QVERIFY(asked);
      QCOMPARE(cell(w, Column::Xa)->text().isEmpty(), answer == QMessageBox::Yes);
    }
    // An empty figure goes without a question.
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(w.session().job().figures.size(), std::size_t{1});
  }

  void aBrokenFileLeavesTheTableAsItWas() {
    JobWindow w(store("broken.csv"));
    typeFigure(w, realFigureValues(kestavo::testing::kRealFigures[0]));
    const std::string before = w.session().fileText();
    const QString broken = store("broken-input.csv");
    writeFile(broken, "name,Xa,Ya\n1,2,3\n");
    QVERIFY(!w.openPath(broken));
    QCOMPARE(statusText(w), QString("broken-input.csv：第 1 行（标题行）缺少列“Xb”，没有打开。"));
    QCOMPARE(w.session().fileText(), before);
    QCOMPARE(cell(w, Column::Xa)->text(),
             QString::fromUtf8(kestavo::testing::kRealFigures[0].coordinates[0]));
    QVERIFY(!w.openPath(store("no-such-file.csv")));
    QVERIFY2(statusText(w).contains("无法读取"), qPrintable(statusText(w)));
  }

  // 手簿…: a round typed with key presses shows 2C as each row is typed and
  // 超限 the moment the round goes over; the readings outlive the window.
  void fieldBookTypedAndKept() {
    const QString path = store("fieldbook.csv");
    {
      JobWindow w(path);
      w.show();
      QTest::mouseClick(w.panel().fieldBookButton(), Qt::LeftButton);
      auto* book = w.findChild<FieldBookDialog*>();
      QVERIFY(book);
      QTRY_VERIFY(book->isVisible());
      QCOMPARE(book->station(), Role::A);
      book->activateWindow();
      QTRY_VERIFY(book->isActiveWindow());
      // 0°00′06″ / 180°00′12″: 2C −6″, shown before the next row.
      book->reading(0, false)->setFocus();
      typeText(book->reading(0, false), "0.0006");
      QTest::keyClick(book->reading(0, false), Qt::Key_Return);
      QTRY_VERIFY(book->reading(1, false)->hasFocus());  // 盘左 down the targets
      typeText(book->reading(0, true), "180.0012");
      QCOMPARE(book->twoC(0)->text(), QString("-6.0″"));
      QVERIFY(book->state()->text().startsWith("未完成"));
      typeText(book->reading(1, false), "52.0012");
      typeText(book->reading(1, true), "232.0017");
      // P2's R slipped by 20″: 2C +16″ against −6″, over 18″.
      typeText(book->reading(2, false), "87.0030");
      typeText(book->reading(2, true), "267.0014");
      QCOMPARE(book->state()->text(), QString("超限"));
      QVERIFY2(book->stationLines()->text().contains("第 1 测回：2C互差 22.0″ 超限（限差 18″）\n重测第 1 测回"),
               qPrintable(book->stationLines()->text()));
      // Put right: within the limit again.
      book->reading(2, true)->selectAll();
      typeText(book->reading(2, true), "267.0034");
      QCOMPARE(book->state()->text(), QString("合格"));
      if (qEnvironmentVariableIsSet("KESTAVO_GRAB")) book->grab().save(qEnvironmentVariable("KESTAVO_GRAB"));
      QTest::mouseClick(book->nextRoundButton(), Qt::LeftButton);
      QCOMPARE(book->round(), 1);
      QTRY_VERIFY(book->reading(0, false)->hasFocus());
      book->close();
    }
    JobWindow again(path);
    const auto& rounds = again.session().figure().book[Role::A];
    QCOMPARE(rounds.size(), std::size_t{1});  // the empty second round is not kept
    QCOMPARE(rounds[0].readings[2].right, std::string("267.0034"));
  }

  // Enter in any cell of the book moves to the next cell in observing order
  // (盘左 down the targets, 盘右 back up), never to a label: every key typed
  // after it lands in that cell, and no other reading changes.
  void enterFollowsTheObservingOrder() {
    JobWindow w(store("book-order.csv"));
    w.show();
    FieldBookDialog* book = w.openFieldBook();
    QTRY_VERIFY(book->isVisible());
    book->activateWindow();
    QTRY_VERIFY(book->isActiveWindow());
    // A closed round of four rows, its readings in the order observed.
    const std::pair<BookCell, const char*> round[] = {
        {{0, false}, "0.0006"},   {{1, false}, "52.0012"},  {{2, false}, "87.0030"},  {{3, false}, "0.0010"},
        {{3, true}, "180.0014"},  {{2, true}, "267.0038"},  {{1, true}, "232.0017"},  {{0, true}, "180.0012"}};
    book->reading(0, false)->setFocus();
    QTRY_VERIFY(book->reading(0, false)->hasFocus());
    for (const auto& [cell, typed] : round) {
      QLineEdit* shouldHave = book->reading(cell.row, cell.right);
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(shouldHave));
      typeText(QApplication::focusWidget(), QString::fromUtf8(typed));
      if (cell.row == 0 && cell.right) break;  // the round's last: Enter below
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    for (const auto& [cell, typed] : round)
      QCOMPARE(book->reading(cell.row, cell.right)->text(), QString::fromUtf8(typed));
    QCOMPARE(book->state()->text(), QString("合格"));
    // Enter in 盘右 of P2, then "123": 盘右 of B, next in observing order,
    // holds 123; no other reading changed.
    book->reading(2, true)->setFocus();
    QTRY_VERIFY(book->reading(2, true)->hasFocus());
    QTest::keyClick(book->reading(2, true), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(book->reading(1, true)));
    typeText(QApplication::focusWidget(), "123");
    QCOMPARE(book->reading(1, true)->text(), QString("123"));
    const auto& typedRound = w.session().figure().book[Role::A][0];
    QCOMPARE(typedRound.readings[1].right, std::string("123"));
    for (const auto& [cell, typed] : round)
      if (!(cell.row == 1 && cell.right)) {
        QCOMPARE(book->reading(cell.row, cell.right)->text(), QString::fromUtf8(typed));
        const Reading& r = typedRound.readings[cell.row];
        QCOMPARE(cell.right ? r.right : r.left, std::string(typed));
      }
    // Enter after the round's last reading opens the next round at its first.
    book->reading(0, true)->setFocus();
    QTRY_VERIFY(book->reading(0, true)->hasFocus());
    QTest::keyClick(book->reading(0, true), Qt::Key_Return);
    QTRY_COMPARE(book->round(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(book->reading(0, false)));
    typeText(QApplication::focusWidget(), "90.0020");
    QCOMPARE(w.session().figure().book[Role::A][1].readings[0].left, std::string("90.0020"));
    QCOMPARE(w.session().figure().book[Role::A][0].readings[0].right, std::string("180.0012"));
    book->close();
  }

  // 填入角度 from a field book file: asks before replacing the cells that
  // hold other values; Cancel leaves them, Yes writes all eight.
  void fillAnglesAsksBeforeReplacing() {
    const auto& figure = kestavo::testing::kRealFigures[1];
    JobWindow w(store("fill.csv"));
    w.show();
    typeFigure(w, realFigureValues(figure));
    cell(w, Column::B3)->setText("1.00000");
    w.session().editCell(Column::B3, "1.00000");
    Job job = w.session().job();
    std::mt19937 random(7);
    job.figures[0].book = kestavo::testing::generateBook(figure, random, 0, 2).book;
    const QString file = store("fill-book.csv");
    writeFile(file, writeFieldBook(job));
    FieldBookDialog* book = w.openFieldBook();
    QVERIFY(book->openPath(file));
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Yes}) {
      bool asked = false;
      QTimer poll;
      connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          asked = box->text().contains("b(3) 1.00000 → " + QString::fromUtf8(figure.angles[2]));
          box->button(answer)->click();
        }
      });
      poll.start(5);
      QTest::mouseClick(book->fillButton(), Qt::LeftButton);
      QVERIFY(asked);
      QCOMPARE(cell(w, Column::B3)->text(),
               answer == QMessageBox::Yes ? QString::fromUtf8(figure.angles[2]) : QString("1.00000"));
    }
    for (int j = 1; j <= 8; ++j) QCOMPARE(cell(w, angleColumn(j))->text(), QString::fromUtf8(figure.angles[j - 1]));
  }
};

QTEST_MAIN(JobWindowTest)
#include "job_window_test.moc"
