// korva32 on the air through its own converter, with a sound server's null
// sink for the radio and Hamlib's dummy rigs behind rigctld: a picture
// played into the sink is received; the sound-card dialog's OK changes the
// PTT while reception runs, and the next picture and the next transmission
// go through the new settings, without a restart of the program.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <atomic>
#include <thread>

#include "app/dialogs/converter_dialog.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/software_converter.h"
#include "converter/process_values.h"
#include "platform/profile.h"
#include "tests/app/app_fixture.h"
#include "tests/radio/radio_fixture.h"
#include "tests/support/dummy_rig.h"

namespace korva::test {
namespace {

class ProgramOnTheAir : public AppFixture {
 protected:
  void SetUp() override {
    if (!SoundServer::Available() || !DummyRig::Available()) GTEST_SKIP() << "no PulseAudio or rigctld";
    AppFixture::SetUp();
    ::setenv("HOME", dir_.path().c_str(), 1);
    sound_ = std::make_unique<SoundServer>(dir_.path());
    ASSERT_TRUE(sound_->ok()) << sound_->Log();
  }
  void TearDown() override {
    AppFixture::TearDown();
    sound_.reset();
  }
  // A sender on the air: a picture in the 8-second mode played into the sink.
  void Play(const std::string& name) {
    const std::string picture = dir_ / (name + ".jpg");
    const std::string audio = dir_ / (name + ".wav");
    ChildProcess make({"/usr/bin/convert", "-size", "340x256", "gradient:red-blue", picture}, "", dir_ / "convert.err");
    ASSERT_EQ(ExitCode(make.Wait(30)), 0);
    ChildProcess encode({KORVA_BINARY_DIR "/bin/korva", "encode", picture, "--mode", "BW8", "-o", audio}, "",
                        dir_ / "encode.err");
    ASSERT_EQ(ExitCode(encode.Wait(30)), 0) << ReadText(dir_ / "encode.err");
    player_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/paplay", audio}, "", dir_ / "paplay.err");
  }
  // The lines of a picture come in: most of the 8-second mode's 120.
  bool Received() {
    return WaitFor([] { return RxLine.load() >= 100; }, 40000);
  }

  std::unique_ptr<SoundServer> sound_;
  std::unique_ptr<ChildProcess> player_;
};

TEST_F(ProgramOnTheAir, TheDialogChangesThePttWhileReceptionRuns) {
  DummyRig first(dir_ / "rig1");
  DummyRig second(dir_ / "rig2");
  WriteReadyProfile();
  WriteProfileInt("Start", "Min. Bild", 60);
  WriteProfileString("Converter", "Input", "pulse");
  WriteProfileString("Converter", "Output", "pulse");
  WriteProfileString("Converter", "PTT", ("rigctld:" + first.Address()).c_str());
  ASSERT_TRUE(Start());
  ASSERT_TRUE(app_->Converter()->Running());
  ASSERT_TRUE(Execute(cmd::kMode8s));
  ASSERT_TRUE(WaitFor([&] { return Frame().ConverterPane()->text().startsWith("Konverter: empfängt, Empfang von pulse"); }))
      << Frame().ConverterPane()->text().toStdString();
  Play("first");
  EXPECT_TRUE(Received());

  const qint64 before = app_->Converter()->Process().ProcessId();
  on_dialog = [&](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("rigctld")->setText(QString::fromStdString(second.Address()));
    ClickOk(dialog);
  };
  Execute(cmd::kStationAudio);
  ASSERT_TRUE(app_->Converter()->Running());
  EXPECT_NE(app_->Converter()->Process().ProcessId(), before);
  EXPECT_EQ(GetProfileString("Converter", "PTT", ""), "rigctld:" + second.Address());
  // Reception goes on in a new window, through the converter on the new settings.
  ASSERT_TRUE(WaitFor([] { return RxLine.load() < 100 && ReceiveRunning.load() == 1; }));
  Play("second");
  EXPECT_TRUE(Received());

  // A transmission keys the new rig, not the old one.
  ASSERT_TRUE(Execute(cmd::kFileNew));
  Execute(cmd::kSend);
  bool keyed = false;
  ASSERT_TRUE(WaitFor([&] {
    keyed = keyed || second.AskPtt() == 1;
    return SendRunning.load() == 0 && keyed;
  }, 60000));
  EXPECT_TRUE(WaitFor([&] { return second.AskPtt() == 0; }));
  EXPECT_EQ(first.Ptt(), 0);
  EXPECT_TRUE(boxes_->texts().empty());
  Quit();  // while the rigs still answer
}

}  // namespace
}  // namespace korva::test
