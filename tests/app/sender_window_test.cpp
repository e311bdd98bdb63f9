// The sender of a received picture as the operator meets it: a recording
// with a picture and an FSK ID, received through the program's own
// converter, names its sender in the window's title, the archive's file and
// the status bar, with the sender's station from the station list.
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/station/daten_view.h"
#include "app_fixture.h"
#include "picture/frame.h"
#include "platform/profile.h"
#include "station/station_form.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

class SenderWindowTest : public AppFixture {
 protected:
  void TearDown() override {
    AppFixture::TearDown();
    ::unsetenv("KORVA_CONVERTER_OPTIONS");
  }

  // A picture in M1 with the FSK ID of `call` after it, made by korva.
  std::string Recording(const std::string& call) {
    QImage picture(320, 256, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 255 / 319, y, 128));
    }
    EXPECT_TRUE(picture.save(QString::fromStdString(dir_ / "bild.bmp")));
    const std::string wav = dir_ / "empfang.wav";
    const std::string command = "cd '" + dir_.path().string() + "' && " KORVA_BINARY_DIR "/bin/korva encode bild.bmp "
                                "--mode M1 -o empfang.wav --fsk-id " + call + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return wav;
  }
  CDatenView* Form() const {
    for (CChildFrame* frame : Windows()) {
      if (auto* view = dynamic_cast<CDatenView*>(frame->GetActiveView())) return view;
    }
    return nullptr;
  }
  std::string Field(int id) const {
    auto* edit = Form()->findChild<QLineEdit*>(QString::number(id));
    return edit != nullptr ? edit->text().toStdString() : "<none>";
  }
  std::string Archived() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_ / "Pictures/KORVA32", ec)) {
      if (entry.path().extension() == ".png") return entry.path().string();
    }
    return {};
  }
};

TEST_F(SenderWindowTest, ARecordingsFskIdNamesTheSenderInTitleArchiveAndStatusBar) {
  UseScratchStationList();
  {
    StationForm form;
    form.fields = {"DL1ABC", "Hans", "", "", "", "Berlin", "", ""};
    form.Save();
  }
  const std::string options = "--fast --wav-in " + Recording("DL1ABC/P");
  ::setenv("KORVA_CONVERTER_OPTIONS", options.c_str(), 1);
  WriteReadyProfile();
  WriteProfileString("Start", "Rufzeichen", "DK0XY");
  WriteProfileInt("Converter", "Demo", 1);
  ASSERT_TRUE(Start());

  QLabel* pane = Frame().SenderPane();
  ASSERT_TRUE(WaitFor([&] { return pane->text() == "de DL1ABC/P: Hans, Berlin"; }, 60000)) << pane->text().toStdString();
  ASSERT_FALSE(Windows().empty());
  ASSERT_TRUE(WaitFor([&] { return Title(Windows()[0]).ends_with("  de DL1ABC/P )"); })) << Title(Windows()[0]);
  ASSERT_TRUE(WaitFor([&] { return Archived().ends_with("_M1_DL1ABC-P.png"); })) << Archived();
  EXPECT_EQ(QImage(QString::fromStdString(Archived())).text(QStringLiteral("Sender")), QStringLiteral("DL1ABC/P"));

  // From the receive window: its picture as the station's "Bild", and the
  // form on the station, which shows it.
  Windows()[0]->ActivateFrame();
  ASSERT_TRUE(Enabled(cmd::kSenderPicture));
  ASSERT_TRUE(Execute(cmd::kSenderPicture));
  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(Field(1034), "DL1ABC");
  EXPECT_EQ(Field(1035), "Hans");
  EXPECT_EQ(Field(1041), "C:\\TQBILDER\\DL1ABC.BMP");
  const QImage stored(QString::fromStdString(dir_ / "TQBILDER/DL1ABC.BMP"));
  EXPECT_EQ(stored.size(), QSize(kFrameWidth, kFrameHeight));
  EXPECT_FALSE(Form()->PreviewImage(0).isNull());

  // A sender not in the list: a new entry with its call sign and today's date.
  app_->OpenSenderStation("DK0XY/P");
  EXPECT_EQ(Field(1034), "DK0XY/P");
  EXPECT_EQ(Field(1035), "");
  EXPECT_EQ(Field(1037), StationForm::FormatDate(std::time(nullptr)));
  EXPECT_TRUE(boxes_->texts().empty());
}

}  // namespace
}  // namespace korva::test
