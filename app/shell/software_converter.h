// The program's own converter: when the profile's [Converter] section says
// the converter is ours (or the command line asks for it), korva-converter
// is started before the port is opened and every COM port leads to it. It
// is watched: one that ends unasked is reported and started again (not
// over and over, see ConverterRestarts), one that cannot start is reported
// once with its reason, and the sound-card dialog's OK starts it again on
// the new settings. What it reports on its status channel goes to the
// status bar. A converter box on a serial port starts nothing.
#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <vector>

#include "app/core/converter_restarts.h"
#include "app/qt/converter_process.h"
#include "app/qt/status_reader.h"
#include "converter/station_audio.h"

class CKORVA32App;
class QWidget;

namespace korva::ui {

class SoftwareConverter : public QObject {
  Q_OBJECT

 public:
  // `forced`: ours whatever the profile says (the demo converter when it
  // names no sound card). `extra`: options the converter gets last.
  SoftwareConverter(CKORVA32App& app, bool forced, std::vector<std::string> extra);
  ~SoftwareConverter() override;

  // Start-up, before the port is opened: on a first start the question
  // which converter the station uses, then the converter when it is ours.
  // False when it should run and does not.
  bool StartUp(QWidget* parent);
  // Einstellungen -> Soundkarte und PTT; a change starts the converter
  // again on the new settings, or stops it for a box.
  void EditSettings(QWidget* parent);
  // At the end of the program, after the port has been closed.
  void Stop();

  bool Running() const { return process_.Running(); }
  // Tells the converter the FSK ID to send when the call sign or its
  // switch changed since it was last told (or started).
  void FollowFskId();
  // What the converter was last told (or started with).
  const std::string& ToldFskId() const { return told_fsk_id_; }
  // The converter is the program's (started by it), not a box.
  bool Ours() const { return forced_ || station_.ours(); }
  const ConverterProcess& Process() const { return process_; }
  StatusReader& Status() { return status_; }
  // The converter talks: its status channel is up. Only then are the modes
  // beyond the box's there to be chosen.
  bool Talking() const { return status_.Greeted(); }
  // Pictures in every mode the converter knows by their VIS ("Jeden Mode
  // empfangen"), or only in the one selected: kept in the profile, and told
  // to the converter at once.
  bool AnyMode() const { return station_.any_mode; }
  void SetAnyMode(bool any);
  // The mode the program selected, told to the converter (and told again
  // whenever its channel comes up).
  void TellMode(int mode);

 private:
  void AskFirstStart(QWidget* parent);
  // Starts the converter (after stopping one that runs) and leads the
  // ports to it; false with a message when it does not start.
  bool StartChild(bool again);
  // The converter is replaced: stopped, and started again when ours.
  void Replace(bool again);
  void OnEnded(const QString& reason);
  void ShowStatus(const QString& text);
  // The profile's call sign as the FSK ID sends it; empty when switched off.
  std::string FskId() const;
  // The "Empfang" panel follows whether the converter is ours.
  void TellReceptionPanel();
  void CloseStatus();

  CKORVA32App& app_;
  bool forced_;
  std::vector<std::string> extra_;
  StationAudio station_;
  QString folder_;
  ConverterProcess process_;
  StatusReader status_;
  ConverterRestarts restarts_;
  std::string told_fsk_id_;
};

}  // namespace korva::ui
