#include "app/window/cancel_question.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestavo::window {

CancelQuestion::CancelQuestion(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CancelQuestion"));
  setWindowTitle(QStringLiteral("Kestavo"));
  setModal(true);
  setPalette(QApplication::palette());
  setFont(QApplication::font());

  auto* message = new QLabel(QStringLiteral("要放弃这次计算吗？已经显示的数值保持不变。"), this);
  message->setObjectName(QStringLiteral("message"));
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(this);
  abandon_ = buttons->addButton(QStringLiteral("放弃计算"), QDialogButtonBox::AcceptRole);
  continue_ = buttons->addButton(QStringLiteral("继续输入"), QDialogButtonBox::RejectRole);
  abandon_->setObjectName(QStringLiteral("abandon"));
  continue_->setObjectName(QStringLiteral("continue"));
  // Enter presses the button that has the focus: "继续输入" as the question
  // opens, "放弃计算" once the user has moved to it.
  abandon_->setAutoDefault(true);
  continue_->setAutoDefault(true);
  continue_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message);
  layout->addWidget(buttons);
  continue_->setFocus();
}

bool CancelQuestion::abandon(QWidget* parent) {
  CancelQuestion question(parent);
  return question.exec() == QDialog::Accepted;
}

}  // namespace kestavo::window
