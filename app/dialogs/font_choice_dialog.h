// CFontChoiceDlg: the choice of the text font, scalable faces only, with
// style, size, the effects (underline, strike-out) and the text colour.
#pragma once

#include <QDialog>
#include <QFont>

#include "converter/settings.h"

class QComboBox;
class QFontDialog;

class CFontChoiceDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CFontChoiceDlg(QWidget* parent = nullptr);

  korva::LogicalFont font;
  COLORREF colour = 0;

  // Shows `font` and `colour`; on OK they hold the choice. IDOK or IDCANCEL.
  int DoModal();
  void accept() override;

  QFontDialog* Chooser() const { return chooser_; }
  QComboBox* Colours() const { return colours_; }

 private:
  void ShowColour(COLORREF value);

  QFontDialog* chooser_;
  QComboBox* colours_;
  QString shown_family_;
};

namespace korva::ui {

// A logical font as Qt sees it and back. Heights are pixels, taken at the
// 96 dots per inch of a standard screen, so a size chosen in points always
// gives the same glyphs on the picture.
QFont QFontOf(const korva::LogicalFont& font);
// Face, height, weight, italic, underline and strike-out of `qfont` into
// `font`; the other fields stay.
void StoreFont(const QFont& qfont, korva::LogicalFont& font);

}  // namespace korva::ui
