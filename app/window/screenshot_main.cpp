// Renders the main window with its job panel after the worked run of the
// manual into a PNG, and optionally the report of a realistic figure (the
// first of the independent transcription's, graded 四等) into a PDF:
//   kestavo_screenshot FILE.png [REPORT.pdf]
// Run on the offscreen platform by scripts/screenshot; the job is kept in a
// temporary folder.
#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "app/window/job_panel.h"
#include "app/window/job_window.h"
#include "app/window/report_document.h"
#include "report/job_report.h"
#include "app/window/window_style.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: kestavo_screenshot FILE.png [REPORT.pdf]\n");
    return 2;
  }
  kestavo::window::setUpApplication(app);
  QTemporaryDir folder;
  kestavo::window::JobWindow window(folder.filePath(QStringLiteral("job.csv")));
  window.show();

  // The worked run, typed into the table and calculated from it.
  const char* worked[] = {"示例",    "1000",    "1000",    "1000",    "2000",    "P1",
                          "B",       "P2",      "A",       "45.0004", "45.0000", "45.0000",
                          "45.0000", "45.0000", "45.0000", "45.0000", "45.0002"};
  for (int c = 0; c < kestavo::kColumnCount; ++c)
    window.session().editCell(static_cast<kestavo::Column>(c), worked[c]);
  window.panel().refresh();
  window.panel().calculateButton()->click();

  app.processEvents();
  if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  if (argc == 3) {
    const char* real[] = {"东山",     "3512345.678", "39487654.321", "3513537.903", "39488602.660",
                          "北岭",     "乙",          "南岗",         "甲",          "52.00021",
                          "36.54357", "25.05259",    "65.59592",     "48.00017",    "40.54345",
                          "56.05238", "35.00022"};
    kestavo::Figure figure;
    for (int c = 0; c < kestavo::kColumnCount; ++c) figure.values[c] = real[c];
    // The details a reviewer signs by; the checker and reviewer sign by hand.
    figure[kestavo::Detail::Project] = "城东控制网";
    figure[kestavo::Detail::Grid] = "CGCS2000 3° 带 中央子午线 117°";
    figure[kestavo::Detail::Instrument] = "全站仪 TS60 No.3012";
    figure[kestavo::Detail::Observer] = "张三";
    figure[kestavo::Detail::Observed] = "2026-11-20";
    figure[kestavo::Detail::Computer] = "李四";
    const kestavo::Report report = kestavo::buildReport(
        figure, 1, kestavo::Grade::Fourth, kestavo::localDateTime(), kestavo::programVersion());
    if (!kestavo::window::exportPdf(std::span(&report, 1), QString::fromLocal8Bit(argv[2]))) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
  }
  return 0;
}
