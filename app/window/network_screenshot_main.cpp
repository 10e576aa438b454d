// Renders the desktop network window after opening and calculating a
// network file into a PNG, for the README:
//   kestavo_network_screenshot NETWORK.txt FILE.png
// Run on the offscreen platform by scripts/screenshot; the network is kept
// in a temporary folder.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "app/window/network_window.h"
#include "app/window/window_style.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestavo_network_screenshot NETWORK.txt FILE.png\n");
    return 2;
  }
  kestavo::window::setUpApplication(app);
  QTemporaryDir folder;
  kestavo::window::NetworkWindow window(folder.filePath(QStringLiteral("network.txt")));
  window.show();
  if (!window.openPath(QString::fromLocal8Bit(argv[1])) || !window.calculate()) {
    std::fprintf(stderr, "%s\n", window.status().toLocal8Bit().constData());
    return 1;
  }
  app.processEvents();
  if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
