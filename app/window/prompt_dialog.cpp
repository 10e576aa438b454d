#include "app/window/prompt_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestavo::window {
namespace {

constexpr int kMessageWidthPixels = 420;  // the longest question in about three lines

}  // namespace

PromptDialog::PromptDialog(const QString& message, QWidget* parent, const QString& held)
    : QDialog(parent), message_(new QLabel(message, this)), reply_(new QLineEdit(held, this)) {
  setObjectName(QStringLiteral("PromptDialog"));
  setWindowTitle(QStringLiteral("Kestavo"));
  setModal(true);
  // The main window's yellow is its own; the prompt looks like any dialog.
  setPalette(QApplication::palette());
  setFont(QApplication::font());

  message_->setObjectName(QStringLiteral("message"));
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  message_->setMinimumWidth(kMessageWidthPixels);
  reply_->setObjectName(QStringLiteral("reply"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The prompts' own words ("按 Enter 键或 OK 键") name the buttons: they
  // keep their English texts whatever Qt's translation would make of them.
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message_);
  layout->addWidget(reply_);
  layout->addWidget(buttons);
  reply_->setFocus();
}

std::optional<QString> PromptDialog::askOnce(const QString& message, QWidget* parent,
                                             QString& held) {
  PromptDialog dialog(message, parent, held);
  if (dialog.exec() == QDialog::Accepted) return dialog.reply_->text();
  held = dialog.reply_->text();
  return std::nullopt;
}

}  // namespace kestavo::window
