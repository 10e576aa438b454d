#include "app/window/details_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestavo::window {

DetailsDialog::DetailsDialog(const Figure& figure, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DetailsDialog"));
  setWindowTitle(QStringLiteral("项目信息"));
  auto* form = new QFormLayout;
  for (const auto& info : detailSpecs()) {
    if (chosenElsewhere(info.detail)) continue;  // chosen in the panel
    auto* edit = new QLineEdit(QString::fromStdString(figure[info.detail]), this);
    edit->setObjectName(QString::fromUtf8(info.control));
    edit->setAccessibleName(QString::fromUtf8(info.label));
    edit->setMinimumWidth(260);
    form->addRow(QString::fromUtf8(info.label), edit);
    fields_[detailIndex(info.detail)] = edit;
  }
  every_ = new QCheckBox(QStringLiteral("用于全部图形"), this);
  every_->setObjectName(QStringLiteral("DetailsEveryFigure"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(every_);
  layout->addWidget(buttons);
}

std::array<std::string, kDetailCount> DetailsDialog::details() const {
  std::array<std::string, kDetailCount> out{};
  for (int d = 0; d < kDetailCount; ++d)
    if (fields_[d]) out[d] = fields_[d]->text().toStdString();
  return out;
}

bool DetailsDialog::everyFigure() const { return every_->isChecked(); }

}  // namespace kestavo::window
