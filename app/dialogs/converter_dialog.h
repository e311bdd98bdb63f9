// CConverterDlg: "Soundkarte und PTT": which converter the program uses
// (the software converter on the sound card, the demo converter with its
// test pictures, or a converter box on a serial port), the sound devices
// it receives from and transmits on, how it keys the transmitter, and the
// rig behind Hamlib (profile section [Converter]). The devices and rigs
// are the ones korva-converter lists; OK checks the settings that changed
// with the converter first and keeps the dialog open while one fails.
#pragma once

#include <QDialog>
#include <QProcess>

#include "app/qt/converter_queries.h"
#include "converter/station_audio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The three converters a station may use, as the dialogs offer them.
enum class ConverterChoice { SoundCard, Demo, Box };
inline constexpr const char* kChoiceSoundCard = QT_TRANSLATE_NOOP("CConverterDlg", "Soundkarte (Software-Konverter)");
inline constexpr const char* kChoiceDemo = QT_TRANSLATE_NOOP("CConverterDlg", "Demo-Konverter mit Testbildern");
inline constexpr const char* kChoiceBox =
    QT_TRANSLATE_NOOP("CConverterDlg", "Konverter-Gerät an einer seriellen Schnittstelle");

class CConverterDlg : public QDialog {
  Q_OBJECT

 public:
  CConverterDlg(const QList<korva::ui::SoundDevice>& devices, const QList<korva::ui::RigModel>& rigs,
                QWidget* parent = nullptr);

  // IDOK with `station` changed, or IDCANCEL. What is unchanged against
  // `station` as it came in is not checked again.
  int DoModal(korva::StationAudio& station);
  // The choice the dialog opens with (a first start asks for one).
  void Preselect(ConverterChoice choice);

  void accept() override;

 private:
  korva::StationAudio Fields() const;
  void Show(const korva::StationAudio& station);
  void UpdateEnabled();
  void TestPtt();
  bool Refuse(QWidget* field, const QString& text);

  QComboBox* choice_;
  QComboBox* input_;
  QComboBox* output_;
  QComboBox* ptt_;
  QLineEdit* ptt_port_;
  QLineEdit* rigctld_;
  QComboBox* rig_;
  QSpinBox* rig_speed_;
  QSpinBox* lead_;
  QPushButton* test_;
  QLabel* test_result_;
  QProcess test_process_;
  korva::StationAudio before_;
  korva::StationAudio chosen_;
  bool preselected_ = false;
};

// Einstellungen -> Soundkarte und PTT: edits the profile's [Converter];
// true when the operator changed it.
bool EditStationAudio(QWidget* parent, ConverterChoice* preselect = nullptr);
