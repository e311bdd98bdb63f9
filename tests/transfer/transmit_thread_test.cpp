// The TX command and the transmit thread against the software converter on
// a pseudo-terminal: the exact bytes on the link, the pacing, the endings of
// both converter types, and stopping in the middle.
#include <gtest/gtest.h>

#include <regex>

#include "converter/converter_control.h"
#include "converter/converter_link.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "link_fixture.h"
#include "picture/frame.h"
#include "platform/beep.h"
#include "platform/message_box.h"
#include "test_pictures.h"
#include "transfer/transmit_conversion.h"

namespace korva::test {
namespace {

enum Mode { BW8 = 0, BW16 = 1, M1 = 4, W120 = 9 };

class TransmitTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    previous_beep_ = SetBeepHook([this](DWORD hz, DWORD ms) {
      std::lock_guard lock(beep_mutex_);
      beeps_.emplace_back(hz, ms);
    });
  }
  void TearDown() override {
    LinkTest::TearDown();
    SetBeepHook(previous_beep_);
  }
  sim::SessionOptions Converter(sim::ConverterKind kind, int eprom, bool fast = true) {
    sim::SessionOptions options;
    options.fast = fast;
    options.kind = kind;
    options.eprom_set = eprom;
    return options;
  }
  void PaintPicture(PictureWindow& view, bool grey) {
    const sim::Frame picture = BlockPicture(grey);
    std::copy(picture.bytes.begin(), picture.bytes.end(), view.Picture().Pixels());
  }
  // The lines of the stream in the order they go out.
  static Bytes SentLines(const CPicture& picture, int mode) {
    Bytes copy(kFrameCopyBytes, 0);
    std::copy(picture.Pixels(), picture.Pixels() + kFrameCopyTaken, copy.begin());
    const std::vector<BYTE> stream = ConvertFrame(copy.data(), kModes[mode].params);
    const int bytes = kModes[mode].params.LineBytes;
    Bytes out;
    const int step = (kModes[mode].params.ModeFlags & kLineTwoLines) ? 2 : 1;
    for (int line = 0; line < kStreamLines; line = line == 0 ? 1 : line + step) {
      out.insert(out.end(), stream.begin() + line * kStreamLineBytes, stream.begin() + line * kStreamLineBytes + bytes);
    }
    return out;
  }
  std::vector<std::pair<DWORD, DWORD>> Beeps() {
    std::lock_guard lock(beep_mutex_);
    return beeps_;
  }

  BeepHook previous_beep_;
  std::mutex beep_mutex_;
  std::vector<std::pair<DWORD, DWORD>> beeps_;
};

TEST_F(TransmitTest, SendsEveryLineAsAskedAndEndsAsReceptionWasBefore) {
  struct Case {
    int mode;
    sim::ConverterKind kind;
    int eprom;
    int receiveOn;
    int lines;
  };
  const Case cases[] = {
      {M1, sim::ConverterKind::SC3, 0, 1, 256},
      {BW8, sim::ConverterKind::TQ, 1, 0, 129},
      {BW16, sim::ConverterKind::SC3, 1, 0, 129},
      {W120, sim::ConverterKind::TQ, 0, 1, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kModes[c.mode].menu_text);
    StartPeer(Converter(c.kind, c.eprom));
    SelectMode(c.mode);
    ConverterType = c.kind == sim::ConverterKind::SC3 ? 1 : 0;
    EPromSet = c.eprom;
    ReceiveOn = c.receiveOn;
    PictureWindow view;
    view.job.baseTitle = "KORVA_1";
    PaintPicture(view, c.mode < M1);

    view.OnSend();
    EXPECT_EQ(SendOn, 1);
    ASSERT_TRUE(WaitFor([&] { return view.Picture().busy == 0; }));
    WaitFor([&] { return SendRunning == 0; });

    const Bytes expected = Bytes(kReceiveStopBlock.begin(), kReceiveStopBlock.end()) + TransmitStartBlock(c.eprom) +
                           SentLines(view.Picture(), c.mode) +
                           (c.receiveOn ? std::span<const std::uint8_t>(kTransmitEndResumeBlock)
                                        : std::span<const std::uint8_t>(kTransmitEndStopBlock));
    // Behind the mode block.
    const auto sent = [&] {
      const Bytes got = peer_->Received();
      return Bytes(got.begin() + std::min(got.size(), kModeBlockSize), got.end());
    };
    EXPECT_TRUE(WaitFor([&] { return sent().size() >= expected.size(); }, 2));
    EXPECT_EQ(sent(), expected);
    const auto rebuilt = peer_->Rebuilt();
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt[0].second, c.lines);
    EXPECT_EQ(view.record.Marks().size(), static_cast<std::size_t>(c.lines - 1));
    EXPECT_EQ(view.record.Marks().back(), 255);

    const auto titles = view.record.Titles();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_TRUE(std::regex_match(titles[0], std::regex("KORVA_1  TX  [0-2][0-9]:[0-5][0-9]"))) << titles[0];
    EXPECT_EQ(ReceiveOn, c.receiveOn);
    EXPECT_EQ(SendOn, 0);
    EXPECT_EQ(TxLine, 0);
    EXPECT_EQ(RaiseReceiveWindow, 1);
    peer_.reset();
  }
  EXPECT_EQ(Beeps(), (std::vector<std::pair<DWORD, DWORD>>(4, {1000, 100})));
}

TEST_F(TransmitTest, ASecondTxCommandEndsTheTransmissionAtOnce) {
  StartPeer(Converter(sim::ConverterKind::SC3, 1, /*fast=*/false));  // 180 ms a line
  SelectMode(M1);
  ConverterType = 1;
  EPromSet = 1;
  ReceiveOn = 1;
  PictureWindow view;
  view.OnSend();
  ASSERT_TRUE(WaitFor([] { return TxLine >= 2; }));
  const auto stop = std::chrono::steady_clock::now();
  view.OnSend();
  EXPECT_EQ(SendOn, 0);
  ASSERT_TRUE(WaitFor([] { return SendRunning == 0; }, 1.0));
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));

  // The end block that lets reception resume, and the title stamp.
  ASSERT_TRUE(WaitFor([&] {
    const Bytes got = peer_->Received();
    return got.size() >= kTransmitEndResumeBlock.size() &&
           std::equal(kTransmitEndResumeBlock.rbegin(), kTransmitEndResumeBlock.rend(), got.rbegin());
  }, 2));
  EXPECT_EQ(ReceiveOn, 1);
  EXPECT_EQ(view.record.Titles().size(), 1u);
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(view.Picture().busy, 0);
}

TEST_F(TransmitTest, TheProgressMarksFollowAResizeDuringTheTransmission) {
  StartPeer(Converter(sim::ConverterKind::SC3, 1));
  SelectMode(M1);
  ConverterType = 1;
  PictureWindow view;
  view.displayScale = 1.0f;
  view.OnSend();
  // The operator drags the window's edge to and fro meanwhile.
  for (int i = 0; SendRunning == 1 || SendOn == 1; ++i) {
    view.displayScale = i % 2 ? 2.0f : 1.0f;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const auto lines = view.record.Marks();
  const auto tops = view.record.MarkTops();
  ASSERT_EQ(lines.size(), 255u);
  ASSERT_EQ(tops.size(), lines.size());
  int doubled = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(tops[i] == lines[i] || tops[i] == 2 * lines[i]) << lines[i] << " at " << tops[i];
    doubled += tops[i] == 2 * lines[i];
  }
  EXPECT_GT(doubled, 0);
  EXPECT_LT(doubled, 255);
}

TEST_F(TransmitTest, AnSc3TransmissionWaitsForTheConvertersEnd) {
  StartPeer(Converter(sim::ConverterKind::TQ, 1));  // answers every line, never sends FF
  SelectMode(M1);
  ConverterType = 1;
  EPromSet = 1;
  PictureWindow view;
  view.OnSend();
  ASSERT_TRUE(WaitFor([] { return TxLine == 255; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(SendRunning, 1);
  view.OnSend();
  EXPECT_TRUE(WaitFor([] { return SendRunning == 0; }, 1.0));
}

// A converter that cannot go on ends the transmission with its end mark
// where a line request is due; a port that fails ends it too. Either way
// the operator is told, and the window is not stamped as sent.
TEST_F(TransmitTest, AFailedTransmissionIsReportedAndNotStampedAsSent) {
  enum class Failure { StartBlock, EndMark, PortGone };
  for (const Failure failure : {Failure::StartBlock, Failure::EndMark, Failure::PortGone}) {
    SCOPED_TRACE(static_cast<int>(failure));
    StartPeer(std::nullopt);  // the test answers
    SelectMode(M1);
    ConverterType = 0;
    if (failure == Failure::StartBlock) ComPort.Close();
    MessageBoxRecorder boxes;
    PictureWindow view;
    view.job.baseTitle = "KORVA_2";
    view.OnSend();
    if (failure != Failure::StartBlock) {
      // The first reply once the start block is in: the thread clears what came before it.
      const auto start = TransmitStartBlock(EPromSet);
      ASSERT_TRUE(WaitFor([&] {
        const Bytes got = peer_->Received();
        return got.size() >= start.size() && std::equal(start.rbegin(), start.rend(), got.rbegin());
      }));
      peer_->Send({sim::kFirstReply});
      ASSERT_TRUE(WaitFor([] { return TxLine >= 1; }));
      if (failure == Failure::EndMark) peer_->Send({kPictureStart});
      if (failure == Failure::PortGone) ComPort.Close();
    }
    ASSERT_TRUE(WaitFor([] { return SendRunning == 0 && SendOn == 0; }));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Tx Error !!"});
    EXPECT_TRUE(view.record.Titles().empty());
    EXPECT_EQ(view.Picture().busy, 0);
    EXPECT_EQ(TxLine, 0);
    if (failure == Failure::EndMark) {
      // Reception is put back as the end of any transmission puts it.
      EXPECT_TRUE(WaitFor([&] {
        const Bytes got = peer_->Received();
        return got.size() >= kTransmitEndStopBlock.size() &&
               std::equal(kTransmitEndStopBlock.rbegin(), kTransmitEndStopBlock.rend(), got.rbegin());
      }));
    }

    peer_.reset();
    if (!ComPort.IsOpen()) {
      ASSERT_TRUE(ComPort.Open(pty_.slave_path()));
      ASSERT_TRUE(ConfigureComPort());
    }
  }
  EXPECT_EQ(Beeps().size(), 3u);
}

TEST_F(TransmitTest, TheCallSignIsStampedOncePerPictureUnlessItBeginsWithHash) {
  SelectMode(M1);
  ComPort.Close();  // every transmission ends at once
  MessageBoxRecorder boxes;
  for (const char* call : {"DL1ABC", "#DL1ABC"}) {
    CallSign = call;
    PictureWindow view;
    for (int i = 0; i < 2; ++i) {
      view.OnSend();
      ASSERT_TRUE(WaitFor([] { return SendRunning == 0 && SendOn == 0; }));
    }
    EXPECT_EQ(view.record.stamps, call[0] == '#' ? 0 : 1) << call;
    EXPECT_EQ(view.callSignStamped, 1);
  }
}

}  // namespace
}  // namespace korva::test
