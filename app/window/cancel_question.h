#pragma once
#include <QDialog>

class QPushButton;

namespace kestavo::window {

// Asked when a prompt is cancelled: give up the calculation, or go on
// entering. Going on is the default, and Escape or closing the question
// mean it too, so that two slips in a row never lose work.
class CancelQuestion : public QDialog {
  Q_OBJECT

 public:
  explicit CancelQuestion(QWidget* parent);

  // True when the user chose "放弃计算".
  static bool abandon(QWidget* parent);

  QPushButton* abandonButton() const { return abandon_; }
  QPushButton* continueButton() const { return continue_; }

 private:
  QPushButton* abandon_;
  QPushButton* continue_;
};

}  // namespace kestavo::window
