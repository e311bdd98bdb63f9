// Start-up, the converter commands and the settings dialogs, with the
// program's end of the line read back byte for byte.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/dialogs/call_sign_dialog.h"
#include "app/dialogs/converter_dialog.h"
#include "app/shell/child_frame.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/dialogs/port_dialog.h"
#include "app/dialogs/slant_dialog.h"
#include "app_fixture.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "converter/station_audio.h"
#include "platform/profile.h"

namespace korva::test {
namespace {

const Bytes kRxOn = {0, 0, 0, 0, 0xFF, 0x01};
const Bytes kM1 = {0, 0, 0, 0, 0xFF, 0x21, 0xFE, 0x7C, 0xFF, 0x22, 0xF1, 0x80, 0xFF, 0x23, 0x04,
                   0x01, 0xFF, 0x24, 0xFB, 0xFC, 0xFF, 0x25, 0x35, 0x00, 0xFF, 0x06, 0xFF, 0x08};
const Bytes k8s = {0, 0, 0, 0, 0xFF, 0x21, 0xFE, 0xC6, 0xFF, 0x22, 0xF1, 0x80, 0xFF, 0x23, 0x00,
                   0xAA, 0xFF, 0x24, 0xFD, 0xFD, 0xFF, 0x25, 0x48, 0x00, 0xFF, 0x05, 0xFF, 0x08};
const std::string kRangeMessage = "Bitte geben Sie eine ganze Zahl zwischen 1 und 254 ein.";

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class StartupTest : public AppFixture {};

TEST_F(StartupTest, FirstStartAsksForCallSignAndPortThenReceivesInM1) {
  UseBarePort();
  int call_sign_dialogs = 0;
  bool port_preset_as_first_start = false;
  on_dialog = [&](QDialog& dialog) {
    if (qobject_cast<CCallSignDlg*>(&dialog)) {
      // Cancel the first time: the prompt comes again.
      if (++call_sign_dialogs == 2) {
        SetField(dialog, 1030, "DL1ABC");
        ClickOk(dialog);
      }
    } else if (qobject_cast<CComPortDlg*>(&dialog)) {
      port_preset_as_first_start = RadioChecked(dialog, 1003) && !RadioChecked(dialog, 1002) &&
                                   !RadioChecked(dialog, 1031) && !RadioChecked(dialog, 1023);
      for (const char* lines : {"0", "255", "180"}) {
        SetField(dialog, 1027, lines);
        ClickOk(dialog);
      }
    }
  };
  ASSERT_TRUE(Start());
  EXPECT_EQ(call_sign_dialogs, 2);
  EXPECT_TRUE(port_preset_as_first_start);
  EXPECT_EQ(boxes_->texts(), (std::vector<std::string>{"Bitte Rufzeichen eingeben", "Bitte Rufzeichen eingeben",
                                                       kRangeMessage, kRangeMessage}));
  EXPECT_EQ(Received(), Concat(kRxOn, kM1));
  EXPECT_EQ(GetProfileInt("Start", "COM", 0), '2');
  EXPECT_TRUE(Checked(cmd::kReceive));
  EXPECT_TRUE(Checked(cmd::kModeM1));
  // The timer opens the first receive window.
  ASSERT_TRUE(WaitFor([&] { return !Windows().empty(); }));
  EXPECT_EQ(Title(Windows().front()), "Receive_1");

  Quit();
  EXPECT_EQ(Received(), (Bytes{0xFF, 0x0F}));
  EXPECT_EQ(GetProfileString("Start", "Rufzeichen", ""), "DL1ABC");
}

TEST_F(StartupTest, PortDialogWithNoPortChosenStaysOpen) {
  UseBarePort();
  WriteReadyProfile();
  // COM 2 leads nowhere: after "COM Open Error!" the dialog comes without a
  // selection.
  ::setenv("KORVA_COM2", (dir_ / "no-such-port").c_str(), 1);
  bool stayed_open = false;
  on_dialog = [&](QDialog& dialog) {
    ASSERT_NE(qobject_cast<CComPortDlg*>(&dialog), nullptr);
    SetField(dialog, 1027, "180");
    ClickOk(dialog);
    stayed_open = dialog.isVisible();
    dialog.findChild<QRadioButton*>("1004")->setChecked(true);  // COM 3
    ClickOk(dialog);
  };
  ASSERT_TRUE(Start());
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{"COM Open Error!"});
  EXPECT_EQ(GetProfileInt("Start", "COM", 0), '3');
}

TEST_F(StartupTest, AFailedStartEndsTheProgramWithANonZeroStatus) {
  WriteReadyProfile();
  ::setenv("KORVA_COM2", (dir_ / "no-such-port").c_str(), 1);
  app_ = std::make_unique<CKORVA32App>();
  EXPECT_NE(app_->Run(), 0);  // the port dialog after the failed open is cancelled
  quit_ = true;
  EXPECT_EQ(boxes_->texts(), (std::vector<std::string>{"COM Open Error!", "COM Buffer Error!"}));
}

TEST_F(StartupTest, ModeCommandSendsItsBlockAndIsGreyedWhileSending) {
  ASSERT_TRUE(StartOnBarePort());
  Received();
  EXPECT_TRUE(Execute(cmd::kMode8s));
  EXPECT_EQ(Received(), k8s);
  EXPECT_TRUE(Checked(cmd::kMode8s));
  EXPECT_FALSE(Checked(cmd::kModeM1));

  SendRunning = 1;
  SendOn = 1;
  QAction* button = Frame().Actions().Get(cmd::kMode8s);
  EXPECT_TRUE(WaitFor([&] { return !button->isEnabled(); }, 2000)) << "toolbar button not greyed";
  EXPECT_TRUE(button->isChecked());
  EXPECT_FALSE(Enabled(cmd::kSlant));
  EXPECT_FALSE(Enabled(cmd::kReceive));
  EXPECT_FALSE(Enabled(cmd::kFileClose));
  SendRunning = 0;
  SendOn = 0;
  EXPECT_TRUE(WaitFor([&] { return button->isEnabled(); }, 2000));
}

TEST_F(StartupTest, SlantDialogRefusesOutOfRangeAndSendsTheModeAgain) {
  ASSERT_TRUE(StartOnBarePort());
  Received();
  on_dialog = [](QDialog& dialog) {
    ASSERT_NE(qobject_cast<CSlantDlg*>(&dialog), nullptr);
    SetField(dialog, 1007, "64651");
    ClickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    SetField(dialog, 1007, "64600");
    ClickOk(dialog);
  };
  Execute(cmd::kSlant);
  Bytes expected = kM1;
  expected[18] = 0xFC;
  expected[19] = 0x58;
  EXPECT_EQ(Received(), expected);
  EXPECT_EQ(boxes_->texts(),
            (std::vector<std::string>{"Bitte geben Sie eine ganze Zahl zwischen 64350 und 64650 ein."}));
}

TEST_F(StartupTest, SoundCardDialogChecksWithTheConverterBeforeItWritesTheConverterSection) {
  UseBarePort();
  WriteReadyProfile();
  WriteProfileString("Converter", "PTT", "rts:/dev/ttyUSB1");
  ASSERT_TRUE(Start());
  int tries = 0;
  on_dialog = [&](QDialog& dialog) {
    auto* choice = dialog.findChild<QComboBox*>("choice");
    EXPECT_EQ(choice->currentText(), kChoiceBox);  // no device, no demo: a box
    EXPECT_EQ(dialog.findChild<QComboBox*>("ptt")->currentData().toString(), "rts");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ptt-port")->text(), "/dev/ttyUSB1");
    choice->setCurrentText(kChoiceSoundCard);
    dialog.findChild<QComboBox*>("input")->setEditText("no-such-sound-device");
    ClickOk(dialog);  // the converter finds no such device: the dialog stays
    tries += dialog.isVisible();
    choice->setCurrentText(kChoiceDemo);
    ClickOk(dialog);
  };
  Execute(cmd::kStationAudio);
  EXPECT_EQ(tries, 1);
  ASSERT_EQ(boxes_->texts().size(), 1u);
  EXPECT_NE(boxes_->texts()[0].find("no-such-sound-device"), std::string::npos) << boxes_->texts()[0];
  const korva::StationAudio station = korva::ReadStationAudio();
  EXPECT_TRUE(station.demo);
  EXPECT_EQ(station.input, "");
  EXPECT_EQ(station.ptt, "rts:/dev/ttyUSB1");
  EXPECT_EQ(station.ptt_lead_ms, 200);
}

TEST_F(StartupTest, CallSignOfTwoLettersLeavesItUnset) {
  ASSERT_TRUE(StartOnBarePort());
  on_dialog = [](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>("1030")->text(), "DL1ABC");
    SetField(dialog, 1030, "DL");
    ClickOk(dialog);
  };
  Execute(cmd::kCallSign);
  EXPECT_EQ(CallSign, "*****");
}

}  // namespace
}  // namespace korva::test
