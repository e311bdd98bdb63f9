#include "app/dialogs/call_sign_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/dialogs/dialog_fields.h"
#include "app/framework/modal.h"
#include "converter/process_values.h"
#include "platform/message_box.h"

namespace {

constexpr int kMaxCallSign = 10;
constexpr int kMinCallSign = 3;
constexpr const char* kNoCallSign = "*****";

}  // namespace

CCallSignDlg::CCallSignDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("CALL"));
  auto* layout = new QFormLayout(this);
  size_ = korva::ui::NewFieldEdit(this, 1028);
  horizontal_ = korva::ui::NewFieldEdit(this, 1027);
  vertical_ = korva::ui::NewFieldEdit(this, 1026);
  call_sign_ = korva::ui::NewFieldEdit(this, 1030);
  call_sign_->setMaxLength(kMaxCallSign);
  layout->addRow(tr("Rufzeichengröße:"), size_);
  layout->addRow(tr("Rufzeichenposition Horizontal:"), horizontal_);
  layout->addRow(tr("Rufzeichenposition Vertical:"), vertical_);
  layout->addRow(tr("Rufzeichen:"), call_sign_);
  layout->addRow(korva::ui::NewOkCancel(this));
  call_sign_->setFocus();
}

int CCallSignDlg::DoModal() {
  size_->setText(QString::number(size));
  horizontal_->setText(QString::number(horizontal));
  vertical_->setText(QString::number(vertical));
  call_sign_->setText(QString::fromStdString(callSign));
  return korva::ui::RunModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CCallSignDlg::accept() {
  int s = 0, h = 0, v = 0;
  std::string call;
  if (!korva::ui::ReadIntField(size_, 20, 72, s) || !korva::ui::ReadIntField(horizontal_, 10, 220, h) ||
      !korva::ui::ReadIntField(vertical_, 50, 250, v) || !korva::ui::ReadTextField(call_sign_, kMaxCallSign, call)) {
    return;
  }
  size = s;
  horizontal = h;
  vertical = v;
  callSign = call;
  QDialog::accept();
}

namespace korva::ui {

void RunCallSignCommand(korva::Settings& settings) {
  if (korva::CallSign == kNoCallSign) korva::CallSign.clear();
  CCallSignDlg dialog;
  dialog.size = settings.call_height;
  dialog.horizontal = settings.call_pos_x;
  dialog.vertical = settings.call_pos_y;
  dialog.callSign = korva::CallSign;
  if (dialog.DoModal() != IDOK) return;
  settings.call_height = dialog.size;
  settings.call_pos_x = dialog.horizontal;
  settings.call_pos_y = dialog.vertical;
  korva::CallSign = dialog.callSign;
  if (QString::fromStdString(korva::CallSign).size() < kMinCallSign) korva::CallSign = kNoCallSign;
}

}  // namespace korva::ui
