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

  // The reply as typed on OK. Cancel, Escape or closing the prompt ask
  // whether to give up the calculation: nullopt when the user does, else
  // the same prompt opens again with the text its entry line held.
  static std::optional<QString> ask(const QString& message, QWidget* parent);

  QLabel* messageLabel() const { return message_; }
  QLineEdit* replyEdit() const { return reply_; }

 private:
  QLabel* message_;
  QLineEdit* reply_;
};

}  // namespace kestavo::window
