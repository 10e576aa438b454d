#pragma once
// 项目信息…: the details a reviewer signs a figure's report by — project,
// coordinate system, instrument, observer and date, and the three who
// compute, check and review — for the current figure or, with
// "用于全部图形", for every figure of the job.
#include <QDialog>
#include <array>
#include <string>

#include "job/figure.h"

class QCheckBox;
class QLineEdit;

namespace kestavo::window {

class DetailsDialog : public QDialog {
  Q_OBJECT

 public:
  DetailsDialog(const Figure& figure, QWidget* parent);

  std::array<std::string, kDetailCount> details() const;
  bool everyFigure() const;

 private:
  std::array<QLineEdit*, kDetailCount> fields_{};
  QCheckBox* every_;
};

}  // namespace kestavo::window
