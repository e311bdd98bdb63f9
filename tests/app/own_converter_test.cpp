// The program's own converter: started with the program where the profile
// asks for it (or the first start chooses it), watched, started again when
// it ends unasked or its settings change, reported when it cannot start,
// stopped with the program; its status in the status bar.
#include <signal.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <QImage>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "app/dialogs/call_sign_dialog.h"
#include "app/dialogs/converter_dialog.h"
#include "app/dialogs/first_start_dialog.h"
#include "app/dialogs/port_dialog.h"
#include "app/framework/view.h"
#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/software_converter.h"
#include "app/views/korva32_doc.h"
#include "app_fixture.h"
#include "converter/process_values.h"
#include "converter/station_audio.h"
#include "picture/frame.h"
#include "picture/picture.h"
#include "platform/profile.h"
#include "sstv/audio_file.h"
#include "sstv/mode_timing.h"
#include "sstv/modulator.h"
#include "tests/sstv/sstv_test_support.h"
#include "tests/support/dummy_rig.h"

namespace korva::test {
namespace {

class OwnConverterTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ::setenv("KORVA_CONVERTER_OPTIONS", "--fast --interval 0.2 --pause 0.1", 1);
  }
  void TearDown() override {
    AppFixture::TearDown();
    ::unsetenv("KORVA_CONVERTER_OPTIONS");
    ::unsetenv("KORVA_CONVERTER");
  }
  ui::SoftwareConverter& Converter() const { return *app_->Converter(); }
  QString Status() const { return Frame().ConverterPane()->text(); }
  std::vector<std::filesystem::path> ArchivedFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "Pictures/KORVA32", ec)) {
      if (entry.path().extension() == ".png") files.push_back(entry.path());
    }
    return files;
  }
  int Archived() const {
    const std::filesystem::path folder = dir_ / "Pictures/KORVA32";
    if (!std::filesystem::exists(folder)) return 0;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.path().extension() == ".png";
    return n;
  }
  // Pictures keep coming through the converter now running.
  bool Receives() {
    const int before = Archived();
    return WaitFor([&] { return Status().startsWith("Konverter: empfängt"); }, 30000) &&
           WaitFor([&] { return Archived() > before; }, 60000);
  }
};

TEST_F(OwnConverterTest, TheDemoConverterRunsWithTheProgramAndComesBackWhenKilled) {
  WriteReadyProfile();
  WriteProfileInt("Converter", "Demo", 1);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Converter().Running());
  EXPECT_TRUE(Receives()) << Status().toStdString();
  // With the mode of a test picture while one arrives.
  EXPECT_TRUE(std::regex_match(Status().toStdString(), std::regex("Konverter: empfängt( [^,]+)?, Testbilder")))
      << Status().toStdString();

  const qint64 first = Converter().Process().ProcessId();
  ::kill(static_cast<pid_t>(first), SIGKILL);
  const std::string said =
      "Der Software-Konverter ist beendet worden (von außen beendet) und wird neu gestartet.";
  ASSERT_TRUE(WaitFor([&] { return !boxes_->texts().empty(); }, 30000));
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{said});
  ASSERT_TRUE(Converter().Running());
  EXPECT_NE(Converter().Process().ProcessId(), first);
  EXPECT_TRUE(Receives());

  // Killed again soon after: not started over and over.
  ::kill(static_cast<pid_t>(Converter().Process().ProcessId()), SIGKILL);
  ASSERT_TRUE(WaitFor([&] { return boxes_->texts().size() == 2; }, 30000));
  EXPECT_EQ(boxes_->texts()[1],
            "Der Software-Konverter ist beendet worden (von außen beendet) und wird nicht wieder gestartet. "
            "\"Soundkarte und PTT\" startet ihn neu.");
  EXPECT_FALSE(Converter().Running());
  EXPECT_EQ(Status(), "Konverter läuft nicht");
}

TEST_F(OwnConverterTest, TheConverterStopsWithTheProgram) {
  WriteReadyProfile();
  WriteProfileInt("Converter", "Demo", 1);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Receives());
  const qint64 pid = Converter().Process().ProcessId();
  Quit();
  EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
  EXPECT_TRUE(boxes_->texts().empty());
}

TEST_F(OwnConverterTest, AConverterThatCannotStartIsReportedOnceWithItsReason) {
  WriteReadyProfile();
  WriteProfileString("Converter", "Input", "no-such-sound-device");
  ASSERT_TRUE(Start());  // the program runs: the settings can be mended
  ASSERT_TRUE(WaitFor([&] { return !boxes_->texts().empty(); }));
  ASSERT_EQ(boxes_->texts().size(), 1u);
  EXPECT_EQ(boxes_->texts()[0].rfind("Der Software-Konverter startet nicht: ", 0), 0u) << boxes_->texts()[0];
  EXPECT_NE(boxes_->texts()[0].find("no-such-sound-device"), std::string::npos) << boxes_->texts()[0];
  EXPECT_FALSE(Converter().Running());
  EXPECT_EQ(Status(), "Konverter läuft nicht");
  EXPECT_TRUE(Checked(cmd::kReceive));  // reception waits for the converter, without a "COM" message

  // Mended in the dialog: the converter starts and reception goes on.
  on_dialog = [](QDialog& dialog) {
    dialog.findChild<QComboBox*>("choice")->setCurrentText(kChoiceDemo);
    ClickOk(dialog);
  };
  Execute(cmd::kStationAudio);
  ASSERT_TRUE(Converter().Running());
  EXPECT_TRUE(Receives());
  EXPECT_EQ(boxes_->texts().size(), 1u);
}

TEST_F(OwnConverterTest, TheDialogsOkStartsTheConverterAgainOnTheNewSettings) {
  WriteReadyProfile();
  WriteProfileInt("Converter", "Demo", 1);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Receives());
  const qint64 before = Converter().Process().ProcessId();
  on_dialog = [](QDialog& dialog) {
    ASSERT_NE(qobject_cast<CConverterDlg*>(&dialog), nullptr);
    EXPECT_EQ(dialog.findChild<QComboBox*>("choice")->currentText(), kChoiceDemo);
    dialog.findChild<QSpinBox*>("ptt-lead")->setValue(300);
    ClickOk(dialog);
  };
  Execute(cmd::kStationAudio);
  EXPECT_EQ(ReadStationAudio().ptt_lead_ms, 300);
  ASSERT_TRUE(Converter().Running());
  EXPECT_NE(Converter().Process().ProcessId(), before);
  EXPECT_TRUE(boxes_->texts().empty());
  EXPECT_TRUE(Receives());
}

TEST_F(OwnConverterTest, AFirstStartMayChooseTheDemoConverter) {
  bool port_dialog = false;
  on_dialog = [&](QDialog& dialog) {
    if (qobject_cast<CCallSignDlg*>(&dialog)) {
      SetField(dialog, 1030, "DL1ABC");
      ClickOk(dialog);
    } else if (qobject_cast<CFirstStartDlg*>(&dialog)) {
      for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
        if (button->text() == kChoiceDemo) button->setChecked(true);
      }
      ClickOk(dialog);
    } else if (qobject_cast<CComPortDlg*>(&dialog)) {
      port_dialog = true;
    }
  };
  ASSERT_TRUE(Start());
  EXPECT_FALSE(port_dialog);
  EXPECT_TRUE(ReadStationAudio().demo);
  EXPECT_EQ(GetProfileInt("Start", "COM", 0), '2');
  EXPECT_TRUE(Receives());
}

TEST_F(OwnConverterTest, AnOlderConverterWithoutTheStatusChannelServesAllTheSame) {
  // It refuses --status as an unknown option, as converters before the channel did.
  const std::string older = dir_ / "older-converter";
  std::ofstream(older) << "#!/bin/sh\n"
                          "for a in \"$@\"; do [ \"$a\" = --status ] && { echo 'Usage: ...' >&2; exit 2; }; done\n"
                          "exec " KORVA_BINARY_DIR "/bin/korva-converter \"$@\"\n";
  std::filesystem::permissions(older, std::filesystem::perms::owner_all);
  ::setenv("KORVA_CONVERTER", older.c_str(), 1);
  WriteReadyProfile();
  WriteProfileInt("Converter", "Demo", 1);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Converter().Running());
  EXPECT_TRUE(WaitFor([&] { return Archived() > 0; }, 60000));
  EXPECT_EQ(Status(), "Konverter läuft");
  EXPECT_TRUE(boxes_->texts().empty());
}

TEST_F(OwnConverterTest, TheCallMenuSwitchesTheFskIdAndTellsTheConverter) {
  // The converter's log, copied to a file on its way to the program.
  const std::string log = dir_ / "converter.log";
  const std::string logging = dir_ / "logging-converter";
  std::ofstream(logging) << "#!/bin/bash\n"
                            "echo \"$*\" >>" << log << "\n"
                            "exec " KORVA_BINARY_DIR "/bin/korva-converter \"$@\" 2> >(tee -a " << log << " >&2)\n";
  std::filesystem::permissions(logging, std::filesystem::perms::owner_all);
  ::setenv("KORVA_CONVERTER", logging.c_str(), 1);
  auto logged = [&](const std::string& text) {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {}).find(text) != std::string::npos;
  };
  WriteReadyProfile();
  WriteProfileString("Start", "Rufzeichen", "dl1abc/p");
  WriteProfileInt("Converter", "Demo", 1);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Checked(cmd::kSendFskId));
  EXPECT_TRUE(logged("--fsk-id DL1ABC/P"));
  ASSERT_TRUE(WaitFor([&] { return Converter().Status().Greeted(); }, 30000));

  ASSERT_TRUE(Execute(cmd::kSendFskId));
  EXPECT_FALSE(Checked(cmd::kSendFskId));
  EXPECT_EQ(GetProfileInt("Start", "FSK-ID", 1), 0);
  EXPECT_TRUE(WaitFor([&] { return logged("no FSK ID after the pictures"); }, 30000));
  ASSERT_TRUE(Execute(cmd::kSendFskId));
  EXPECT_TRUE(WaitFor([&] { return logged("FSK ID DL1ABC/P after every picture"); }, 30000));
  EXPECT_EQ(GetProfileInt("Start", "FSK-ID", 0), 1);
}

TEST_F(OwnConverterTest, AFirstStartThatGivesUpOnTheSoundCardIsAskedAgain) {
  std::vector<std::string> shown;
  on_dialog = [&](QDialog& dialog) {
    if (qobject_cast<CCallSignDlg*>(&dialog)) {
      SetField(dialog, 1030, "DL1ABC");
      ClickOk(dialog);
    } else if (qobject_cast<CFirstStartDlg*>(&dialog)) {
      shown.push_back("first start");
      const char* choice = shown.size() == 1 ? kChoiceSoundCard : kChoiceDemo;
      for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
        if (button->text() == choice) button->setChecked(true);
      }
      ClickOk(dialog);
    } else if (qobject_cast<CConverterDlg*>(&dialog)) {
      shown.push_back("sound card");
      EXPECT_EQ(dialog.findChild<QComboBox*>("choice")->currentText(), kChoiceSoundCard);
      dialog.findChild<QComboBox*>("input")->setEditText("no-such-sound-device");
      ClickOk(dialog);  // refused: no such device
      EXPECT_TRUE(dialog.isVisible());
      dialog.reject();
    }
  };
  ASSERT_TRUE(Start());
  EXPECT_EQ(shown, (std::vector<std::string>{"first start", "sound card", "first start"}));
  EXPECT_EQ(ReadStationAudio().input, "");
  EXPECT_TRUE(ReadStationAudio().demo);
  EXPECT_TRUE(Converter().Running());
}

// The picture a recording carries, at its mode's size, written as the
// recording the converter is given in place of a sound card.
std::string WriteRecording(const std::filesystem::path& file, int mode, const sstv::Image& picture) {
  std::string error;
  const sstv::Audio audio{sstv::Modulator(mode, 8000).Picture(sstv::PixelView::Of(picture)), 8000};
  EXPECT_TRUE(sstv::WriteAudio(file.string(), audio, error)) << error;
  return file.string();
}

sstv::Image ImageOf(const QImage& image) {
  const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
  sstv::Image out(bgr.width(), bgr.height());
  for (int y = 0; y < out.height; ++y) std::memcpy(out.Row(y), bgr.constScanLine(y), static_cast<std::size_t>(out.width) * 3);
  return out;
}

// With the program left at M1, a PD 120 picture is received all the same:
// its window names its mode and shows it stretched into the frame, and the
// archive keeps it at 640 x 496.
TEST_F(OwnConverterTest, APdPictureComesInItsOwnModeAndIsArchivedAtItsOwnSize) {
  const sstv::Image sent = SmoothImage(640, 496);
  const std::string recording = WriteRecording(dir_ / "pd120.wav", sstv::kPd120, sent);
  ::setenv("KORVA_CONVERTER_OPTIONS", ("--fast --interval 600 --pause 0.1 --wav-in " + recording).c_str(), 1);
  WriteReadyProfile();
  WriteProfileInt("Converter", "Demo", 1);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Checked(cmd::kModeM1));
  ASSERT_TRUE(WaitFor([&] { return Archived() == 1; }, 60000)) << Status().toStdString();

  const std::filesystem::path png = ArchivedFiles().front();
  EXPECT_TRUE(std::regex_match(png.filename().string(), std::regex(R"(\d{4}-\d\d-\d\d_\d{6}_PD120\.png)"))) << png;
  const sstv::Image archived = ImageOf(QImage(QString::fromStdString(png.string())));
  ASSERT_EQ(archived.width, 640);
  ASSERT_EQ(archived.height, 496);
  EXPECT_GT(Psnr(archived, sent), 30);

  CChildFrame* window = nullptr;
  for (CChildFrame* w : Windows()) {
    if (Title(w).find("PD 120") != std::string::npos) window = w;
  }
  ASSERT_NE(window, nullptr) << (Windows().empty() ? "" : Title(Windows().back()));
  CPicture& picture = static_cast<CKORVA32Doc*>(window->GetActiveView()->GetDocument())->Picture();
  const sstv::Image shown = sstv::Scaled(sstv::PixelView::OfFrame({picture.Pixels(), kFrameBytes}), kFrameWidth, kFrameHeight);
  EXPECT_GT(Psnr(shown, sstv::Scaled(sstv::PixelView::Of(sent), kFrameWidth, kFrameHeight)), 30);
  EXPECT_TRUE(boxes_->texts().empty());
}

// The modes beyond the box's are chosen in their own menu once the program's
// converter talks, and a picture goes out in the one chosen; the switch
// for receiving every mode is kept in the profile. Both are greyed with a box.
TEST_F(OwnConverterTest, AModeBeyondTheBoxsIsChosenInItsMenuAndAPictureSentInIt) {
  const std::filesystem::path out = dir_ / "wav";
  ::setenv("KORVA_CONVERTER_OPTIONS", ("--fast --interval 600 --wav-out " + out.string()).c_str(), 1);
  WriteReadyProfile();
  WriteProfileInt("Converter", "Demo", 1);
  ASSERT_TRUE(Start());
  const int robot36 = cmd::kModeOtherFirst;
  ASSERT_TRUE(WaitFor([&] { return Enabled(robot36); }));
  ASSERT_TRUE(Execute(robot36));
  EXPECT_TRUE(Checked(robot36));
  EXPECT_FALSE(Checked(cmd::kModeM1));

  EXPECT_TRUE(Checked(cmd::kAnyMode));
  ASSERT_TRUE(Execute(cmd::kAnyMode));
  EXPECT_FALSE(Checked(cmd::kAnyMode));
  EXPECT_EQ(GetProfileInt("Converter", "Any Mode", 1), 0);

  ASSERT_TRUE(Execute(cmd::kFileNew));
  Execute(cmd::kSend);
  std::filesystem::path wav;
  ASSERT_TRUE(WaitFor([&] {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(out, ec)) wav = entry.path();
    return !wav.empty() && SendRunning == 0;
  }, 60000));
  sstv::Audio audio;
  std::string error;
  ASSERT_TRUE(sstv::ReadAudio(wav.string(), audio, error)) << error;
  EXPECT_EQ(DemodulateToImages(audio.samples, audio.rate).modes, std::vector<int>{sstv::kRobot36});
}

TEST_F(OwnConverterTest, WithABoxTheModesBeyondItsOwnAreGreyed) {
  ASSERT_TRUE(StartOnBarePort());
  for (int id = cmd::kModeOtherFirst; id < cmd::kModeOtherFirst + cmd::kModeOtherCount; ++id) EXPECT_FALSE(Enabled(id));
  EXPECT_FALSE(Enabled(cmd::kAnyMode));
  EXPECT_TRUE(Enabled(cmd::kModeM1));
}

}  // namespace
}  // namespace korva::test

namespace korva::test {
namespace {

using SoundCardDialogTest = AppFixture;

TEST_F(SoundCardDialogTest, PttTestKeysTheRigAndOkRefusesARigctldThatDoesNotAnswer) {
  if (!DummyRig::Available()) GTEST_SKIP() << "no rigctld";
  DummyRig rig(dir_ / "rigctld");
  ASSERT_GE(rig.Ptt(), 0);
  StationAudio station;
  station.output = "default";  // unchanged, so not tried: only the PTT is
  bool keyed = false;
  int refusals = 0;
  CConverterDlg dialog({}, {{1, "Hamlib", "Dummy"}, {2, "Hamlib", "NET rigctl"}});
  on_dialog = [&](QDialog& shown) {
    auto* ptt = shown.findChild<QComboBox*>("ptt");
    ptt->setCurrentIndex(ptt->findData("rigctld"));
    auto* address = shown.findChild<QLineEdit*>("rigctld");
    address->setText(QString::fromStdString(rig.Address()));
    auto* test = shown.findChildren<QPushButton*>().front();
    ASSERT_EQ(test->text(), "PTT testen");
    test->click();
    auto* result = shown.findChild<QLabel*>("ptt-result");
    WaitFor([&] {
      keyed = keyed || rig.AskPtt() == 1;
      return result->text().startsWith("PTT an und") || result->text().startsWith("PTT:");
    });
    EXPECT_EQ(result->text().toStdString(), "PTT an und wieder aus: in Ordnung");
    address->setText("127.0.0.1:1");  // nobody there
    ClickOk(shown);
    refusals += shown.isVisible();
    address->setText(QString::fromStdString(rig.Address()));
    ClickOk(shown);
  };
  ASSERT_EQ(dialog.DoModal(station), IDOK);
  EXPECT_TRUE(keyed);
  EXPECT_EQ(rig.Ptt(), 0);
  EXPECT_EQ(refusals, 1);
  ASSERT_EQ(boxes_->texts().size(), 1u);
  EXPECT_NE(boxes_->texts()[0].find("127.0.0.1:1"), std::string::npos) << boxes_->texts()[0];
  EXPECT_EQ(station.ptt, "rigctld:" + rig.Address());
}

}  // namespace
}  // namespace korva::test
