// Renders the main window with its job panel after the worked run of the
// manual into a PNG: kestavo_screenshot FILE. Run on the offscreen platform
// by scripts/screenshot; the job is kept in a temporary folder.
#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "app/window/job_panel.h"
#include "app/window/job_window.h"
#include "app/window/window_style.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestavo_screenshot FILE.png\n");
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
  return 0;
}
