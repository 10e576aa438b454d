// Kestavo: the main window with the job beside it, waiting for Calculate or End.
#include <QApplication>

#include "app/window/job_window.h"
#include "app/window/window_style.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  kestavo::window::setUpApplication(app);
  kestavo::window::JobWindow window(kestavo::window::defaultStorePath());
  window.show();
  return app.exec();
}
