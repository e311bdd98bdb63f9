#include "app/dialogs/converter_dialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/core/converter_command.h"
#include "app/dialogs/dialog_fields.h"
#include "app/framework/modal.h"
#include "converter/converter_link.h"
#include "platform/cursor.h"
#include "platform/message_box.h"

using korva::StationAudio;

namespace {

constexpr const char* kPttKinds[][2] = {
    {"none", QT_TRANSLATE_NOOP("CConverterDlg", "keine (VOX)")},
    {"rts", QT_TRANSLATE_NOOP("CConverterDlg", "RTS einer seriellen Schnittstelle")},
    {"dtr", QT_TRANSLATE_NOOP("CConverterDlg", "DTR einer seriellen Schnittstelle")},
    {"cat", QT_TRANSLATE_NOOP("CConverterDlg", "CAT des Funkgeräts (Hamlib)")},
    {"rigctld", QT_TRANSLATE_NOOP("CConverterDlg", "rigctld (Hamlib im Netz)")},
};
constexpr const char* kDefaultRigctld = "localhost:4532";

QComboBox* DeviceChoice(const QList<korva::ui::SoundDevice>& devices, bool input, const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(true);
  box->addItem(QString());  // none: no sound on that side
  box->addItem(QStringLiteral("default"));
  for (const auto& device : devices) {
    if (input ? device.input : device.output) box->addItem(device.name);
  }
  return box;
}

void ChooseText(QComboBox* box, const std::string& text) {
  const QString value = QString::fromStdString(text);
  const int at = box->findText(value);
  if (at >= 0) box->setCurrentIndex(at);
  else box->setEditText(value);
}

std::string Chosen(const QComboBox* box) { return box->currentText().trimmed().toStdString(); }

QString RigText(const korva::ui::RigModel& rig) {
  return rig.maker + QStringLiteral(" ") + rig.name + QStringLiteral(" (") + QString::number(rig.model) + ')';
}

// The rig's model number: the entry chosen, or a number typed (alone or in
// brackets at the end); 0 when there is none.
int RigModelOf(const QComboBox* box) {
  const int at = box->findText(box->currentText());
  if (at >= 0 && box->itemData(at).isValid()) return box->itemData(at).toInt();
  QString text = box->currentText().trimmed();
  if (text.endsWith(')') && text.contains('(')) text = text.mid(text.lastIndexOf('(') + 1).chopped(1);
  bool ok = false;
  const int model = text.toInt(&ok);
  return ok && model > 0 ? model : 0;
}

QString KindOf(const std::string& ptt) {
  const std::string::size_type colon = ptt.find(':');
  return QString::fromStdString(ptt.substr(0, colon));
}

}  // namespace

CConverterDlg::CConverterDlg(const QList<korva::ui::SoundDevice>& devices, const QList<korva::ui::RigModel>& rigs,
                             QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(tr("Soundkarte und PTT"));
  auto* form = new QFormLayout(this);
  choice_ = new QComboBox(this);
  choice_->setObjectName(QStringLiteral("choice"));
  choice_->addItem(tr(kChoiceSoundCard), static_cast<int>(ConverterChoice::SoundCard));
  choice_->addItem(tr(kChoiceDemo), static_cast<int>(ConverterChoice::Demo));
  choice_->addItem(tr(kChoiceBox), static_cast<int>(ConverterChoice::Box));
  input_ = DeviceChoice(devices, true, "input", this);
  output_ = DeviceChoice(devices, false, "output", this);
  ptt_ = new QComboBox(this);
  ptt_->setObjectName(QStringLiteral("ptt"));
  for (const auto& kind : kPttKinds) ptt_->addItem(tr(kind[1]), QString::fromLatin1(kind[0]));
  ptt_port_ = new QLineEdit(this);
  ptt_port_->setObjectName(QStringLiteral("ptt-port"));
  ptt_port_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
  rigctld_ = new QLineEdit(this);
  rigctld_->setObjectName(QStringLiteral("rigctld"));
  rigctld_->setPlaceholderText(QString::fromLatin1(kDefaultRigctld));
  rig_ = new QComboBox(this);
  rig_->setObjectName(QStringLiteral("rig"));
  rig_->setEditable(true);
  rig_->setInsertPolicy(QComboBox::NoInsert);
  rig_->addItem(QString());
  for (const auto& rig : rigs) rig_->addItem(RigText(rig), rig.model);
  // Typing a part of the maker or the model lists the rigs that have it.
  rig_->completer()->setCompletionMode(QCompleter::PopupCompletion);
  rig_->completer()->setFilterMode(Qt::MatchContains);
  rig_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  rig_speed_ = new QSpinBox(this);
  rig_speed_->setObjectName(QStringLiteral("rig-speed"));
  rig_speed_->setRange(0, 1000000);
  rig_speed_->setSpecialValueText(tr("Vorgabe"));
  lead_ = new QSpinBox(this);
  lead_->setObjectName(QStringLiteral("ptt-lead"));
  lead_->setRange(0, 5000);
  lead_->setSuffix(QStringLiteral(" ms"));
  test_ = new QPushButton(tr("PTT testen"), this);
  test_result_ = new QLabel(this);
  test_result_->setObjectName(QStringLiteral("ptt-result"));
  test_result_->setWordWrap(true);
  auto* test_row = new QHBoxLayout;
  test_row->addWidget(test_);
  test_row->addWidget(test_result_, 1);

  form->addRow(tr("Konverter"), choice_);
  form->addRow(tr("Empfang von"), input_);
  form->addRow(tr("Senden auf"), output_);
  form->addRow(QStringLiteral("PTT"), ptt_);
  form->addRow(tr("Schnittstelle"), ptt_port_);
  form->addRow(QStringLiteral("rigctld"), rigctld_);
  form->addRow(tr("Funkgerät (Hamlib)"), rig_);
  form->addRow(tr("Baudrate (CAT)"), rig_speed_);
  form->addRow(tr("PTT-Vorlauf"), lead_);
  form->addRow(test_row);
  form->addRow(korva::ui::NewOkCancel(this));

  connect(choice_, &QComboBox::currentIndexChanged, this, &CConverterDlg::UpdateEnabled);
  connect(ptt_, &QComboBox::currentIndexChanged, this, &CConverterDlg::UpdateEnabled);
  connect(test_, &QPushButton::clicked, this, &CConverterDlg::TestPtt);
  connect(&test_process_, &QProcess::finished, this, [this] {
    const QString said = QString::fromLocal8Bit(test_process_.readAllStandardOutput()).trimmed();
    if (test_process_.exitStatus() == QProcess::NormalExit && test_process_.exitCode() == 0) {
      test_result_->setText(tr("PTT an und wieder aus: in Ordnung"));
    } else {
      test_result_->setText(QStringLiteral("PTT: ") + (said.isEmpty() ? tr("kein Ergebnis") : said));
    }
    UpdateEnabled();
  });
}

void CConverterDlg::Preselect(ConverterChoice choice) {
  choice_->setCurrentIndex(choice_->findData(static_cast<int>(choice)));
  preselected_ = true;
}

void CConverterDlg::Show(const StationAudio& station) {
  if (!preselected_) {
    const ConverterChoice choice = station.on_the_air() ? ConverterChoice::SoundCard
                                   : station.demo       ? ConverterChoice::Demo
                                                        : ConverterChoice::Box;
    choice_->setCurrentIndex(choice_->findData(static_cast<int>(choice)));
  }
  ChooseText(input_, station.input);
  ChooseText(output_, station.output);
  const QString kind = KindOf(station.ptt);
  const int at = ptt_->findData(kind);
  ptt_->setCurrentIndex(at >= 0 ? at : 0);
  const QString rest = QString::fromStdString(station.ptt).mid(kind.size() + 1);
  ptt_port_->setText(kind == QStringLiteral("cat") ? QString::fromStdString(station.rig_port)
                     : kind == QStringLiteral("rigctld") ? QString()
                                                         : rest);
  rigctld_->setText(kind == QStringLiteral("rigctld") ? rest : QString());
  const int rig_at = rig_->findData(station.rig);
  if (rig_at >= 0) rig_->setCurrentIndex(rig_at);
  else rig_->setEditText(station.rig > 0 ? QString::number(station.rig) : QString());
  rig_speed_->setValue(station.rig_speed);
  lead_->setValue(station.ptt_lead_ms);
  UpdateEnabled();
}

StationAudio CConverterDlg::Fields() const {
  StationAudio s = before_;
  const auto choice = static_cast<ConverterChoice>(choice_->currentData().toInt());
  s.demo = choice == ConverterChoice::Demo;
  s.input = choice == ConverterChoice::SoundCard ? Chosen(input_) : std::string();
  s.output = choice == ConverterChoice::SoundCard ? Chosen(output_) : std::string();
  const std::string kind = ptt_->currentData().toString().toStdString();
  const std::string port = ptt_port_->text().trimmed().toStdString();
  if (kind == "rts" || kind == "dtr") {
    s.ptt = kind + ":" + port;
  } else if (kind == "rigctld") {
    const std::string address = rigctld_->text().trimmed().toStdString();
    s.ptt = "rigctld:" + (address.empty() ? std::string(kDefaultRigctld) : address);
  } else {
    s.ptt = kind;
  }
  if (kind == "cat") s.rig_port = port;
  s.rig = RigModelOf(rig_);
  s.rig_speed = rig_speed_->value();
  s.ptt_lead_ms = lead_->value();
  return s;
}

void CConverterDlg::UpdateEnabled() {
  const bool sound = choice_->currentData().toInt() == static_cast<int>(ConverterChoice::SoundCard);
  const QString kind = ptt_->currentData().toString();
  const bool serial = kind == QStringLiteral("rts") || kind == QStringLiteral("dtr");
  const bool cat = kind == QStringLiteral("cat");
  input_->setEnabled(sound);
  output_->setEnabled(sound);
  ptt_->setEnabled(sound);
  ptt_port_->setEnabled(sound && (serial || cat));
  rigctld_->setEnabled(sound && kind == QStringLiteral("rigctld"));
  rig_->setEnabled(sound && cat);
  rig_speed_->setEnabled(sound && cat);
  lead_->setEnabled(sound);
  test_->setEnabled(sound && kind != QStringLiteral("none") && test_process_.state() == QProcess::NotRunning);
}

int CConverterDlg::DoModal(StationAudio& station) {
  before_ = station;
  Show(station);
  if (korva::ui::RunModal(*this) != QDialog::Accepted) return IDCANCEL;
  station = chosen_;
  return IDOK;
}

bool CConverterDlg::Refuse(QWidget* field, const QString& text) {
  MessageBox(nullptr, text.toUtf8().constData(), korva::kAppCaption, MB_OK | MB_ICONEXCLAMATION);
  field->setFocus();
  return false;
}

void CConverterDlg::TestPtt() {
  const StationAudio s = Fields();
  test_result_->setText(tr("PTT wird getestet ..."));
  test_process_.start(korva::ui::ConverterProgram(),
                      QStringList{QStringLiteral("--test-ptt")} + korva::ui::ToArguments(korva::PttOptions(s)),
                      QIODevice::ReadOnly);
  UpdateEnabled();
}

void CConverterDlg::accept() {
  const StationAudio s = Fields();
  if (choice_->currentData().toInt() == static_cast<int>(ConverterChoice::SoundCard)) {
    if (s.input.empty() && s.output.empty()) {
      Refuse(input_, tr("Bitte ein Gerät zum Empfangen oder zum Senden wählen."));
      return;
    }
    const QString kind = ptt_->currentData().toString();
    if ((kind == QStringLiteral("rts") || kind == QStringLiteral("dtr") || kind == QStringLiteral("cat")) &&
        s.output.size() > 0 && ptt_port_->text().trimmed().isEmpty()) {
      Refuse(ptt_port_, tr("Bitte die Schnittstelle für die PTT angeben."));
      return;
    }
    if (kind == QStringLiteral("cat") && !s.output.empty() && s.rig == 0) {
      Refuse(rig_, tr("Bitte das Funkgerät aus der Liste wählen."));
      return;
    }
    // What changed is tried with the converter: devices found, PTT there.
    StationAudio changed = s;
    if (s.input == before_.input) changed.input.clear();
    const bool ptt_same = s.ptt == before_.ptt && s.rig == before_.rig && s.rig_port == before_.rig_port &&
                          s.rig_speed == before_.rig_speed;
    std::vector<std::string> options;
    if (!changed.input.empty()) options.insert(options.end(), {"--audio-in", changed.input});
    if (!s.output.empty() && s.output != before_.output) options.insert(options.end(), {"--audio-out", s.output});
    if (!s.output.empty() && !ptt_same) {
      const std::vector<std::string> ptt = korva::PttOptions(s);
      options.insert(options.end(), ptt.begin(), ptt.end());
    }
    if (!options.empty()) {
      korva::ShowWaitCursor();
      const QStringList problems = korva::ui::CheckStation(options);
      korva::ShowArrowCursor();
      if (!problems.isEmpty()) {
        Refuse(choice_, tr("Das geht so nicht:") + QLatin1Char('\n') + problems.join('\n'));
        return;
      }
    }
  }
  chosen_ = s;
  QDialog::accept();
}

bool EditStationAudio(QWidget* parent, ConverterChoice* preselect) {
  StationAudio station = korva::ReadStationAudio();
  CConverterDlg dialog(korva::ui::ConverterSoundDevices(), korva::ui::ConverterRigModels(), parent);
  if (preselect) dialog.Preselect(*preselect);
  const StationAudio before = station;
  if (dialog.DoModal(station) != IDOK) return false;
  korva::WriteStationAudio(station);
  return !(station == before);
}
