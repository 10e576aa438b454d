// The window as a user sees it, held to its design written out on its own
// (window_design.h): every control's place, size, caption and font, the
// colours read from the drawn window, the figure's lines as drawn, the Tab
// order followed key by key, and the sizes of the prompt and the question.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "app/window/cancel_question.h"
#include "app/window/form1.h"
#include "app/window/prompt_dialog.h"
#include "app/window/window_style.h"
#include "offscreen_setup.h"
#include "window_design.h"

using namespace kestavo::window;
namespace design = kestavo::testing;

namespace {

int px(int twips) { return qRound(twips / 15.0); }

QRect rectOf(int left, int top, int width, int height) {
  return QRect(px(left), px(top), px(width), px(height));
}

QString rgb(const QColor& c) {
  return QString("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

bool near(const QColor& c, const std::array<int, 3>& want, int tolerance) {
  return std::abs(c.red() - want[0]) <= tolerance && std::abs(c.green() - want[1]) <= tolerance &&
         std::abs(c.blue() - want[2]) <= tolerance;
}

bool dark(const QColor& c) { return c.red() < 110 && c.green() < 110 && c.blue() < 110; }
bool red(const QColor& c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; }

void checkFont(const QWidget* w, int key) {
  const auto& want = design::kDesignFonts[key - 1];
  QVERIFY2(w->font().family() == QString::fromUtf8(want.family),
           qPrintable(w->objectName() + ": " + w->font().family()));
  QVERIFY2(w->font().pointSizeF() == want.points, qPrintable(w->objectName()));
  QVERIFY2(w->font().bold(), qPrintable(w->objectName()));
}

}  // namespace

class WindowLookTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { kestavo::window::testing::setUpOffscreenTests(); }

  void everyControlInItsPlaceWithItsCaptionAndFont() {
    Form1 form;
    form.show();
    QCOMPARE(form.windowTitle(), QString("Form1"));
    checkFont(&form, 1);
    int labels = 0, fields = 0;
    for (const auto& l : design::kDesignLabels) {
      auto* label = form.findChild<QLabel*>(QString::fromUtf8(l.name));
      QVERIFY2(label, l.name);
      QCOMPARE(label->geometry(), rectOf(l.left, l.top, l.width, l.height));
      QCOMPARE(label->text(), QString::fromUtf8(l.caption));
      checkFont(label, l.font);
      ++labels;
    }
    for (const auto& f : design::kDesignFields) {
      auto* field = form.findChild<QLineEdit*>(QString::fromUtf8(f.name));
      QVERIFY2(field, f.name);
      QCOMPARE(field->geometry(), rectOf(f.left, f.top, f.width, design::kDesignFieldHeight));
      checkFont(field, 6);
      QVERIFY(field->text().isEmpty());
      ++fields;
    }
    for (const auto& b : design::kDesignButtons) {
      auto* button = form.findChild<QPushButton*>(QString::fromUtf8(b.name));
      QVERIFY2(button, b.name);
      QCOMPARE(button->geometry(), rectOf(b.left, b.top, b.width, b.height));
      QCOMPARE(button->text(), QString::fromUtf8(b.caption));
      checkFont(button, 2);
      QVERIFY(!button->isDefault() && !button->autoDefault());
    }
    QCOMPARE(form.findChildren<QLabel*>().size(), labels);
    QCOMPARE(form.findChildren<QLineEdit*>().size(), fields);
    QCOMPARE(form.findChildren<QPushButton*>().size(), 2);
  }

  // Read from the drawn window, not from the palette the code set.
  void coloursAsDrawn() {
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage image = form.grab().toImage();
    QVERIFY2(near(image.pixelColor(3, 3), design::kDesignBackground, 0),
             qPrintable(rgb(image.pixelColor(3, 3))));
    // The label's own ground, at a corner that no glyph reaches.
    for (const auto& l : design::kDesignLabels) {
      const QRect r = rectOf(l.left, l.top, l.width, l.height);
      bool ground = false;
      for (const QPoint& p : {r.topLeft() + QPoint(1, 0), r.topRight() - QPoint(1, 0),
                              r.bottomRight() - QPoint(1, 0)})
        ground = ground || near(image.pixelColor(p), design::kDesignBackground, 0);
      QVERIFY2(ground, qPrintable(QString(l.name) + " " + rgb(image.pixelColor(r.topRight()))));
    }
    // A field is white inside its border.
    for (const auto& f : design::kDesignFields) {
      const QColor c = image.pixelColor(px(f.left + f.width) - 4, px(f.top) + 9);
      QVERIFY2(near(c, {255, 255, 255}, 0), qPrintable(QString(f.name) + " " + rgb(c)));
    }
    // The button's face, left of its caption.
    for (const auto& b : design::kDesignButtons) {
      // The style shades the face from lighter at the top to the face colour
      // itself at the bottom.
      const QColor c = image.pixelColor(px(b.left) + 8, px(b.top + b.height) - 3);
      QVERIFY2(near(c, design::kDesignButtonFace, 20), qPrintable(QString(b.name) + " " + rgb(c)));
    }
  }

  // Each line drawn where it belongs, two pixels wide, the base line red
  // and no other. Looked at a quarter and three quarters along, away from
  // where lines meet.
  void theFigureAsDrawn() {
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage image = form.grab().toImage();
    for (const auto& line : design::kDesignLines) {
      const bool base = QString(line.name) == "Line1";
      const double dx = (line.x2 - line.x1) / 15.0, dy = (line.y2 - line.y1) / 15.0;
      const double length = std::hypot(dx, dy);
      const double nx = -dy / length, ny = dx / length;  // across the line
      for (const double along : {0.25, 0.75}) {
        const double x = line.x1 / 15.0 + along * dx, y = line.y1 / 15.0 + along * dy;
        int on = 0;
        for (const double across : {-0.5, 0.5}) {
          const QColor c =
              image.pixelColor(int(std::floor(x + across * nx)), int(std::floor(y + across * ny)));
          on += base ? red(c) : dark(c);
          QVERIFY2(base || !red(c), qPrintable(QString(line.name) + " is red"));
        }
        QVERIFY2(on == 2, qPrintable(QString("%1 not drawn at %2").arg(line.name).arg(along)));
        // Two pixels wide, not more: three pixels away is the ground.
        for (const double across : {-3.0, 3.0}) {
          const QColor c =
              image.pixelColor(int(std::floor(x + across * nx)), int(std::floor(y + across * ny)));
          QVERIFY2(near(c, design::kDesignBackground, 40),
                   qPrintable(QString("%1 wider than two pixels: %2").arg(line.name, rgb(c))));
        }
      }
    }
  }

  // Followed with the Tab key itself, through every control and round.
  void tabOrderKeyByKey() {
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(
        QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
        QString("Text1"));
    QStringList order;
    for (std::size_t i = 0; i <= std::size(design::kDesignTabOrder); ++i) {
      order << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList expected;
    for (const char* name : design::kDesignTabOrder) expected << name;
    expected << "Text1";  // and round again
    QCOMPARE(order, expected);
  }

  // The prompt shows its longest message whole, in lines of a readable
  // width; so does the question.
  void dialogsShowTheirWholeText() {
    Form1 form;
    form.show();
    const QString question =
        "这次输入的起始点 A 的纵座标 Xa是否正确?  输入正确按 Enter 键或 OK 键( 即:Enter 键或 OK 键 "
        ");  输入错误按零( 即:0 )";
    PromptDialog prompt(question, &form);
    prompt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&prompt));
    QLabel* message = prompt.messageLabel();
    QVERIFY(message->width() >= 420);
    QVERIFY(message->height() >= message->heightForWidth(message->width()));
    const int lines = message->height() / message->fontMetrics().lineSpacing();
    QVERIFY2(lines >= 2 && lines <= 5, qPrintable(QString::number(lines)));
    QVERIFY(prompt.replyEdit()->width() >= message->width() - 2);

    CancelQuestion cancel(&form);
    cancel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cancel));
    auto* text = cancel.findChild<QLabel*>("message");
    QVERIFY(text->height() >= text->heightForWidth(text->width()));
    QVERIFY(text->width() >= text->fontMetrics().horizontalAdvance(text->text()) / 2);
  }
};

QTEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
