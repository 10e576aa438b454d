// The table windows edited as a spreadsheet, on Qt's offscreen platform:
// Enter's next cell, Delete on a selection, rows inserted and removed by
// keys and the context menu, a half-typed row that leaves the drawing, the
// drawing filling its pane, and the results as a reviewer reads them at
// 1280 × 720, each against the cells' order, a file text written by hand
// or kestavo-net's own CSV.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

#include "app/window/cell_table.h"
#include "app/window/level_window.h"
#include "app/window/network_widgets.h"
#include "app/window/network_window.h"
#include "offscreen_setup.h"
#include "table_window_helpers.h"

using namespace kestavo;
using namespace kestavo::window;
using namespace kestavo::window::testing;

namespace {

const char* const kSmall =
    "2.5,2,2\n"
    "K1,1000,1000\n"
    "A,1200,1150\n"
    "A\n"
    "K1,L,0\n"
    "P1,L,171.45\n"
    "P1,S,280.1\n"
    "P1\n"
    "A,L,0\n";

// A packed angle's text (DDD.MMSSssss) read digit by digit and shown as
// D°MM′SS.ss″, the seconds rounded to 0.01″ with their carry.
QString packedAsDms(const QString& packed) {
  const int point = packed.indexOf('.');
  const QString digits = (packed.mid(point + 1) + "00000000").left(8);
  const long long tenThousandths =
      (packed.left(point).toLongLong() * 3600 + digits.left(2).toLongLong() * 60) * 10000 + digits.mid(2).toLongLong();
  const long long hundredths = (tenThousandths + 50) / 100;
  return QStringLiteral("%1°%2′%3.%4″")
      .arg(hundredths / 360000)
      .arg(hundredths / 6000 % 60, 2, 10, QChar('0'))
      .arg(hundredths / 100 % 60, 2, 10, QChar('0'))
      .arg(hundredths % 100, 2, 10, QChar('0'));
}

// The drawing fills its view: as wide or as tall as the view, to a pixel or two.
bool fillsItsView(SvgView* view) {
  const QRectF drawn = view->mapFromScene(view->sceneRect()).boundingRect();
  const QRect pane = view->viewport()->rect();
  constexpr double kSlack = 3;
  return view->showing() && pane.width() > 50 &&
         (std::abs(drawn.width() - pane.width()) <= kSlack || std::abs(drawn.height() - pane.height()) <= kSlack);
}

}  // namespace

class TableWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { kestavo::window::testing::setUpOffscreenTests(); }

  void enterMovesToTheNextCellAsInTheJobsTable() {
    QTemporaryDir dir;
    NetworkWindow w(dir.filePath("network.txt"));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTableWidget* known = w.knownTable();
    // Typed and committed with Enter: along the row, then to the next row's first cell.
    const struct {
      int row, column;
      const char* text;
      int nextRow, nextColumn;
    } typed[] = {{0, 0, "K1", 0, 1}, {0, 1, "1000", 0, 2}, {0, 2, "1000", 1, 0}};
    for (const auto& t : typed) {
      typeInto(known, t.row, t.column, QString::fromUtf8(t.text));
      QVERIFY(QTest::qWaitFor([&] { return known->currentRow() == t.nextRow && known->currentColumn() == t.nextColumn; }));
    }
    QCOMPARE(w.session().cells().known.at(0), (net::CellRow{"K1", "1000", "1000"}));
    // Enter on a cell not being edited moves on too.
    known->setCurrentCell(1, 1);
    QTest::keyClick(known, Qt::Key_Return);
    QCOMPARE(known->currentColumn(), 2);
  }

  void deleteClearsTheSelectedCellsAndRowsAreInsertedAndRemoved() {
    QTemporaryDir dir;
    NetworkWindow w(dir.filePath("network.txt"));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.textBox()->setPlainText(kSmall);
    auto* grid = static_cast<CellTable*>(w.observationTable());
    grid->setFocus();
    // The values of P1's direction and distance (rows 1 and 2, 观测值) selected and cleared.
    grid->setCurrentCell(1, 3);
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 3, 2, 3), true);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(w.session().text(), std::string("2.5,2,2\nK1,1000,1000\nA,1200,1150\nA\nK1,L,0\nP1,L,\nP1,S,\nP1\nA,L,0\n"));
    w.textBox()->setPlainText(kSmall);
    // A row inserted above the current one with the keys, typed in, removed again.
    grid->clearSelection();
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(grid->rowCount(), 6);  // five rows and the row for a new one
    QCOMPARE(grid->item(1, 1)->text(), QString());
    QCOMPARE(w.session().text(), std::string(kSmall));
    typeInto(grid, 1, 1, "B");
    QVERIFY(w.session().text().find("K1,L,0\nB,") != std::string::npos);
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(w.session().text(), std::string(kSmall));
    // The same commands in the context menu.
    QStringList menu;
    for (QAction* a : grid->actions()) menu << a->text();
    QCOMPARE(menu, (QStringList{"插入行", "删除行", "清除内容"}));
    grid->clearSelection();
    grid->setCurrentCell(0, 1);
    grid->removeAction()->trigger();  // A's first row: its name goes to the next
    QCOMPARE(w.session().text(), std::string("2.5,2,2\nK1,1000,1000\nA,1200,1150\nA\nP1,L,171.45\nP1,S,280.1\nP1\nA,L,0\n"));
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("A"));
    // In a cell's editor Delete edits the text, not the table.
    typeInto(w.knownTable(), 0, 0, "K12");
    QCOMPARE(w.session().cells().known.at(0)[0], std::string("K12"));
  }

  void aHalfTypedRowLeavesTheDrawingAndTheDrawingFillsItsPane() {
    QTemporaryDir dir;
    NetworkWindow w(dir.filePath("network.txt"));
    // Opened before the window is shown: drawn at a size the pane does not have yet.
    QVERIFY(w.openPath(write(dir, "traverse.txt", connectingTraverse(3))));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(QTest::qWaitFor([&] { return fillsItsView(w.drawing()); }));
    const int foot = w.observationTable()->rowCount() - 1;
    typeInto(w.observationTable(), foot, 1, "P1");  // a target, no kind or value yet
    QVERIFY(w.drawing()->showing());
    QVERIFY2(w.findChild<QLabel*>("NetworkUnplaced")->text().contains("1 行"),
             qPrintable(w.findChild<QLabel*>("NetworkUnplaced")->text()));
    QVERIFY(!w.observationTable()->item(foot, 2)->toolTip().isEmpty());  // the row's missing kind marked

    // The level network's sketch, drawn by 计算 while 结果 is shown, fills
    // its pane when its tab is brought up.
    LevelWindow level(dir.filePath("level.txt"));
    level.show();
    QVERIFY(QTest::qWaitForWindowExposed(&level));
    QVERIFY(level.openPath(write(dir, "route.txt", "2,L\nBM1,100.000\nBM2,105.000\nBM1,P1,1.2345,1.2\nP1,BM2,3.7700,0.8\n")));
    QCOMPARE(level.outputTabs()->tabText(level.outputTabs()->currentIndex()), QStringLiteral("结果"));
    QVERIFY(level.calculate());
    level.outputTabs()->setCurrentIndex(1);
    QCOMPARE(level.outputTabs()->tabText(1), QStringLiteral("略图"));
    QVERIFY(QTest::qWaitFor([&] { return fillsItsView(level.drawing()); }));
  }

  void theResultsShowWhatAReviewerLooksFor() {
    QTemporaryDir dir;
    const std::string text = connectingTraverse(4);
    const QString file = write(dir, "traverse.txt", text);
    NetworkWindow w(dir.filePath("network.txt"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPath(file));
    QVERIFY(w.calculate());
    w.outputTabs()->setCurrentIndex(1);
    const auto csv = commandCsv(KESTAVO_NET_COMMAND, file);
    // Coordinates to the millimetre.
    const int p1 = rowNamed(w.pointResults(), "P1");
    QCOMPARE(w.pointResults()->item(p1, 2)->text(), shownMetres(csv.at("X.P1"), 3));
    // Directions in D°M′S″, read from the file's packed values.
    QTableWidget* observations = w.resultTable(1);
    int directions = 0;
    for (int r = 0; r < observations->rowCount(); ++r) {
      if (observations->item(r, 3)->text() != QStringLiteral("方向")) continue;
      const QString line = observations->item(r, 2)->text() + ",L,";
      const QString typed = QString::fromStdString(text);
      int at = -1;
      for (int from = 0; (at = typed.indexOf(line, from)) >= 0; from = at + 1)
        if (packedAsDms(typed.mid(at + line.size()).section('\n', 0, 0)) == observations->item(r, 4)->text()) break;
      QVERIFY2(at >= 0, qPrintable(observations->item(r, 4)->text()));
      ++directions;
    }
    QVERIFY(directions > 4);
    // The conclusion whole and s0 to 0.01″ above the tables.
    const QString summary = w.summary()->text();
    QVERIFY2(summary.contains(QString::fromStdString(csv.at("conclusion"))), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("s0 = %1″").arg(std::stod(csv.at("s0")), 0, 'f', 2)), qPrintable(summary));
    // The route's closures: fx, fy, f to 0.1 mm, K as 1/N.
    QTableWidget* closures = w.resultTable(2);
    QCOMPARE(closures->item(0, 6)->text(), QString::number(std::stod(csv.at("trav.1.fx")), 'f', 1));
    QCOMPARE(closures->item(0, 7)->text(), QString::number(std::stod(csv.at("trav.1.fy")), 'f', 1));
    QCOMPARE(closures->item(0, 9)->text(), "1/" + QString::fromStdString(csv.at("trav.1.K")));
    // At 1280 × 720 no text is cut: each column as wide as its widest text,
    // the conclusion's label tall enough for all its lines.
    for (int t = 0; t < 3; ++t) {
      QTableWidget* table = w.resultTable(t);
      for (int c = 0; c < table->columnCount(); ++c) {
        int widest = table->horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < table->rowCount(); ++r)
          widest = std::max(widest, table->fontMetrics().horizontalAdvance(table->item(r, c)->text()));
        QVERIFY2(table->columnWidth(c) >= widest, qPrintable(QStringLiteral("table %1 column %2").arg(t).arg(c)));
      }
    }
    QVERIFY(w.summary()->height() >= w.summary()->heightForWidth(w.summary()->width()));
  }
};

QTEST_MAIN(TableWindowTest)
#include "table_window_test.moc"
