// The receive thread and the timer that keeps it going, against the
// software converter or crafted bytes on a pseudo-terminal.
#include <gtest/gtest.h>

#include <regex>

#include "converter/converter_control.h"
#include "converter/converter_link.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "link_fixture.h"
#include "picture/frame.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "tests/support/scratch_dir.h"
#include "test_pictures.h"
#include "tools/converter/receive_stream.h"
#include "transfer/reception.h"

namespace korva::test::receive_thread {
namespace {

enum Mode { M1 = 4, S2 = 7 };

sim::Frame FrameOf(const CPicture& picture) {
  sim::Frame frame;
  std::copy(picture.Pixels(), picture.Pixels() + frame.bytes.size(), frame.bytes.begin());
  return frame;
}

class ReceiveTest : public LinkTest {
 protected:
  // The converter sends `picture` again and again after a receive start.
  void StartConverter(const sim::Frame& picture) {
    sim::SessionOptions options;
    options.fast = true;
    options.first_delay = std::chrono::milliseconds(100);
    options.start_gap = std::chrono::milliseconds(100);
    options.interval = std::chrono::milliseconds(200);
    options.pictures.push_back(picture);
    StartPeer(options);
  }
  void SwitchReceptionOn(int mode) {
    SelectMode(mode);
    ASSERT_TRUE(WriteToConverter(kReceiveStartBlock));
    ReceiveOn = 1;
  }
  // RX off as the program does it, timed.
  std::chrono::steady_clock::duration SwitchReceptionOff() {
    const auto start = std::chrono::steady_clock::now();
    ReceiveOn = 0;
    ComPort.PurgeComm(kPurgeAll);
    WaitFor([] { return ReceiveRunning == 0; });
    return std::chrono::steady_clock::now() - start;
  }
  // `count` lines of M1 samples of one grey value, each closed by its mark.
  static Bytes Lines(int count, BYTE value) {
    Bytes line(1023, value);
    line.push_back(0x01);
    Bytes out;
    for (int i = 0; i < count; ++i) out.insert(out.end(), line.begin(), line.end());
    return out;
  }
};

TEST_F(ReceiveTest, EachPictureLandsInTheWindowTheTimerOpensForIt) {
  const sim::Frame picture = BlockPicture(false);
  StartConverter(picture);
  SwitchReceptionOn(S2);
  // The first window receives a picture; the start of the next one ends it
  // and the timer opens a second window.
  ASSERT_TRUE(RunTimerUntil([&] { return windows_.size() == 2 && windows_[1]->record.linesStored >= 20; }));
  ReceiveWindow& first = *windows_[0];
  EXPECT_EQ(first.Picture().busy, 0);
  EXPECT_EQ(first.record.linesStored, 256);
  EXPECT_TRUE(SameFrame(FrameOf(first.Picture()), picture));
  const auto titles = first.record.Titles();
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_TRUE(std::regex_match(titles[0], std::regex(R"(Receive_1    \( \d\d-[A-Z][a-z]{2}-\d{4} \d\d:\d\d \))")))
      << titles[0];

  // Line 15 brought each window to the front; the second thread's start
  // brought the first window forward, where it stayed until then.
  using Activation = std::pair<CChildFrame*, ShowCommand>;
  EXPECT_EQ(first.record.Activations(), (std::vector<Activation>{{FakeFrame(1), ShowCommand::Plain}}));
  EXPECT_EQ(windows_[1]->record.Activations(), (std::vector<Activation>{{FakeFrame(1), ShowCommand::Default},
                                                                        {FakeFrame(2), ShowCommand::Plain}}));
  EXPECT_EQ(ReceivingView, windows_[1].get());
  EXPECT_EQ(ReceivingFrame, FakeFrame(2));
  // The repairs run on the user-interface thread while lines come in.
  EXPECT_TRUE(windows_[1]->QrmEnabled());
  windows_[1]->Picture().displayScale = 1.0f;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(windows_[1]->OnQrm());
    windows_[1]->OnRButtonDown(40);
  }

  EXPECT_LT(SwitchReceptionOff(), std::chrono::seconds(1));
  EXPECT_EQ(windows_[1]->Picture().busy, 0);
  EXPECT_EQ(windows_[1]->Picture().RollingPixels(), nullptr);
  EXPECT_FALSE(windows_[1]->QrmEnabled());
  EXPECT_FALSE(windows_[1]->OnQrm());
  EXPECT_EQ(windows_[1]->record.Titles().size(), 1u);
}

TEST_F(ReceiveTest, APictureEndsOnlyAfterMoreThanMinLinesAndAnIncompleteOneGoesOn) {
  ASSERT_TRUE(ReceiveFromTheTest(M1));
  ReceiveWindow& window = *windows_[0];

  // 180 lines, then a start: the picture begins again in the same window.
  peer_->Send(Bytes{0xFF} + Lines(180, 0x50) + Bytes{0xFF} + Lines(10, 0x60));
  ASSERT_TRUE(RunTimerUntil([&] { return window.record.linesStored == 190; }));
  EXPECT_EQ(RxLine, 10);
  EXPECT_EQ(ReceiveRunning, 1);
  // 181 lines, then a start: complete; the next tick opens a new window.
  // The next picture follows at once, in the same read as that start: none
  // of it is lost.
  peer_->Send(Lines(171, 0x70) + Bytes{0xFF} + Lines(50, 0x80));
  ASSERT_TRUE(RunTimerUntil([&] { return windows_.size() == 2; }));
  EXPECT_EQ(window.Picture().busy, 0);
  EXPECT_TRUE(window.record.Activations().empty());

  // Stopped after 50 lines, the picture is taken up again in its window.
  ReceiveWindow& second = *windows_[1];
  ASSERT_TRUE(RunTimerUntil([&] { return second.record.linesStored == 50; }));
  EXPECT_EQ(second.record.lastLine, 49);
  EXPECT_LT(SwitchReceptionOff(), std::chrono::seconds(1));
  ReceiveOn = 1;
  ASSERT_TRUE(RunTimerUntil([&] { return second.Picture().busy == 1; }));
  EXPECT_EQ(windows_.size(), 2u);
  peer_->Send(Lines(3, 0x90));
  ASSERT_TRUE(RunTimerUntil([&] { return second.record.linesStored == 53; }));
  EXPECT_EQ(second.record.lastLine, 2);  // a new thread begins at the top
}

TEST_F(ReceiveTest, BytesBehindACompletingStartGoOnlyToTheReceptionThatContinues) {
  enum { BW32 = 2 };  // one picture line per line, at least 101 samples
  const auto lines = [](int count, BYTE value) {
    Bytes line(120, value);
    line.push_back(0x01);
    Bytes out;
    for (int i = 0; i < count; ++i) out.insert(out.end(), line.begin(), line.end());
    return out;
  };
  ScratchDir dir;
  SetProfilePath(dir / "KORVA32.ini");
  WriteProfileInt("Start", "COM", '2');
  ::setenv("KORVA_COM2", pty_.slave_path().c_str(), 1);
  StartPeer(std::nullopt);
  SelectMode(BW32);
  PictureWindow sender;

  struct Case {
    const char* name;
    std::function<void()> interrupt;
  };
  const Case cases[] = {
      {"RX off and on",
       [] {
         ConverterControl control;
         control.OnReceive();
         control.OnReceive();
       }},
      {"transmission",
       [&] {
         sender.OnSend();
         ASSERT_TRUE(WaitFor([] { return SendRunning == 1; }));
         sender.OnSend();
         ASSERT_TRUE(WaitFor([] { return SendRunning == 0; }));
       }},
      {"new receive window", [this] { OnNewReceiveWindow([this] { OpenWindow(); }); }},
      {"port opened again", [] { ConverterControl().OnComPort(); }},  // last: the port's time-outs as usual
  };
  // Short reads, so that a block that ends early is not waited for long.
  COMMTIMEOUTS quick;
  ComPort.GetCommTimeouts(quick);
  quick.ReadIntervalTimeout = 20;
  ComPort.SetCommTimeouts(quick);
  ReceiveOn = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RunTimerUntil([&] { return !windows_.empty() && windows_.back()->Picture().busy == 1; }));
    // A picture of 181 lines, then a start with two lines of the next
    // picture in the same read: the picture is complete and those lines wait.
    peer_->Send(lines(181, 0x50));
    ASSERT_TRUE(WaitFor([] { return RxLine >= 181; }));
    peer_->Send(Bytes{0xFF} + lines(2, 0x80));
    ASSERT_TRUE(WaitFor([] { return ReceiveRunning == 0; }));

    const std::size_t before = windows_.size();
    c.interrupt();
    ASSERT_EQ(ReceiveOn, 1);
    ASSERT_TRUE(RunTimerUntil([&] { return windows_.size() > before && windows_.back()->Picture().busy == 1; }));
    ReceiveWindow& next = *windows_.back();
    peer_->Send(lines(3, 0x90));
    ASSERT_TRUE(WaitFor([&] { return next.record.linesStored >= 3; }));
    EXPECT_EQ(next.Picture().Pixels()[(kFrameHeight - 1) * kFrameRowBytes], 0x90) << "stale line at the top";
  }
  SetProfilePath("");
  ::unsetenv("KORVA_COM2");
}

// A port that fails (an adapter pulled, the converter gone) is said once;
// reception goes on when it answers again.
TEST_F(ReceiveTest, APortThatFailsIsToldOnceAndReceptionGoesOnWhenItIsBack) {
  ASSERT_TRUE(ReceiveFromTheTest(M1));
  MessageBoxRecorder boxes;
  ComPort.Close();
  ASSERT_TRUE(WaitFor([&] { return !boxes.texts().empty(); }));
  // A few more failed reads (50 ms apart) while the port stays away.
  WaitFor([] { return false; }, 0.3);
  ASSERT_TRUE(ComPort.Open(pty_.slave_path()));
  ASSERT_TRUE(ConfigureComPort());
  peer_->Send(Bytes{0xFF} + Lines(10, 0x50));
  ASSERT_TRUE(WaitFor([&] { return windows_[0]->record.linesStored == 10; }));
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"COM Read ERROR"});
  EXPECT_EQ(ReceiveRunning, 1);
}

TEST_F(ReceiveTest, TheNewWindowCommandEndsTheThreadAndOpensAWindow) {
  StartPeer(std::nullopt);  // silent: the thread waits in its read
  SelectMode(M1);
  ReceiveOn = 1;
  ASSERT_TRUE(RunTimerUntil([&] { return ReceiveRunning == 1 && !windows_.empty() && ComPort.ReadWaiting(); }));

  const auto start = std::chrono::steady_clock::now();
  OnNewReceiveWindow([this] { OpenWindow(); });
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(windows_.size(), 2u);
  EXPECT_EQ(windows_[0]->Picture().busy, 0);
  EXPECT_EQ(ReceiveOn, 1);
  EXPECT_EQ(ReceivingView, windows_[1].get());
  EXPECT_TRUE(NewReceiveWindowEnabled());

  // Closing the window being received into: reception forgets it.
  SwitchReceptionOff();
  windows_[1]->OnDestroyWindow();
  EXPECT_EQ(ReceivingView, nullptr);
  EXPECT_EQ(ReceivingFrame, nullptr);
}

TEST_F(ReceiveTest, SendingAReceivedPictureAsksFirst) {
  const sim::Frame picture = BlockPicture(false);
  StartConverter(picture);
  SwitchReceptionOn(M1);
  ASSERT_TRUE(RunTimerUntil([&] { return !windows_.empty() && windows_[0]->record.linesStored >= 5; }));
  ReceiveWindow& window = *windows_[0];
  {
    MessageBoxRecorder no(IDNO);
    window.OnSend();
    EXPECT_EQ(no.texts(), std::vector<std::string>{" Wollen Sie das empfangene Bild senden?"});
  }
  EXPECT_EQ(SendOn, 0);
  EXPECT_EQ(ReceiveOn, 1);
  EXPECT_EQ(ReceiveRunning, 1);
  const int before = window.record.linesStored;
  ASSERT_TRUE(WaitFor([&] { return window.record.linesStored > before; }));

  MessageBoxRecorder yes(IDYES);
  window.OnSend();
  EXPECT_EQ(ReceiveOn, 0);
  EXPECT_EQ(SavedReceiveOn, 1);
  EXPECT_EQ(ReceiveRunning, 0);
  EXPECT_EQ(window.Picture().busy, 1);
  ASSERT_TRUE(WaitFor([] { return SendRunning == 0 && SendOn == 0; }));
  EXPECT_EQ(ReceiveOn, 1);
  ASSERT_TRUE(WaitFor([&] { return !peer_->Rebuilt().empty(); }, 2));
  EXPECT_EQ(peer_->Rebuilt()[0].second, 256);
}

}  // namespace
}  // namespace korva::test::receive_thread
