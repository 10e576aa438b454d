// The windows on a real X server (Qt's xcb platform on Xvfb) with a screen
// of 1280 × 720 logical pixels, the most common office laptop at 150%:
// every window fits, frame and title bar included, at every moment, and
// the main window never changes its size; Qt's own dialogs speak Chinese
// while the prompts keep their OK and Cancel. Run by xvfb_test.sh.
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/window/job_panel.h"
#include "app/window/job_window.h"
#include "app/window/prompt_dialog.h"
#include "app/window/report_window.h"
#include "app/window/window_style.h"

using namespace kestavo;
using namespace kestavo::window;

namespace {

// Xvfb runs no window manager: room is kept for the title bar and the
// borders that a desktop's would draw.
constexpr int kTitleBarPixels = 40;
constexpr int kBorderPixels = 4;

QString fits(const QWidget& window) {
  const QRect screen = window.screen()->geometry();
  const QRect frame = window.frameGeometry();
  const QRect needed = frame.adjusted(-kBorderPixels, -kTitleBarPixels, kBorderPixels, kBorderPixels);
  if (needed.width() <= screen.width() && needed.height() <= screen.height()) return {};
  return QStringLiteral("%1 needs %2 × %3 on a %4 × %5 screen")
      .arg(window.objectName())
      .arg(needed.width())
      .arg(needed.height())
      .arg(screen.width())
      .arg(screen.height());
}

}  // namespace

class WindowFitTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;

 private slots:
  void initTestCase() {
    setUpApplication(*qApp);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 720));
  }

  void everyWindowFitsAndTheMainWindowKeepsItsSize() {
    JobWindow w(folder_.filePath(QStringLiteral("job.csv")));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.panel().built());
    QVERIFY2(fits(w).isEmpty(), qPrintable(fits(w)));
    const QSize shown = w.size();

    const char* worked[] = {"示例", "1000", "1000", "1000", "2000", "P1", "B", "P2", "A",
                            "45.0004", "45.0000", "45.0000", "45.0000", "45.0000", "45.0000",
                            "45.0000", "45.0002"};
    for (int c = 0; c < kColumnCount; ++c) w.session().editCell(static_cast<Column>(c), worked[c]);
    w.panel().refresh();
    QTest::mouseClick(w.panel().calculateButton(), Qt::LeftButton);
    QTRY_VERIFY(w.panel().plot()->renderer()->isValid());
    // A layout that grows would do so in the posted events: let them run.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), shown);
    QVERIFY2(fits(w).isEmpty(), qPrintable(fits(w)));

    ReportWindow* report = w.openReport();
    QVERIFY(QTest::qWaitForWindowExposed(report));
    QVERIFY2(fits(*report).isEmpty(), qPrintable(fits(*report)));
    QCOMPARE(w.size(), shown);
    report->close();
  }

  void qtsDialogsSpeakChineseAndThePromptsKeepTheirButtons() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kestavo"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    QString ok, cancel;
    QTimer::singleShot(0, &box, [&] {
      ok = box.button(QMessageBox::Ok)->text();
      cancel = box.button(QMessageBox::Cancel)->text();
      box.reject();
    });
    box.exec();
    QCOMPARE(ok.remove('&'), QString("确定"));
    QCOMPARE(cancel.remove('&'), QString("取消"));

    PromptDialog prompt(QStringLiteral("输入起始点 A 的纵座标 Xa"), nullptr);
    QStringList buttons;
    for (auto* b : prompt.findChildren<QPushButton*>()) buttons << b->text();
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Cancel", "OK"}));
  }
};

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
