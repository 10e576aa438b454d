#pragma once
// Answers the modal dialogs of the real window with key events and clicks,
// as a user would; shared by the window tests.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <optional>

#include "app/window/cancel_question.h"
#include "app/window/prompt_dialog.h"

namespace kestavo::window::testing {

// Answers every modal prompt of a calculation with key events, as a user
// would, and records what each prompt showed. A reply is typed and then
// confirmed with Enter, unless it ends in one of these actions:
//   "<Escape>", "<Cancel>" (the button), "<Close>" (the title bar) on a
//   prompt, after the text before it has been typed;
//   "<放弃计算>", "<继续输入>" (clicks), "<Enter>", "<Escape>", "<Close>" on
//   the question that a cancelled prompt asks.
class PromptAnswerer : public QObject {
 public:
  // Lives for one calculation: a second answerer alive at the same time
  // would answer the same prompts.
  explicit PromptAnswerer(std::deque<QString> replies) : replies_(std::move(replies)) {
    connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
    timer_.start(1);
  }

  QStringList messages;
  QStringList stopMessages;
  int questions = 0;     // cancel questions asked
  QStringList problems;  // anything a prompt did wrong
  // Called with each prompt before it is answered.
  std::function<void(PromptDialog*)> onPrompt;

  bool done() const { return replies_.empty(); }

 private:
  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      stopMessages << box->text();
      box->accept();
      return;
    }
    // Each dialog is a new one, possibly at the address of the last one.
    if (modal == nullptr || modal->property("answered").toBool()) return;
    if (auto* question = qobject_cast<CancelQuestion*>(modal)) {
      question->setProperty("answered", true);
      answerQuestion(question);
    } else if (auto* dialog = qobject_cast<PromptDialog*>(modal)) {
      dialog->setProperty("answered", true);
      answerPrompt(dialog);
    }
  }

  // With no reply left the calculation is given up (the prompt cancelled,
  // the question answered 放弃计算), so that a test that went wrong ends.
  QString nextReply(const QString& asked, const char* wayOut) {
    if (replies_.empty()) {
      problems << "no reply left for: " + asked;
      return QString::fromUtf8(wayOut);
    }
    QString reply = replies_.front();
    replies_.pop_front();
    return reply;
  }

  void answerPrompt(PromptDialog* dialog) {
    check(dialog);
    if (onPrompt) onPrompt(dialog);
    QString reply = nextReply(dialog->messageLabel()->text(), "<Escape>");
    QString action = "<Enter>";
    if (const auto at = reply.indexOf('<'); at >= 0) {
      action = reply.mid(at);
      reply.truncate(at);
    }
    QLineEdit* edit = dialog->replyEdit();
    QTest::keyClicks(edit, reply);
    if (action != "<Enter>") cancelled_ = {dialog->messageLabel()->text(), edit->text()};
    if (action == "<Enter>")
      QTest::keyClick(edit, Qt::Key_Return);
    else if (action == "<Escape>")
      QTest::keyClick(edit, Qt::Key_Escape);
    else if (action == "<Cancel>")
      QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                        Qt::LeftButton);
    else if (action == "<Close>")
      dialog->close();
    else
      problems << "unknown prompt action " + action;
  }

  void answerQuestion(CancelQuestion* question) {
    ++questions;
    const auto* message = question->findChild<QLabel*>("message");
    if (question->windowTitle() != "Kestavo")
      problems << "question title " + question->windowTitle();
    if (!question->isModal()) problems << "question is not modal";
    if (message->text() != "要放弃这次计算吗？已经显示的数值保持不变。")
      problems << "question text " + message->text();
    if (!question->continueButton()->isDefault() || question->abandonButton()->isDefault())
      problems << "继续输入 is not the default";
    const QString action = nextReply(message->text(), "<放弃计算>");
    // Every answer but 放弃计算 reopens the cancelled prompt.
    const bool givesUp = action == "<放弃计算>" || action == "<Tab><Enter>";
    reopen_ = givesUp ? std::nullopt : cancelled_;
    if (action == "<放弃计算>")
      QTest::mouseClick(question->abandonButton(), Qt::LeftButton);
    else if (action == "<继续输入>")
      QTest::mouseClick(question->continueButton(), Qt::LeftButton);
    else if (action == "<Enter>")
      QTest::keyClick(question, Qt::Key_Return);
    else if (action == "<Tab><Enter>") {
      QTest::keyClick(question->focusWidget(), Qt::Key_Tab);
      QTest::keyClick(question->focusWidget(), Qt::Key_Return);
    } else if (action == "<Escape>")
      QTest::keyClick(question, Qt::Key_Escape);
    else if (action == "<Close>")
      question->close();
    else
      problems << "unknown question action " + action;
  }

  void check(PromptDialog* dialog) {
    QLabel* label = dialog->messageLabel();
    messages << label->text();
    if (!dialog->isModal()) problems << "prompt is not modal";
    if (dialog->windowTitle() != "Kestavo") problems << "title " + dialog->windowTitle();
    // A prompt starts empty, unless it is a cancelled one opened again:
    // then it has the same message and holds what its entry held.
    const QString held = reopen_ ? reopen_->second : QString();
    if (reopen_ && reopen_->first != label->text())
      problems << "reopened " + label->text() + " instead of " + reopen_->first;
    if (dialog->replyEdit()->text() != held)
      problems << "entry starts with '" + dialog->replyEdit()->text() + "', not '" + held + "'";
    reopen_.reset();
    if (!label->wordWrap() || label->height() < label->heightForWidth(label->width()))
      problems << "message not shown whole: " + label->text();
  }

  QTimer timer_;
  std::deque<QString> replies_;
  std::optional<std::pair<QString, QString>> cancelled_;  // message, entry text
  std::optional<std::pair<QString, QString>> reopen_;
};

}  // namespace kestavo::window::testing
