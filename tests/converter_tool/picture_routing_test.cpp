// Pictures in modes the port's stream cannot carry: received from audio in
// whatever mode their VIS names and given row by row on the status channel,
// or, with the switch off, only in the selected mode as the box did; and
// sent in a mode beyond the box's that the program selected on the channel.
// The session is driven directly, its time the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "converter/modes.h"
#include "converter/picture_messages.h"
#include "converter/slant.h"
#include "reference_link.h"
#include "sstv/mode_timing.h"
#include "sstv/modulator.h"
#include "sstv/receive_stream_builder.h"
#include "tests/sstv/sstv_test_support.h"
#include "tools/converter/converter_session.h"
#include "tools/converter/transmit_reassembler.h"

namespace korva::test {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = 8000;

sstv::Image Picture(int mode) {
  const sstv::ModeTiming& timing = sstv::TimingOf(mode);
  return SmoothImage(timing.width, timing.height);
}

std::shared_ptr<const sstv::Audio> Recording(int mode) {
  const sstv::Image picture = Picture(mode);
  return std::make_shared<sstv::Audio>(
      sstv::Audio{sstv::Modulator(mode, kRate).Picture(sstv::PixelView::Of(picture)), kRate});
}

// What a reader of the status channel and the program's port get from one
// pass over a recording, with the program's mode block (-1: none yet, the
// converter starts in M1) and choices.
struct Reception {
  std::vector<status::PictureInfo> pictures;
  std::vector<status::PictureEnd> ends;
  std::optional<sstv::Image> rows;  // the picture its rows make, when rows came
  Bytes stream;
  std::vector<std::string> states;  // the picture mode the session tells, as it changes
};

// The mode block the program sends, with the slant value it starts with.
ModeBlock BlockOf(int mode) {
  const int slot = SlantIndexOfMode(mode);
  return BuildModeBlock(mode, slot >= 0 ? DefaultSlantValues()[static_cast<std::size_t>(slot)] : 0);
}

Reception Receive(int recorded, int block, bool any_mode, const std::string& select = "") {
  Reception got;
  sim::SessionOptions o;
  o.fast = true;
  o.first_delay = 0ms;
  o.interval = 1000s;
  o.any_mode = any_mode;
  o.recording = Recording(recorded);
  std::unique_ptr<sim::ConverterSession> session;
  o.announce = [&](const status::Message& m) {
    if (session && (got.states.empty() || got.states.back() != session->picture_mode())) {
      got.states.push_back(session->picture_mode());
    }
    if (m.kind == status::kPictureKind) {
      got.pictures.push_back(status::PictureInfoFrom(m));
      if (got.pictures.back().rows) got.rows = sstv::Image(got.pictures.back().width, got.pictures.back().height);
    } else if (m.kind == status::kPictureEndKind) {
      got.ends.push_back(status::PictureEndFrom(m));
    } else if (m.kind == status::kRowsKind) {
      const auto rows = status::RowsFrom(m);
      ASSERT_TRUE(rows && got.rows && rows->width == got.rows->width &&
                  rows->first + rows->count <= got.rows->height);
      std::copy(rows->bgr.begin(), rows->bgr.end(), got.rows->Row(rows->first));
    }
  };
  session = std::make_unique<sim::ConverterSession>(o);
  sim::TimePoint now{};
  if (block >= 0) session->Feed(BlockOf(block), now);
  if (!select.empty()) {
    session->Take(status::ToMessage(status::ModeSelection{select, kModeShortNames[static_cast<std::size_t>(block)]}));
  }
  session->Feed(kReceiveStartBlock, now);
  for (int step = 0; step < 10'000 && got.ends.empty(); ++step) {
    const auto out = session->Output(now);
    got.stream.insert(got.stream.end(), out.begin(), out.end());
    session->Consume(out.size());
    now += 10ms;
  }
  return got;
}

TEST(PictureRouting, APictureInAnotherModeComesRowByRowOnTheStatusChannel) {
  struct Case {
    int recorded;
    int vis;
  };
  // A mode beyond the box's, and another of the box's modes than the block's.
  for (const Case c : {Case{sstv::kRobot36, 8}, Case{kModeM1 + 2, 60}}) {
    SCOPED_TRACE(sstv::ShortNameOf(c.recorded));
    const Reception got = Receive(c.recorded, kModeM1, true);
    const sstv::ModeTiming& timing = sstv::TimingOf(c.recorded);
    ASSERT_EQ(got.pictures.size(), 1u);
    EXPECT_EQ(got.pictures[0], (status::PictureInfo{sstv::ShortNameOf(c.recorded), c.vis, timing.width,
                                                    timing.height, true}));
    ASSERT_EQ(got.ends.size(), 1u);
    EXPECT_EQ(got.ends[0].lines, timing.lines);
    ASSERT_TRUE(got.rows);
    EXPECT_GT(Psnr(*got.rows, Picture(c.recorded)), 30);
    EXPECT_TRUE(got.stream.empty()) << "the port's stream carries only the block's mode";
    EXPECT_EQ(got.states, (std::vector<std::string>{sstv::ShortNameOf(c.recorded), ""}));
  }
}

// Before any mode block, too: the converter then corrects no clock.
TEST(PictureRouting, APictureInTheBlocksModeGoesOnThePortAsBefore) {
  const auto audio = Recording(kModeM1);
  const Bytes expected = sstv::DemodulateToStream(audio->samples, audio->rate, kModeM1);
  for (const int block : {kModeM1, -1}) {
    const Reception got = Receive(kModeM1, block, true);
    ASSERT_EQ(got.pictures.size(), 1u);
    EXPECT_EQ(got.pictures[0], (status::PictureInfo{"M1", 44, 340, 256, false}));
    EXPECT_FALSE(got.rows);
    EXPECT_EQ(got.stream, expected);
  }
}

TEST(PictureRouting, WithTheSwitchOffOnlyTheSelectedModeIsTaken) {
  EXPECT_TRUE(Receive(sstv::kRobot36, kModeM1, false).pictures.empty());
  // Selected on the channel, for the block it names.
  const Reception selected = Receive(sstv::kRobot36, kModeM1, false, "R36");
  ASSERT_EQ(selected.pictures.size(), 1u);
  EXPECT_EQ(selected.pictures[0].mode, "R36");
  EXPECT_GT(Psnr(*selected.rows, Picture(sstv::kRobot36)), 30);
}

// Takes audio as a device would, keeping it, as the test moves time on.
class RecordingCard final : public sim::AudioOutput {
 public:
  int rate() const override { return kRate; }
  void Play(std::span<const float> s) override {
    audio.insert(audio.end(), s.begin(), s.end());
    queued_ += s.size();
  }
  double Queued() const override { return static_cast<double>(queued_) / kRate; }
  double latency() const override { return 0; }
  void Flush() override { queued_ = 0; }
  void ExpectAudio(bool) override {}
  bool lost() const override { return false; }
  void Take(std::chrono::milliseconds ms) { queued_ -= std::min(queued_, static_cast<std::size_t>(ms.count() * kRate / 1000)); }

  std::vector<float> audio;

 private:
  std::size_t queued_ = 0;
};

// The program sends the frame in the layout of the block's mode, answering
// the converter's line requests; the converter sends it in the mode
// selected for that block.
TEST(PictureRouting, APictureIsSentInTheModeSelectedForTheBlock) {
  struct Case {
    const char* select;
    const char* block;
    int sent;  // the mode on the air
  };
  for (const Case c : {Case{"R36", "M1", sstv::kRobot36}, Case{"R36", "S1", kModeM1}}) {
    SCOPED_TRACE(std::string(c.select) + " on " + c.block);
    RecordingCard card;
    int rebuilt = 0;
    sim::SessionOptions o;
    o.audio_out = &card;
    o.ptt_lead = 0ms;
    o.picture_received = [&](const sim::Frame&, int lines) { rebuilt = lines; };
    sim::ConverterSession session(o);
    sim::TimePoint now{};
    session.Feed(BlockOf(kModeM1), now);
    session.Take(status::ToMessage(status::ModeSelection{c.select, c.block}));
    EXPECT_EQ(session.selected_mode(), c.sent);
    const sim::Frame frame = SmoothPicture();
    const ModeParameters& layout = kModes[kModeM1].params;
    int next = 0;
    const auto send_line = [&] {
      if (next < sim::kFrameHeight) session.Feed(EncodeLine(frame, next++, layout), now);
    };
    session.Feed(kTransmitStartBlockB, now);
    for (int step = 0; step < 20'000 && session.transmitting(); ++step) {
      const auto out = session.Output(now);
      const Bytes got(out.begin(), out.end());
      session.Consume(got.size());
      for (const std::uint8_t b : got) {
        if (b == sim::kFirstReply) send_line(), send_line();
        else if (b == kLineMark) send_line();
      }
      now += 20ms;
      card.Take(20ms);
    }
    EXPECT_EQ(rebuilt, sim::kFrameHeight);
    const DecodedImages decoded = DemodulateToImages(card.audio, kRate);
    ASSERT_EQ(decoded.modes, std::vector<int>{c.sent});
    if (sstv::IsBoxMode(c.sent)) continue;
    // The frame scaled up smoothly, as the modulator does it from a whole frame.
    const sstv::ModeTiming& timing = sstv::TimingOf(c.sent);
    EXPECT_GT(Psnr(decoded.images[0], sstv::Scaled(sstv::PixelView::OfFrame(frame.bytes), timing.width, timing.height)),
              30);
  }
}

}  // namespace
}  // namespace korva::test
