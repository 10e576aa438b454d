#include "app/window/commands.h"

#include <QMessageBox>

#include "app/calculation.h"

namespace kestavo::window {

void calculateCommand(FormPort& form, QWidget* window) {
  try {
    runCalculation(form);
  } catch (const CalculationStopped& stop) {
    showStop(stop.what(), window);
  } catch (const CalculationCancelled&) {
    // The user chose to give up: the fields stay as they are, nothing to tell.
  }
}

void showStop(const std::string& message, QWidget* window) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Kestavo"), QString::fromStdString(message),
                  QMessageBox::Ok, window);
  box.setObjectName(QStringLiteral("StopMessage"));
  box.exec();
}

void endCommand(FormPort& form) { form.endProgram(); }

}  // namespace kestavo::window
