// The network and level windows on Qt's offscreen platform: a generated
// network opened and calculated against kestavo-net's own CSV, a traverse
// typed into the tables with key presses, a refused file, a network back
// after a restart, a declined question, the window's size.
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <fstream>
#include <map>

#include "app/window/job_panel.h"
#include "app/window/job_window.h"
#include "app/window/level_window.h"
#include "app/window/network_widgets.h"
#include "app/window/network_window.h"
#include "network/file/network_file.h"
#include "network/generated_networks.h"
#include "offscreen_setup.h"
#include "table_window_helpers.h"

using namespace kestavo;
using namespace kestavo::window;
using namespace kestavo::window::testing;

namespace {

// A screen of 1280 × 720 with room for a title bar and frame.
constexpr int kScreenWidth = 1280, kScreenHeight = 720;
constexpr int kFrameAllowance = 40;

}  // namespace

// The pages of a PDF file, as its page objects count them (0 when unreadable).
int pdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray pdf = file.readAll();
  return static_cast<int>(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

// What 打印… sends to a printer, caught as a PDF: its pages.
int printedPages(NetworkReportDialog* report, const QString& path) {
  {
    QPdfWriter printer(path);
    if (!report->printTo(printer)) return -1;
  }
  return pdfPages(path);
}

class NetworkWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { kestavo::window::testing::setUpOffscreenTests(); }

  void openedAndCalculatedAsTheCommandDoes() {
    QTemporaryDir dir;
    const QString file = write(dir, "traverse.txt", connectingTraverse(4));
    NetworkWindow w(dir.filePath("network.txt"));
    QVERIFY(w.openPath(file));
    QVERIFY(w.drawing()->showing());  // drawn as opened, before the calculation
    QVERIFY(w.calculate());
    const auto csv = commandCsv(KESTAVO_NET_COMMAND, file);
    QVERIFY(csv.count("conclusion"));
    QVERIFY2(w.status().contains(QString::fromStdString(csv.at("conclusion"))), qPrintable(w.status()));
    const int p1 = rowNamed(w.pointResults(), "P1");
    QVERIFY(p1 >= 0);
    QCOMPARE(w.pointResults()->item(p1, 2)->text(), shownMetres(csv.at("X.P1")));
    QCOMPARE(w.pointResults()->item(p1, 3)->text(), shownMetres(csv.at("Y.P1")));
    // One notch of the wheel zooms the drawing in.
    const double scale = w.drawing()->transform().m11();
    QWheelEvent notch(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.drawing()->viewport(), &notch);
    QVERIFY(w.drawing()->transform().m11() > scale * 1.2);
    // The report shows the same conclusion and saves the command's CSV.
    NetworkReportDialog* report = w.openReport();
    QVERIFY(report);
    QVERIFY(report->saveCsvTo(dir.filePath("report.csv")));
    QFile saved(dir.filePath("report.csv"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().toStdString(), w.session().results()->csv);
    // The hand-over files are the command's for the same file.
    const struct {
      int index;
      const char* format;
    } handOvers[] = {{2, "dxf"}, {3, "dat"}};
    for (const auto& h : handOvers) {
      const QString path = dir.filePath(QStringLiteral("report.%1").arg(h.format));
      QVERIFY2(report->saveHandOverTo(h.index, path), qPrintable(report->status()));
      QFile made(path);
      QVERIFY(made.open(QIODevice::ReadOnly));
      const std::string got = made.readAll().toStdString();
      const std::string want = commandOutput(KESTAVO_NET_COMMAND, h.format, file);
      QVERIFY2(got == want, h.format);
    }
    // The workbook a zip, as every workbook; the PDF a PDF.
    const struct {
      int index;
      const char* name;
      QByteArray start;
    } others[] = {{0, "report.pdf", "%PDF"}, {1, "report.xlsx", "PK"}};
    for (const auto& o : others) {
      QVERIFY2(report->saveHandOverTo(o.index, dir.filePath(o.name)), qPrintable(report->status()));
      QFile made(dir.filePath(o.name));
      QVERIFY(made.open(QIODevice::ReadOnly));
      QCOMPARE(made.read(o.start.size()), o.start);
    }
    // 打印… paints the pages the PDF holds.
    QVERIFY(pdfPages(dir.filePath("report.pdf")) > 0);
    QCOMPARE(printedPages(report, dir.filePath("printed.pdf")), pdfPages(dir.filePath("report.pdf")));
  }

  void aTraverseTypedIntoTheTablesGivesTheCommandsCoordinates() {
    QTemporaryDir dir;
    const std::string text = connectingTraverse(3);
    const auto read = net::readNetworkFile(text);
    QVERIFY(read.network);
    NetworkWindow w(dir.filePath("network.txt"));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const net::PlaneNetwork& n = *read.network;
    QVERIFY(n.sets.size() == 4);  // A, P1, P2, C: three legs
    // The a priori errors and the known points as the file has them.
    const std::string aprioriLine = text.substr(0, text.find('\n'));
    const QStringList apriori = QString::fromStdString(aprioriLine).split(',');
    for (int c = 0; c < 3; ++c) {
      auto* edit = w.findChild<QLineEdit*>(QStringLiteral("NetworkAPriori%1").arg(c));
      edit->setFocus();
      QTest::keyClicks(edit, apriori[c]);
    }
    std::size_t lineStart = aprioriLine.size() + 1;
    for (int k = 0; k < static_cast<int>(n.known.size()); ++k) {
      const std::size_t end = text.find('\n', lineStart);
      const QStringList fields = QString::fromStdString(text.substr(lineStart, end - lineStart)).split(',');
      lineStart = end + 1;
      for (int c = 0; c < 3; ++c) typeInto(w.knownTable(), k, c, fields[c]);
    }
    // Each station's observations as the file lists them, the station's
    // name on its first row.
    int row = 0;
    QString station;
    for (const QString& line : QString::fromStdString(text.substr(lineStart)).split('\n', Qt::SkipEmptyParts)) {
      const QStringList fields = line.split(',');
      if (fields.size() == 1) {
        station = fields[0];
        continue;
      }
      if (!station.isEmpty()) typeInto(w.observationTable(), row, 0, station);
      station.clear();
      for (int c = 0; c < 3; ++c) typeInto(w.observationTable(), row, c + 1, fields[c]);
      ++row;
    }
    QVERIFY2(w.session().marks().empty(), w.session().text().c_str());
    QTest::mouseClick(w.findChild<QPushButton*>("NetworkCalculate"), Qt::LeftButton);
    QVERIFY2(w.session().results(), qPrintable(w.status()));
    const auto csv = commandCsv(KESTAVO_NET_COMMAND, write(dir, "same.txt", text));
    for (const char* name : {"P1", "P2"}) {
      const int r = rowNamed(w.pointResults(), name);
      QVERIFY(r >= 0);
      QCOMPARE(w.pointResults()->item(r, 2)->text(), shownMetres(csv.at(std::string("X.") + name)));
      QCOMPARE(w.pointResults()->item(r, 3)->text(), shownMetres(csv.at(std::string("Y.") + name)));
    }
    // The text box shows the file the tables make.
    QVERIFY(w.textBox()->toPlainText().contains("P1\nB,L,"));
  }

  void aRefusedFileShowsItsLineAndChangesNothing() {
    QTemporaryDir dir;
    NetworkWindow w(dir.filePath("network.txt"));
    QVERIFY(w.openPath(write(dir, "good.txt", connectingTraverse(3))));
    const std::string before = w.session().text();
    QVERIFY(!w.openPath(write(dir, "bad.txt", "1,1,1\nK1,0,0\nS\nK1,Q,5\n")));
    QVERIFY2(w.status().contains("bad.txt") && w.status().contains("第 4 行"), qPrintable(w.status()));
    QCOMPARE(w.session().text(), before);
    // A no to the question keeps the network too.
    w.ask = [](const std::string&) { return false; };
    QVERIFY(!w.openPath(write(dir, "other.txt", connectingTraverse(4))));
    QCOMPARE(w.session().text(), before);
  }

  void theNetworkComesBackAfterARestartAndAnUnreadableCopyIsSetAside() {
    QTemporaryDir dir;
    const QString kept = dir.filePath("network.txt");
    std::string text;
    {
      NetworkWindow first(kept);
      QVERIFY(first.openPath(write(dir, "t.txt", connectingTraverse(3))));
      first.session().editKnown(0, net::kKnownName, "A1");
      text = first.session().text();
    }
    NetworkWindow second(kept);
    QCOMPARE(second.session().text(), text);
    QCOMPARE(second.knownTable()->item(0, 0)->text(), QStringLiteral("A1"));

    write(dir, "network.txt", std::string("1,1,1\n\xFF\xFE\x81", 9));
    NetworkWindow third(kept);
    QVERIFY(!third.session().hasInput());
    QVERIFY2(third.status().contains("无法读入"), qPrintable(third.status()));
    QVERIFY(QFile::exists(kept + ".unreadable"));
  }

  void thePanelsButtonsOpenTheWindowsBesideTheJob() {
    QTemporaryDir dir;
    JobWindow job(dir.filePath("job.csv"));
    job.panel().networkButton()->click();
    job.panel().levelButton()->click();
    auto* network = dynamic_cast<NetworkWindow*>(job.findChild<QWidget*>("NetworkWindow"));
    auto* level = dynamic_cast<LevelWindow*>(job.findChild<QWidget*>("LevelWindow"));
    QVERIFY(network && network->isVisible() && network->isWindow());
    QVERIFY(level && level->isVisible() && level->isWindow());
    // Kept beside the job: what is typed is in network.txt at once.
    network->session().editText("2.5,2,2\n");
    QFile kept(dir.filePath("network.txt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("2.5,2,2\n"));
    network->close();
    level->close();
  }

  void theWindowsFitTheScreen() {
    QTemporaryDir dir;
    NetworkWindow network(dir.filePath("network.txt"));
    LevelWindow level(dir.filePath("level.txt"));
    for (QWidget* w : {static_cast<QWidget*>(&network), static_cast<QWidget*>(&level)}) {
      w->show();
      QVERIFY(QTest::qWaitForWindowExposed(w));
      QVERIFY2(w->width() <= kScreenWidth && w->height() + kFrameAllowance <= kScreenHeight,
               qPrintable(QStringLiteral("%1 × %2").arg(w->width()).arg(w->height())));
      QVERIFY(w->minimumSizeHint().width() <= kScreenWidth);
      QVERIFY(w->minimumSizeHint().height() + kFrameAllowance <= kScreenHeight);
    }
  }

  void aLevelNetworkCalculatedAsTheCommandDoes() {
    QTemporaryDir dir;
    const QString file = write(dir, "route.txt",
                               "2,L\nBM1,100.000\nBM2,105.000\nBM1,P1,1.2345,1.2\nP1,P2,2.1000,0.8\nP2,BM2,1.6700,1.5\n");
    LevelWindow w(dir.filePath("level.txt"));
    QVERIFY(w.openPath(file));
    QVERIFY(w.calculate());
    const auto csv = commandCsv(KESTAVO_LEVEL_COMMAND, file);
    QVERIFY2(w.status().contains(QString::fromStdString(csv.at("conclusion"))), qPrintable(w.status()));
    const int p1 = rowNamed(w.pointResults(), "P1");
    QVERIFY(p1 >= 0);
    QCOMPARE(w.pointResults()->item(p1, 2)->text(), shownMetres(csv.at("H.P1"), 4));
    NetworkReportDialog* report = w.openReport();
    QVERIFY(report);
    QVERIFY(report->saveCsvTo(dir.filePath("level.csv")));
    QFile saved(dir.filePath("level.csv"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().toStdString(), commandOutput(KESTAVO_LEVEL_COMMAND, "csv", file));
    QVERIFY2(report->saveHandOverTo(0, dir.filePath("level.pdf")), qPrintable(report->status()));
    QVERIFY(pdfPages(dir.filePath("level.pdf")) > 0);
    QCOMPARE(printedPages(report, dir.filePath("printed.pdf")), pdfPages(dir.filePath("level.pdf")));
    QVERIFY(!w.openPath(write(dir, "bad.txt", "2\nBM1,10\nBM1,P1,1.2,x\n")));
    QVERIFY2(w.status().contains("第 3 行"), qPrintable(w.status()));
  }
};

QTEST_MAIN(NetworkWindowTest)
#include "network_window_test.moc"
