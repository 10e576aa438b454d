#include "app/window/commands.h"

#include <QMessageBox>
#include <QPushButton>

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

std::optional<OpenChoice> askOpenChoice(const std::string& question, QWidget* window) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("打开作业"), QString::fromStdString(question),
                  QMessageBox::NoButton, window);
  QPushButton* replace = box.addButton(QStringLiteral("替换当前作业"), QMessageBox::DestructiveRole);
  QPushButton* append = box.addButton(QStringLiteral("追加到当前作业"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  replace->setObjectName(QStringLiteral("openReplace"));
  append->setObjectName(QStringLiteral("openAppend"));
  cancel->setObjectName(QStringLiteral("openCancel"));
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == replace) return OpenChoice::Replace;
  if (box.clickedButton() == append) return OpenChoice::Append;
  return std::nullopt;
}

}  // namespace kestavo::window
