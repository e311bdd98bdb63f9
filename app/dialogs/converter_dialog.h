// CConverterDlg: the software converter on the air: the sound devices it
// receives from and transmits on, how it keys the transmitter, and the rig
// behind Hamlib (profile section [Converter]). The converter takes the
// settings when it is next started by the run command.
#pragma once

#include <QDialog>

#include "converter/station_audio.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

class CConverterDlg : public QDialog {
  Q_OBJECT

 public:
  // `devices`: the sound devices the converter offers (its --list-devices
  // lines), shown as choices; any name may be typed as well.
  CConverterDlg(const QStringList& devices, QWidget* parent = nullptr);

  // IDOK with `station` changed, or IDCANCEL.
  int DoModal(korva::StationAudio& station);

 private:
  QComboBox* input_;
  QComboBox* output_;
  QComboBox* ptt_;
  QSpinBox* rig_;
  QLineEdit* rig_port_;
  QSpinBox* rig_speed_;
  QSpinBox* lead_;
};

// The device names korva-converter lists (beside the program), or none.
QStringList ConverterSoundDevices();

// Einstellungen -> Soundkarte und PTT: edits the profile's [Converter].
void EditStationAudio(QWidget* parent);
