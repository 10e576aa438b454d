// 水准手簿… offscreen: a station typed cell by cell in the grade's
// observing order with Enter moving on, its cells and an over-limit mark in
// view before the station is whole, the book kept and restored, and
// 生成水准网 filling the level window.
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/window/level_book_window.h"
#include "app/window/level_window.h"
#include "offscreen_setup.h"

using namespace kestavo;
using namespace kestavo::window;
using levelbook::BookField;

namespace {

// The column of a field in the window's table.
int columnOf(LevelBookWindow& w, BookField field) {
  const auto columns = levelbook::entryColumns(w.entry().grade(), w.entry().kind());
  return static_cast<int>(std::find(columns.begin(), columns.end(), field) - columns.begin());
}

// Types into the cell the window has made current, as Enter commits it.
void typeHere(LevelBookWindow& w, const QString& text) {
  QTableWidget* t = w.table();
  t->item(t->currentRow(), t->currentColumn())->setText(text);
}

}  // namespace

class LevelBookWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { kestavo::window::testing::setUpOffscreenTests(); }

  // Station 1 of the class's published 四等 book, under GB/T 12898.
  void stationTypedInObservingOrder() {
    QTemporaryDir folder;
    const QString kept = folder.filePath("levelbook.csv");
    LevelBookWindow w(kept, folder.filePath("job.csv"));
    auto* standard = w.findChild<QComboBox*>("BookStandard");
    standard->setCurrentIndex(1);
    emit standard->activated(1);
    QTableWidget* t = w.table();
    t->setCurrentCell(0, columnOf(w, BookField::Back));
    for (const char* text : {"A", "ZD1", "4687", "1798", "2048", "1922", "6605", "1592", "1805"})
      typeHere(w, QString::fromUtf8(text));
    // Enter has walked 后—后—前—前 to the fore staff's black face.
    QCOMPARE(t->currentColumn(), columnOf(w, BookField::FrontBlack));
    QVERIFY2(w.stationText().contains("视距差 +3.7 m 超限"), qPrintable(w.stationText()));
    QVERIFY(w.stationText().contains("重测本站"));
    typeHere(w, "1697");
    typeHere(w, "6485");
    QVERIFY2(w.stationText().contains("高差中数 +0.2225"), qPrintable(w.stationText()));
    // On to the next station's fore point; its back point and constant
    // follow from the last station's.
    QCOMPARE(t->currentRow(), 1);
    QCOMPARE(t->currentColumn(), columnOf(w, BookField::Front));
    typeHere(w, "ZD2");
    QCOMPARE(t->item(1, columnOf(w, BookField::Back))->text(), QString("ZD1"));
    QCOMPARE(t->item(1, columnOf(w, BookField::BackK))->text(), QString("4787"));

    // Kept after every cell, and restored in a new window.
    LevelBookWindow again(kept, folder.filePath("job.csv"));
    QCOMPARE(again.entry().stations(), std::size_t{2});
    QCOMPARE(again.entry().standard(), LevelStandard::Gb12898);
    QCOMPARE(again.table()->item(0, columnOf(again, BookField::FrontRed))->text(), QString("6485"));
  }

  void sectionsFillTheLevelWindow() {
    QTemporaryDir folder;
    LevelBookWindow w(folder.filePath("levelbook.csv"), folder.filePath("job.csv"));
    QVERIFY(!w.makeLevelNetwork());
    QVERIFY(w.status().contains("测段"));
    const std::vector<std::vector<const char*>> stations = {
        {"A", "ZD1", "4687", "1798", "2048", "1922", "6605", "1592", "1805", "1697", "6485"},
        {"ZD1", "B", "5597", "5861", "943", "5730", "2008", "2293", "2051", "6738"}};
    QTableWidget* t = w.table();
    // The second station's constant comes from the first: Enter passes it.
    for (std::size_t s = 0; s < stations.size(); ++s) {
      t->setCurrentCell(static_cast<int>(s), 0);
      for (const char* text : stations[s]) typeHere(w, QString::fromUtf8(text));
    }
    QVERIFY2(w.makeLevelNetwork(), qPrintable(w.status()));
    LevelWindow* level = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* found = dynamic_cast<LevelWindow*>(top)) level = found;
    QVERIFY(level);
    QTableWidget* lines = level->lineTable();
    QCOMPARE(lines->item(0, 0)->text(), QString("A"));
    QCOMPARE(lines->item(0, 1)->text(), QString("B"));
    // 222.5 − 1108 mm.
    QCOMPARE(lines->item(0, 2)->text(), QString("-0.8855"));
  }
};

QTEST_MAIN(LevelBookWindowTest)
#include "level_book_window_test.moc"
