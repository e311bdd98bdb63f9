#include "app/dialogs/font_choice_dialog.h"

#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

#include "app/dialogs/dialog_fields.h"
#include "app/framework/modal.h"
#include "platform/message_box.h"

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kDotsPerInch = 96.0;
constexpr int kFaceNameMax = 31;

// The colours a font choice offers, as the platform's font dialog had them.
struct NamedColour {
  const char* name;
  COLORREF value;
};
constexpr NamedColour kColours[] = {
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Schwarz"), RGB(0, 0, 0)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Dunkelrot"), RGB(128, 0, 0)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Grün"), RGB(0, 128, 0)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Oliv"), RGB(128, 128, 0)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Marineblau"), RGB(0, 0, 128)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Violett"), RGB(128, 0, 128)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Blaugrün"), RGB(0, 128, 128)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Grau"), RGB(128, 128, 128)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Silber"), RGB(192, 192, 192)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Rot"), RGB(255, 0, 0)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Hellgrün"), RGB(0, 255, 0)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Gelb"), RGB(255, 255, 0)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Blau"), RGB(0, 0, 255)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Fuchsie"), RGB(255, 0, 255)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Aqua"), RGB(0, 255, 255)},
    {QT_TRANSLATE_NOOP("CFontChoiceDlg", "Weiß"), RGB(255, 255, 255)},
};

QIcon Swatch(COLORREF value) {
  QPixmap pixmap(16, 12);
  pixmap.fill(QColor(GetRValue(value), GetGValue(value), GetBValue(value)));
  return QIcon(pixmap);
}

}  // namespace

namespace korva::ui {

QFont QFontOf(const korva::LogicalFont& font) {
  QFont q(QString::fromStdString(font.face_name));
  if (font.height != 0) q.setPointSizeF(std::abs(font.height) * kPointsPerInch / kDotsPerInch);
  q.setWeight(static_cast<QFont::Weight>(font.weight > 0 ? std::clamp<int>(font.weight, 1, 1000) : QFont::Normal));
  q.setItalic(font.italic != 0);
  q.setUnderline(font.underline != 0);
  q.setStrikeOut(font.strike_out != 0);
  return q;
}

void StoreFont(const QFont& qfont, korva::LogicalFont& font) {
  font.face_name = qfont.family().left(kFaceNameMax).toStdString();
  const double pixels = qfont.pixelSize() > 0 ? qfont.pixelSize() : qfont.pointSizeF() * kDotsPerInch / kPointsPerInch;
  font.height = -static_cast<LONG>(std::lround(pixels));
  font.weight = qfont.weight();
  font.italic = qfont.italic() ? 1 : 0;
  font.underline = qfont.underline() ? 1 : 0;
  font.strike_out = qfont.strikeOut() ? 1 : 0;
}

}  // namespace korva::ui

CFontChoiceDlg::CFontChoiceDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Schriftart"));
  auto* layout = new QVBoxLayout(this);
  chooser_ = new QFontDialog(this);
  chooser_->setWindowFlags(Qt::Widget);
  chooser_->setOptions(QFontDialog::NoButtons | QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
  layout->addWidget(chooser_);
  // Enter and Escape inside the chooser end it as a dialog of its own: they
  // are meant for this one.
  connect(chooser_, &QDialog::accepted, this, &QDialog::accept);
  connect(chooser_, &QDialog::rejected, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  colours_ = new QComboBox(this);
  colours_->setObjectName(QStringLiteral("colour"));
  for (const NamedColour& c : kColours) colours_->addItem(Swatch(c.value), tr(c.name), c.value);
  auto* label = new QLabel(tr("&Farbe:"), this);
  label->setBuddy(colours_);
  row->addWidget(label);
  row->addWidget(colours_, 1);
  layout->addLayout(row);
  layout->addWidget(korva::ui::NewOkCancel(this));
}

void CFontChoiceDlg::ShowColour(COLORREF value) {
  int at = colours_->findData(value);
  if (at < 0) {
    // A colour chosen elsewhere (a colour dialog) keeps its own entry.
    colours_->addItem(Swatch(value), tr("Benutzerdefiniert"), value);
    at = colours_->count() - 1;
  }
  colours_->setCurrentIndex(at);
}

int CFontChoiceDlg::DoModal() {
  QFont shown = korva::ui::QFontOf(font);
  // A face this machine lacks (the default "Times New Roman") shows as the
  // face fontconfig draws it with, in its own style, not as the chooser's
  // first family.
  shown_family_ = QFontInfo(shown).family();
  shown.setFamily(shown_family_);
  chooser_->setCurrentFont(shown);
  ShowColour(colour);
  return korva::ui::RunModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CFontChoiceDlg::accept() {
  const std::string face = font.face_name;
  korva::ui::StoreFont(chooser_->currentFont(), font);
  // The face it was shown as stands for the face asked for: the profile keeps its name.
  if (chooser_->currentFont().family() == shown_family_) font.face_name = face;
  colour = colours_->currentData().toUInt();
  QDialog::accept();
}
