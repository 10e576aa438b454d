// The report on the desktop, on Qt's offscreen platform: the drawing to
// scale for figures of every orientation and size, the drawing in the
// panel after a calculation, the report window and its PDF, HTML and CSV.
#include <QClipboard>
#include <QComboBox>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QXmlStreamReader>
#include <QtTest>

#include "app/window/job_panel.h"
#include "app/window/job_window.h"
#include "app/window/report_document.h"
#include "app/window/report_window.h"
#include "job/job_file.h"
#include "offscreen_setup.h"
#include "real_figure_job.h"
#include "real_figures.h"
#include "report/handed_points.h"
#include "report/job_report.h"
#include "report/plot.h"
#include "report/report_csv.h"
#include "job/text_encoding.h"

using namespace kestavo;
using namespace kestavo::window;

namespace {

// The drawing read back as XML: its stated frame and where it put each point.
struct ReadPlot {
  double scale = 0, metresPerUnit = 0, east0 = 0, north0 = 0;
  std::map<QString, QPointF> points;  // "P1" -> (cx, cy)
  std::map<QString, QPointF> ellipseAxes;  // "P1" -> (rx, ry)
  QString stated;
};

ReadPlot readPlot(const std::string& svg) {
  ReadPlot plot;
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = xml.attributes();
    if (xml.name() == QLatin1String("svg")) {
      plot.scale = a.value("data-scale").toDouble();
      plot.metresPerUnit = a.value("data-metres-per-unit").toDouble();
      plot.east0 = a.value("data-east0").toDouble();
      plot.north0 = a.value("data-north0").toDouble();
    } else if (xml.name() == QLatin1String("circle") && a.value("id").startsWith(QLatin1String("point-"))) {
      plot.points[a.value("id").mid(6).toString()] = {a.value("cx").toDouble(), a.value("cy").toDouble()};
    } else if (xml.name() == QLatin1String("ellipse") && a.value("id").startsWith(QLatin1String("error-"))) {
      plot.ellipseAxes[a.value("id").mid(6).toString()] = {a.value("rx").toDouble(), a.value("ry").toDouble()};
    } else if (a.value("id") == QLatin1String("plot-scale")) {
      plot.stated = xml.readElementText();
    }
  }
  if (xml.hasError()) qWarning() << "SVG:" << xml.errorString();
  return xml.hasError() ? ReadPlot{} : plot;
}

void checkDrawnToScale(const Report& report) {
  const ReadPlot plot = readPlot(figurePlotSvg(report));
  QVERIFY2(plot.metresPerUnit > 0, "the SVG is not well-formed or states no scale");
  // The stated map scale is the drawing's: 0.1 mm of paper per unit.
  QCOMPARE(plot.metresPerUnit, plot.scale * kPlotUnitMetres);
  QVERIFY2(plot.stated.startsWith(QStringLiteral("比例尺 1:%1").arg(plot.scale, 0, 'g', 15)),
           qPrintable(plot.stated));
  const AdjustWork& w = report.work;
  const std::map<QString, std::pair<double, double>> ground = {
      {"A", {w.Xa, w.Ya}}, {"B", {w.Xb, w.Yb}}, {"P1", {w.Xp1, w.Yp1}}, {"P2", {w.Xp2, w.Yp2}}};
  QCOMPARE(plot.points.size(), std::size_t{4});
  for (const auto& [name, at] : plot.points) {
    const auto [north, east] = ground.at(name);
    // North up, east right, one scale; the drawing rounds to 0.01 unit.
    const double tolerance = 0.006 * plot.metresPerUnit;
    QVERIFY2(std::fabs(plot.east0 + at.x() * plot.metresPerUnit - east) <= tolerance, qPrintable(name));
    QVERIFY2(std::fabs(plot.north0 - at.y() * plot.metresPerUnit - north) <= tolerance, qPrintable(name));
    QVERIFY(at.x() > 0 && at.x() < kPlotWidthUnits && at.y() > 0 && at.y() < kPlotHeightUnits);
  }
}

// Whether the ellipses' blue stroke passes within two pixels of `at`.
bool strokeNear(const QImage& image, QPointF at) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint p(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
      if (!image.rect().contains(p)) continue;
      const QColor c = image.pixelColor(p);
      if (c.blue() > 150 && c.red() < 100 && c.green() < 130) return true;
    }
  return false;
}

// The error ellipses as Qt's SVG renderer draws them: the semi-axes at
// the stated magnification and scale, the major axis at the azimuth φ.
void checkEllipsesDrawn(const Report& report) {
  const std::string svg = figurePlotSvg(report);
  const ReadPlot plot = readPlot(svg);
  const auto factorAt = plot.stated.indexOf(QStringLiteral("误差椭圆放大 "));
  QVERIFY2(factorAt > 0, qPrintable(plot.stated));
  const double factor = plot.stated.mid(factorAt + 7).section(' ', 0, 0).toDouble();
  QVERIFY(factor > 0);
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  QVERIFY(renderer.isValid());
  QImage image(int(kPlotWidthUnits), int(kPlotHeightUnits), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, kPlotWidthUnits, kPlotHeightUnits));
  }
  for (int k = 0; k < 2; ++k) {
    const QString id = k == 0 ? QStringLiteral("P1") : QStringLiteral("P2");
    const ErrorEllipse& e = report.statistics->ellipse[k];
    QVERIFY2(plot.ellipseAxes.count(id), qPrintable(id));
    const QPointF axes = plot.ellipseAxes.at(id);
    const double unitsPerMm = factor / 1000 / plot.metresPerUnit;
    QVERIFY(std::fabs(axes.x() - e.a * unitsPerMm) <= 0.006);
    QVERIFY(std::fabs(axes.y() - e.b * unitsPerMm) <= 0.006);
    // Drawn by Qt's SVG renderer at one pixel per unit: the ends of both
    // axes lie on the stroke, the major one at the azimuth φ (north up).
    const QPointF centre = plot.points.at(id);
    const double rad = e.phi * M_PI / 180;
    const QPointF major(std::sin(rad), -std::cos(rad)), minor(std::cos(rad), std::sin(rad));
    for (const QPointF& end : {centre + major * axes.x(), centre - major * axes.x(),
                               centre + minor * axes.y(), centre - minor * axes.y()})
      QVERIFY2(strokeNear(image, end), qPrintable(QStringLiteral("%1: no stroke at (%2, %3), φ %4°")
                                                      .arg(id).arg(end.x()).arg(end.y()).arg(e.phi)));
  }
}

QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The drawn length of the red base line on a page rendered at `dpi`, in
// millimetres: the extent of its red pixels along the line.
double redLineMillimetres(const QImage& page, double dpi) {
  std::vector<QPointF> red;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      // Red, or red blended with the white paper or a black point at the ends.
      if (c.red() - std::max(c.green(), c.blue()) > 50) red.emplace_back(x + 0.5, y + 0.5);
    }
  if (red.size() < 10) return 0;
  // The line's direction from its two farthest-apart pixels along x or y.
  auto [minX, maxX] = std::minmax_element(red.begin(), red.end(),
                                          [](auto a, auto b) { return a.x() < b.x(); });
  auto [minY, maxY] = std::minmax_element(red.begin(), red.end(),
                                          [](auto a, auto b) { return a.y() < b.y(); });
  QPointF from = *minX, to = *maxX;
  if (maxY->y() - minY->y() > maxX->x() - minX->x()) from = *minY, to = *maxY;
  const QPointF d = to - from;
  const double length = std::hypot(d.x(), d.y());
  const QPointF u = d / length;
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (const QPointF& p : red) {
    const double t = QPointF::dotProduct(p - from, u);
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  return (hi - lo) / dpi * 25.4;
}

QString pdfPages(const QString& path) {
  QProcess pdfinfo;
  pdfinfo.start(QStringLiteral("pdfinfo"), {path});
  if (!pdfinfo.waitForFinished(30000)) return QStringLiteral("pdfinfo did not finish");
  const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                         .match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1) : QString::fromUtf8(pdfinfo.readAllStandardError());
}

}  // namespace

class ReportWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;

 private slots:
  void initTestCase() {
    kestavo::window::testing::setUpOffscreenTests();
    QVERIFY(folder_.isValid());
  }

  void theFiveFiguresAreDrawnToTheirStatedScale() {
    for (const auto& real : kestavo::testing::kRealFigures) {
      const Report report = buildReport(kestavo::testing::jobFigure(real), 1, Grade::None, "", "0");
      QVERIFY(report.hasCoordinates());
      checkDrawnToScale(report);
      checkEllipsesDrawn(report);
      if (QTest::currentTestFailed()) qWarning() << real.name;
    }
  }

  // The printed page's drawing is at the scale the page states: the base
  // line measured on the rendered PDF page, times the scale, is AB.
  void thePdfsDrawingIsAtItsStatedScale() {
    constexpr double kDpi = 300;
    int n = 0;
    for (const auto& real : kestavo::testing::kRealFigures) {
      // Without a grade: no 超限 in red on the page beside the line.
      const Report report = buildReport(kestavo::testing::jobFigure(real), 1, Grade::None, "", "0");
      const QString pdf = folder_.filePath(QStringLiteral("scale-%1.pdf").arg(++n));
      QVERIFY(exportPdf(std::span(&report, 1), pdf));
      // The page that holds the drawing, which states its scale.
      const QStringList pages = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
      const QRegularExpression scaleText(QStringLiteral("比例尺 1:(\\d+)"));
      const auto onPage = std::find_if(pages.begin(), pages.end(),
                                       [&](const QString& t) { return scaleText.match(t).hasMatch(); });
      QVERIFY2(onPage != pages.end(), real.name);
      const double scale = scaleText.match(*onPage).captured(1).toDouble();
      const QString number = QString::number(onPage - pages.begin() + 1);
      const QString png = folder_.filePath(QStringLiteral("scale-%1").arg(n));
      run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                                       QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                       QStringLiteral("-singlefile"), pdf, png});
      const QImage page(png + QStringLiteral(".png"));
      QVERIFY2(!page.isNull(), real.name);
      const double drawn = redLineMillimetres(page, kDpi);
      const double ground = drawn / 1000 * scale;
      const double ab = std::hypot(report.work.Xb - report.work.Xa, report.work.Yb - report.work.Ya);
      // Within 0.5 %, as a reviewer measures it with a ruler.
      QVERIFY2(std::fabs(ground / ab - 1) < 0.005,
               qPrintable(QStringLiteral("%1: %2 mm at 1:%3 is %4 m, AB is %5 m")
                              .arg(real.name).arg(drawn).arg(scale).arg(ground).arg(ab)));
    }
  }

  // The project details and the sign-off on the printed page.
  void thePdfHoldsTheProjectDetailsAndTheSignOff() {
    Figure f = kestavo::testing::jobFigure(kestavo::testing::kRealFigures[1]);
    f[Detail::Project] = "城东控制网";
    f[Detail::Observer] = "张三";
    f[Detail::Checker] = "李四";
    const Report report = buildReport(f, 1, Grade::Fourth, "", "0");
    const QString pdf = folder_.filePath(QStringLiteral("details.pdf"));
    QVERIFY(exportPdf(std::span(&report, 1), pdf));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* shown : {"项目名称：城东控制网", "观测者：张三", "检查者", "李四", "审核者", "附录：窗口显示"})
      QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
    // As many pages as the report takes, the sign-off whole on one of them.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pdfPages(pdf), QString::number(pages.size()));
    QVERIFY(pages.size() > 1);
    const auto signOff = std::find_if(pages.begin(), pages.end(),
                                      [](const QString& t) { return t.contains(QStringLiteral("签署")); });
    QVERIFY(signOff != pages.end());
    for (const char* role : {"计算者", "检查者", "审核者"}) QVERIFY2(signOff->contains(QString::fromUtf8(role)), role);
  }

  void figuresOfAnySizeFitTheDrawing() {
    // The same figure shrunk to a 15 m base and grown to a 150 km one.
    for (const char* xb : {"2000.015", "152000"}) {
      Figure f = kestavo::testing::jobFigure(kestavo::testing::kRealFigures[4]);
      f[Column::Xa] = "2000";
      f[Column::Ya] = "500";
      f[Column::Xb] = xb;
      f[Column::Yb] = "500.004";
      const Report report = buildReport(f, 1, Grade::None, "", "0");
      QVERIFY2(report.hasCoordinates(), report.message.c_str());
      checkDrawnToScale(report);
    }
  }

  void panelDrawsTheFigureAndTheReportWindowHandsItIn() {
    JobWindow w(folder_.filePath(QStringLiteral("job.csv")));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Job job;
    for (int i = 0; i < 3; ++i)
      job.figures.push_back(kestavo::testing::jobFigure(kestavo::testing::kRealFigures[i]));
    job.figures[1][Column::Name] = "<b>西岭</b> & \"东\"";
    QFile file(folder_.filePath(QStringLiteral("three.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(writeJobFile(job)));
    file.close();
    QVERIFY(w.openPath(file.fileName()));

    QVERIFY(!w.panel().plot()->renderer()->isValid());
    const QSize size = w.size();
    w.panel().findChild<QComboBox*>(QStringLiteral("Grade"))->setCurrentIndex(2);  // 三等
    QCOMPARE(w.panel().grade(), Grade::Third);
    QTest::mouseClick(w.panel().calculateButton(), Qt::LeftButton);
    QTRY_VERIFY(w.panel().plot()->renderer()->isValid());
    QCOMPARE(w.size(), size);  // the drawing had its place

    // 报告… opens the report of the job's three figures.
    QTest::mouseClick(w.panel().reportButton(), Qt::LeftButton);
    ReportWindow* report = nullptr;
    QTRY_VERIFY((report = w.findChild<ReportWindow*>()) != nullptr);
    QTRY_VERIFY(report->isVisible());
    QCOMPARE(report->reports().size(), std::size_t{3});
    const QString shown = report->findChild<QTextBrowser*>(QStringLiteral("ReportView"))->toPlainText();
    QVERIFY(shown.contains(QStringLiteral("Kestavo 大地四边形平差成果")));
    QVERIFY(shown.contains(QStringLiteral("图形：<b>西岭</b> & \"东\"")));
    QVERIFY(shown.contains(QStringLiteral("等级：三等")));
    QVERIFY(shown.contains(QStringLiteral("1/131348")));

    const QString pdf = folder_.filePath(QStringLiteral("report.pdf"));
    QVERIFY(report->exportPdfTo(pdf));
    QCOMPARE(report->status(), QStringLiteral("已保存 PDF 到 %1。").arg(QDir::toNativeSeparators(pdf)));
    // Each figure from a new page.
    const QStringList pages = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    QCOMPARE(std::count_if(pages.begin(), pages.end(),
                           [](const QString& t) { return t.startsWith(QStringLiteral("Kestavo 大地四边形平差成果")); }),
             3);
    // Every word of every page within the paper's margins (A4, 20 mm).
    {
      const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
      const QRegularExpression word(
          QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""));
      constexpr double kPageWidth = 595.28, kPageHeight = 841.89, kMargin = 20 / 25.4 * 72 - 0.5;  // points
      int words = 0;
      for (auto m = word.globalMatch(boxes); m.hasNext(); ++words) {
        const auto w = m.next();
        QVERIFY2(w.captured(1).toDouble() >= kMargin && w.captured(2).toDouble() >= kMargin &&
                     w.captured(3).toDouble() <= kPageWidth - kMargin &&
                     w.captured(4).toDouble() <= kPageHeight - kMargin,
                 qPrintable(w.captured(0)));
      }
      QVERIFY(words > 300);
    }
    // The window shows each figure's drawing, and 复制 copies every
    // figure's report.
    auto* view = report->findChild<QTextBrowser*>(QStringLiteral("ReportView"));
    for (int i = 0; i < 3; ++i) {
      const QVariant image = view->document()->resource(QTextDocument::ImageResource,
                                                        QUrl(QStringLiteral("kestavo-plot:%1").arg(i)));
      QVERIFY2(image.canConvert<QImage>() && !image.value<QImage>().isNull(), "a drawing is missing");
      QVERIFY(view->toHtml().contains(QStringLiteral("kestavo-plot:%1").arg(i)));
    }
    // The hand-over files: each written, each saying where it went.
    const QString xlsx = folder_.filePath(QStringLiteral("three.xlsx"));
    QVERIFY(report->saveXlsxTo(xlsx));
    QCOMPARE(report->status(), QStringLiteral("已保存 Excel 到 %1。").arg(QDir::toNativeSeparators(xlsx)));
    QFile book(xlsx);
    QVERIFY(book.open(QIODevice::ReadOnly));
    QVERIFY(book.read(2) == "PK");
    const QString dxf = folder_.filePath(QStringLiteral("three.dxf"));
    QVERIFY(report->saveDxfTo(dxf));
    QFile drawing(dxf);
    QVERIFY(drawing.open(QIODevice::ReadOnly));
    // Each figure's four points, as symbols: the first and third figure's
    // P1, B, P2, A stand elsewhere, so each is drawn.
    QCOMPARE(drawing.readAll().count("\r\nINSERT\r\n"), 12);
    const QString dat = folder_.filePath(QStringLiteral("three.dat"));
    QVERIFY(report->saveCoordinatesTo(dat, TextEncoding::Gb18030));
    QVERIFY(report->status().startsWith(QStringLiteral("已保存坐标文件到 %1。").arg(QDir::toNativeSeparators(dat))));
    // The new points of a figure that does not pass are left out, and the
    // status line says so.
    const auto rejected = std::count_if(report->reports().begin(), report->reports().end(),
                                        [](const Report& r) { return !rejection(r).empty(); });
    QCOMPARE(report->status().count(QStringLiteral("未写出未通过的图形")), rejected);
    QFile points(dat);
    QVERIFY(points.open(QIODevice::ReadOnly));
    const std::string gb = points.readAll().toStdString();
    QCOMPARE(std::count(gb.begin(), gb.end(), '\n'), 12 - 2 * rejected);
    QCOMPARE(gb18030ToUtf8(gb).value_or("").substr(0, gb.find(',')), std::string(gb.substr(0, gb.find(','))));
    report->copyToClipboard();
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied.count(QStringLiteral("Kestavo 大地四边形平差成果")), 3);
    for (const Report& r : report->reports()) QVERIFY(copied.contains(QString::fromStdString("图形：" + r.title())));

    const QString csv = folder_.filePath(QStringLiteral("report.csv"));
    QVERIFY(report->saveCsvTo(csv));
    QCOMPARE(report->status(), QStringLiteral("已保存 CSV 到 %1。").arg(QDir::toNativeSeparators(csv)));
    // A file that cannot be written says so, and where.
    const QString nowhere = folder_.filePath(QStringLiteral("no-such-folder/x/report.csv"));
    QFile(folder_.filePath(QStringLiteral("no-such-folder"))).open(QIODevice::WriteOnly);  // a file, not a folder
    QVERIFY(!report->saveCsvTo(nowhere));
    QVERIFY2(report->status().startsWith(QStringLiteral("无法保存 CSV 到 ")), qPrintable(report->status()));
    QFile saved(csv);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().toStdString(), reportCsv(report->reports()));

    const QString html = folder_.filePath(QStringLiteral("report.html"));
    QVERIFY(report->saveHtmlTo(html));
    QFile page(html);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray htmlBytes = page.readAll();
    QCOMPARE(htmlBytes.count("<svg "), 3);
    QVERIFY(!htmlBytes.contains("<b>西岭"));
    report->close();

    // Ctrl+R opens it from the main window as well.
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    QTRY_VERIFY(w.findChildren<ReportWindow*>().size() >= 1);
  }
};

QTEST_MAIN(ReportWindowTest)
#include "report_window_test.moc"
