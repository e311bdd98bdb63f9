#include "app/dialogs/converter_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>

#include "app/dialogs/dialog_fields.h"
#include "app/framework/modal.h"
#include "platform/message_box.h"

namespace {

QComboBox* DeviceChoice(const QStringList& devices, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->addItem(QString());  // none: the synthetic converter on that side
  box->addItem(QStringLiteral("default"));
  box->addItems(devices);
  return box;
}

void Choose(QComboBox* box, const std::string& text) {
  const QString value = QString::fromStdString(text);
  const int at = box->findText(value);
  if (at >= 0) box->setCurrentIndex(at);
  else box->setEditText(value);
}

std::string Chosen(const QComboBox* box) { return box->currentText().trimmed().toStdString(); }

}  // namespace

CConverterDlg::CConverterDlg(const QStringList& devices, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Soundkarte und PTT"));
  auto* form = new QFormLayout(this);
  input_ = DeviceChoice(devices, this);
  output_ = DeviceChoice(devices, this);
  ptt_ = new QComboBox(this);
  ptt_->setEditable(true);
  ptt_->addItems({QStringLiteral("none"), QStringLiteral("rts:/dev/ttyUSB0"), QStringLiteral("dtr:/dev/ttyUSB0"),
                  QStringLiteral("cat"), QStringLiteral("rigctld:localhost:4532")});
  rig_ = new QSpinBox(this);
  rig_->setRange(0, 999999);
  rig_port_ = new QLineEdit(this);
  rig_speed_ = new QSpinBox(this);
  rig_speed_->setRange(0, 1000000);
  rig_speed_->setSpecialValueText(QStringLiteral("Vorgabe"));
  lead_ = new QSpinBox(this);
  lead_->setRange(0, 5000);
  lead_->setSuffix(QStringLiteral(" ms"));
  form->addRow(QStringLiteral("Empfang von"), input_);
  form->addRow(QStringLiteral("Senden auf"), output_);
  form->addRow(QStringLiteral("PTT"), ptt_);
  form->addRow(QStringLiteral("Hamlib-Modell (cat)"), rig_);
  form->addRow(QStringLiteral("Schnittstelle (cat)"), rig_port_);
  form->addRow(QStringLiteral("Baudrate (cat)"), rig_speed_);
  form->addRow(QStringLiteral("PTT-Vorlauf"), lead_);
  form->addRow(new QLabel(QStringLiteral("Leer: der Konverter bleibt synthetisch. Gilt ab dem nächsten Start."), this));
  form->addRow(korva::ui::NewOkCancel(this));
}

int CConverterDlg::DoModal(korva::StationAudio& station) {
  Choose(input_, station.input);
  Choose(output_, station.output);
  Choose(ptt_, station.ptt);
  rig_->setValue(station.rig);
  rig_port_->setText(QString::fromStdString(station.rig_port));
  rig_speed_->setValue(station.rig_speed);
  lead_->setValue(station.ptt_lead_ms);
  if (korva::ui::RunModal(*this) != QDialog::Accepted) return IDCANCEL;
  station.input = Chosen(input_);
  station.output = Chosen(output_);
  station.ptt = Chosen(ptt_).empty() ? "none" : Chosen(ptt_);
  station.rig = rig_->value();
  station.rig_port = rig_port_->text().trimmed().toStdString();
  station.rig_speed = rig_speed_->value();
  station.ptt_lead_ms = lead_->value();
  return IDOK;
}

QStringList ConverterSoundDevices() {
  QProcess converter;
  converter.start(QCoreApplication::applicationDirPath() + QStringLiteral("/korva-converter"),
                  {QStringLiteral("--list-devices")});
  if (!converter.waitForFinished(5000)) return {};
  QStringList names;
  // "  3  USB Audio CODEC ... ALSA   in 2  out 2  48000 Hz": the name column.
  static const QRegularExpression line(QStringLiteral("^\\s*\\d+\\s+(.*\\S)\\s+\\S+\\s+in \\d+"));
  for (const QString& text : QString::fromLocal8Bit(converter.readAllStandardOutput()).split('\n')) {
    const auto match = line.match(text);
    if (match.hasMatch()) names << match.captured(1);
  }
  return names;
}

void EditStationAudio(QWidget* parent) {
  korva::StationAudio station = korva::ReadStationAudio();
  CConverterDlg dialog(ConverterSoundDevices(), parent);
  if (dialog.DoModal(station) == IDOK) korva::WriteStationAudio(station);
}
