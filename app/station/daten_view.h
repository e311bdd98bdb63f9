// CDatenView: the station database window, a form over the station list.
// Leaving the call-sign field looks the station up (or prepares a new one),
// SAVE stores it, leaving a picture field previews that picture, OPEN and
// OPEN2 open it as a picture document. At most one such window exists;
// while it is worked in, reception does not restart and the receive window
// stays behind it.
#pragma once

#include <QImage>
#include <QMetaObject>

#include <array>
#include <string>

#include "app/framework/view.h"
#include "station/station_form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace korva::ui {
class DocTemplate;
}

class CDatenView : public korva::ui::View {
  Q_OBJECT

 public:
  CDatenView();
  ~CDatenView() override;

  // Command 32853: opens the window (490 pixels wide, whatever "Fenster"
  // says) or brings the open one to the front.
  static void OpenOrActivate(korva::ui::DocTemplate& stationTemplate, int& windowWidth);
  static bool WindowOpen();
  // The same, then the form shows the station of `callSign` as leaving
  // the call-sign field after typing it would: the stored station, or a new
  // one with today's date.
  static CDatenView* OpenOn(korva::ui::DocTemplate& stationTemplate, int& windowWidth, const std::string& callSign);

  void OnInitialUpdate() override;
  void OnActivateView(bool activate, korva::ui::View* activated, korva::ui::View* deactivated) override;
  void OnDestroyFrame() override;

  // The form's handlers, as the controls trigger them.
  void OnKillFocusCallSign();
  void OnKillFocusPicture(int index);
  void OnSave();
  void OnOpenPicture(int index);

  // Moves the controls' values into the form strings (true) or back.
  void UpdateData(bool saveAndValidate);
  korva::StationForm& Form() { return form_; }
  const QImage& PreviewImage(int index) const { return previews_[index]; }

  static constexpr int kPreviewWidth = 200, kPreviewHeight = 150;
  static constexpr int kPreviewLeft = 270, kPreview1Top = 15, kPreview2Top = 205;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void FocusChanged(QWidget* old, QWidget* now);
  void ShowPreview(int index);
  void PaintPreviews(QPainter& painter) const;

  korva::StationForm form_;
  std::array<QImage, 2> previews_;
  QWidget* page_ = nullptr;
  QLineEdit* call_sign_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* qth_ = nullptr;
  QLineEdit* dok_ = nullptr;
  QLineEdit* date_ = nullptr;
  std::array<QLineEdit*, 2> pictures_{};
  QPlainTextEdit* remark_ = nullptr;
  int remark_limit_ = 0;
  QMetaObject::Connection focus_connection_;
};
