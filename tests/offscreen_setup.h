#pragma once
// What every window test does first on Qt's offscreen platform.
#include <QApplication>
#include <QString>

#include "app/window/window_style.h"

namespace kestavo::window::testing {

// The program's style and fonts; and quiet about the size hints that the
// offscreen platform cannot pass on for every dialog, which are nothing of ours.
inline void setUpOffscreenTests() {
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains("propagateSizeHints")) previous(type, context, message);
      });
  setUpApplication(*qApp);
}

}  // namespace kestavo::window::testing
