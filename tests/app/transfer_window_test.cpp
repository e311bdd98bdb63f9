// Pictures through the windows with korva-converter on the line: received
// pictures in receive windows, a transmission from a picture window, the
// close guard and quitting in the middle of a picture.
#include <QImage>
#include <QScreen>

#include <filesystem>
#include <regex>

#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/framework/view.h"
#include "app/views/korva32_doc.h"
#include "app/shell/main_frame.h"
#include "app_fixture.h"
#include "converter/process_values.h"
#include "picture/frame.h"
#include "picture/picture.h"
#include "transfer/receive_view.h"
#include "platform/profile.h"

namespace korva::test {
namespace {

CPicture& PictureIn(CChildFrame* frame) {
  return static_cast<CKORVA32Doc*>(frame->GetActiveView()->GetDocument())->Picture();
}

int TransmittedFiles(const std::filesystem::path& dir) {
  int n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) n += entry.path().extension() == ".bmp";
  return n;
}

class TransferWindowTest : public AppFixture {
 protected:
  // A pixel of a window's view as the screen shows it now.
  QColor OnScreen(CChildFrame* frame, QPoint at) {
    const QImage screen = Frame().screen()->grabWindow(0).toImage();
    return screen.pixelColor(frame->GetActiveView()->mapTo(&Frame(), at) + Frame().geometry().topLeft());
  }
};

TEST_F(TransferWindowTest, PicturesArriveInReceiveWindowsStampedWithTheirTime) {
  UseConverter({"--fast", "--interval", "0.5"});
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([&] { return Windows().size() >= 2; }, 30000)) << converter_->Log();
  CChildFrame* first = Windows()[0];
  EXPECT_TRUE(std::regex_match(Title(first), std::regex(R"(Receive_1    \( \d\d-[A-Z][a-z]{2}-\d{4} \d\d:\d\d \))")))
      << Title(first);
  EXPECT_EQ(Title(Windows()[1]).substr(0, 9), "Receive_2");

  // The window shows the frame, top line at the top, scaled to its width.
  // as the received lines were painted one by one.
  CPicture& picture = PictureIn(first);
  Pump(100);
  const int width = first->GetActiveView()->width();
  for (int x : {width / 8, width / 2, width - width / 8}) {
    const BYTE* pixel = picture.Pixels() + (kFrameHeight - 1 - 20) * kFrameRowBytes + (x * kFrameWidth / width) * 3;
    const QColor colour = OnScreen(first, QPoint(x, static_cast<int>(20.5f * picture.displayScale)));
    EXPECT_EQ(colour, QColor(pixel[2], pixel[1], pixel[0])) << "x " << x;
  }
  EXPECT_NE(picture.Pixels()[(kFrameHeight - 1) * kFrameRowBytes], kFrameFill);
}

TEST_F(TransferWindowTest, ASecondWindowOfAReceiveWindowShowsTheLinesAsTheyArrive) {
  UseConverter({"--interval", "60", "--pause", "0.1"});  // lines at the radio's pace
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([] { return ReceiveRunning == 1 && RxLine > 3; }, 20000)) << converter_->Log();
  CChildFrame* first = Windows()[0];
  Execute(cmd::kWindowNew);
  ASSERT_EQ(Windows().size(), 2u);
  CChildFrame* second = Windows()[1];
  Pump(100);
  const int line = RxLine + 3;
  ASSERT_TRUE(WaitFor([&] { return RxLine > line + 1; }, 20000)) << converter_->Log();
  Pump(200);
  CPicture& picture = PictureIn(first);
  const int x = second->GetActiveView()->width() / 2;
  const BYTE* pixel = picture.Pixels() + (kFrameHeight - 1 - line) * kFrameRowBytes + (x * kFrameWidth / second->GetActiveView()->width()) * 3;
  ASSERT_NE(QColor(pixel[2], pixel[1], pixel[0]), QColor(kFrameFill, kFrameFill, kFrameFill));
  EXPECT_EQ(OnScreen(second, QPoint(x, static_cast<int>((line + 0.5f) * picture.displayScale))),
            QColor(pixel[2], pixel[1], pixel[0]));
  EXPECT_EQ(ReceivingView, dynamic_cast<CReceiveView*>(first->GetActiveView()));
}

TEST_F(TransferWindowTest, TransmissionFromAPictureWindowEndsWithTheResumeBlockAndTitle) {
  UseConverter({"--fast", "--interval", "60"});
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Execute(cmd::kFileNew));
  CChildFrame* window = Frame().ActiveChild();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Title(window), "KORVA_1");

  Execute(cmd::kSend);
  ASSERT_TRUE(WaitFor([] { return SendRunning == 1; }, 5000));
  EXPECT_FALSE(Enabled(cmd::kModeM1));
  EXPECT_TRUE(Checked(cmd::kSend));
  window->close();
  EXPECT_EQ(Windows().back(), window);
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{" Dieses Fenster wird gesendet"});

  ASSERT_TRUE(WaitFor([&] { return SendRunning == 0 && Title(window).find("TX") != std::string::npos; }, 60000))
      << converter_->Log();
  EXPECT_TRUE(std::regex_match(Title(window), std::regex(R"(KORVA_1  TX  \d\d:\d\d)"))) << Title(window);
  EXPECT_EQ(ReceiveOn, 1);
  ASSERT_TRUE(WaitFor([&] { return TransmittedFiles(dir_ / "tx") == 1; }, 5000)) << converter_->Log();
  // The end block 00 00 00 00 FF 0F 00 FF 01: stop, then reception again
  // (the converter may log it a little after writing the picture).
  EXPECT_TRUE(WaitFor([&] {
    const std::string log = converter_->Log();
    const auto sent = log.find("transmission");
    return sent != std::string::npos && log.find("stop", sent) != std::string::npos &&
           log.find("receive start", sent) != std::string::npos;
  }, 5000)) << converter_->Log();
}

TEST_F(TransferWindowTest, ProgressBarRunsDownTheWindowAndASecondTxEndsTheTransmission) {
  UseConverter({"--interval", "60"});
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Execute(cmd::kFileNew));
  CChildFrame* window = Frame().ActiveChild();
  Execute(cmd::kSend);
  ASSERT_TRUE(WaitFor([] { return TxLine > 30; }, 20000)) << converter_->Log();
  Pump(300);
  // What the screen shows, as the thread's line-by-line updates left it:
  // the bar in the workspace colour of the palette.
  const QRgb workspace = window->GetActiveView()->palette().color(QPalette::Dark).rgb();
  EXPECT_EQ(OnScreen(window, QPoint(5, 20)).rgb(), workspace);
  EXPECT_EQ(OnScreen(window, QPoint(15, 20)), QColor(0x30, 0x30, 0x30));

  Execute(cmd::kSend);
  ASSERT_TRUE(WaitFor([] { return SendRunning == 0; }, 5000));
  EXPECT_TRUE(WaitFor([&] { return Title(window).find("  TX  ") != std::string::npos; }, 2000)) << Title(window);
  EXPECT_EQ(ReceiveOn, 1);

  // The same in a receive window, after the question.
  ASSERT_TRUE(WaitFor([&] { return Windows().size() == 2 && ReceiveRunning == 1; }, 5000));
  CChildFrame* receive = Windows()[1];
  receive->ActivateFrame();
  boxes_->setAnswer(IDYES);
  Execute(cmd::kSend);
  ASSERT_TRUE(WaitFor([] { return TxLine > 30; }, 20000)) << converter_->Log();
  Pump(300);
  EXPECT_EQ(OnScreen(receive, QPoint(5, 20)).rgb(), workspace);
  Execute(cmd::kSend);
  ASSERT_TRUE(WaitFor([] { return SendRunning == 0; }, 5000));
}

TEST_F(TransferWindowTest, ReceiveWindowAsksBeforeSendingAndNoLeavesReceptionOn) {
  UseConverter({"--interval", "60"});
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([&] { return !Windows().empty() && ReceiveRunning == 1; }));
  boxes_->setAnswer(IDNO);
  Execute(cmd::kSend);
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{" Wollen Sie das empfangene Bild senden?"});
  EXPECT_EQ(SendOn, 0);
  EXPECT_EQ(SendRunning, 0);
  EXPECT_EQ(ReceiveOn, 1);
}

TEST_F(TransferWindowTest, QuittingWhileReceivingWaitsForTheThreadAndWritesTheProfile) {
  UseConverter({"--interval", "0.2"});
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([] { return ReceiveRunning == 1 && RxLine > 5; }, 20000)) << converter_->Log();
  CChildFrame* receiving = Windows().front();
  receiving->close();
  EXPECT_EQ(Windows().front(), receiving);
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{" In dieses Fenster wird empfangen"});

  app_->slant[0] = 64600;
  app_->settings.window_width = 480;
  Quit();
  EXPECT_EQ(ReceiveRunning, 0);
  EXPECT_EQ(GetProfileInt("Start", "M1", 0), 64600);
  EXPECT_EQ(GetProfileInt("Start", "Fenster", 0), 480);
  EXPECT_EQ(GetProfileString("Start", "Rufzeichen", ""), "DL1ABC");
  EXPECT_TRUE(WaitFor([&] {
    const std::string log = converter_->Log();
    return log.rfind("stop") != std::string::npos && log.rfind("stop") > log.rfind("receive start");
  }, 3000)) << converter_->Log();
}

TEST_F(TransferWindowTest, QuittingRightAfterAReceiveWindowOpenedDoesNotWaitForIt) {
  UseConverter({"--interval", "60"});
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([&] { return !Windows().empty(); }));
  // The window the timer opened has not been painted yet either.
  Execute(cmd::kNewReceiveWindow);
  // No event has been processed: the new window has not been painted.
  Quit();
  EXPECT_EQ(ReceiveRunning, 0);
}

TEST_F(TransferWindowTest, NewReceiveWindowCommandMovesReceptionOn) {
  UseConverter({"--interval", "60"});
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([&] { return !Windows().empty() && ReceiveRunning == 1; }));
  Execute(cmd::kNewReceiveWindow);
  ASSERT_EQ(Windows().size(), 2u);
  CChildFrame* second = Windows()[1];
  EXPECT_EQ(Title(second), "Receive_2");
  ASSERT_TRUE(WaitFor([&] { return PictureIn(second).busy == 1; }));
  // The first window is free again and closes.
  Windows()[0]->close();
  EXPECT_TRUE(WaitFor([&] { return Windows().size() == 1; }, 2000));
}

}  // namespace
}  // namespace korva::test
