#pragma once
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

namespace kestavo::window {

// The modal prompt: the whole message, word-wrapped, an empty entry line
// with the focus, OK (also Enter) and Cancel.
class PromptDialog : public QDialog {
  Q_OBJECT

 public:
  // held: what the entry line holds when it opens (empty for a new prompt).
  PromptDialog(const QString& message, QWidget* parent, const QString& held = {});

  // The reply as typed on OK; nullopt on Cancel, Escape or close, with
  // `held` set to what the entry line held then.
  static std::optional<QString> askOnce(const QString& message, QWidget* parent, QString& held);

  QLabel* messageLabel() const { return message_; }
  QLineEdit* replyEdit() const { return reply_; }

 private:
  QLabel* message_;
  QLineEdit* reply_;
};

}  // namespace kestavo::window
