#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/modes.h"
#include "reference_link.h"
#include "tools/converter/command_parser.h"
#include "tools/converter/converter_session.h"
#include "tools/converter/receive_stream.h"
#include "tools/converter/transmit_reassembler.h"

namespace korva::test {
namespace {

using sim::Frame;
using sim::kFrameHeight;
using sim::kFrameWidth;

// A picture whose every component differs from its neighbours'.
Frame Pattern() {
  Frame f;
  for (int line = 0; line < kFrameHeight; ++line)
    for (int x = 0; x < kFrameWidth; ++x)
      for (int c = 0; c < 3; ++c) f.at(x, line, c) = static_cast<std::uint8_t>((x * 7 + line * 13 + c * 101) & 0xFF);
  return f;
}

int Received8(int v) { return v == 0xFF ? 0xFE : v == 0x01 ? 0x02 : v; }
int Grey(const Frame& f, int x, int line) { return f.at(x, line, 1) / 2 + f.at(x, line, 2) / 4 + f.at(x, line, 0) / 4; }

// Pixels each sample covers on the receiving side, for segment 0..2.
int PixelsPerSample(const ModeParameters& m, int seg) {
  if (m.ModeFlags & kBlackWhite) return (m.ModeFlags & 1) ? 2 : 1;
  return 1 + ((m.ModeFlags & 1) ? 1 : 0) + ((seg != 1 && (m.ModeFlags & 4)) ? 1 : 0);
}

TEST(ReceiveStream, EveryModeDecodesBackToThePictureOnTheReceivingSide) {
  const Frame source = Pattern();
  const std::size_t expected_samples[kModeCount] = {170, 340, 340, 340, 1023, 510, 1023, 510, 1020, 680, 1023};
  for (int i = 0; i < kModeCount; ++i) {
    SCOPED_TRACE(kModes[i].menu_text);
    const ModeParameters& m = kModes[i].params;
    EXPECT_EQ(sim::LineSamples(source, 0, m).size(), expected_samples[i]);
    Bytes stream{0xFF};
    const Bytes lines = sim::PictureLines(source, m, {});
    stream.insert(stream.end(), lines.begin(), lines.end());
    const Received r = DecodeStream(stream, m);
    EXPECT_EQ(r.picture_starts, 1);
    for (int pixels : r.line_pixels) EXPECT_GT(pixels, m.MinLineSamples);
    const int comps[3] = {m.FirstComponent, m.SecondComponent, m.ThirdComponent};
    int wrong = 0;
    for (int line = 0; line < 255; ++line) {  // the receiver stores 255 lines
      ASSERT_TRUE(r.stored[line]) << line;
      const int src_line = (m.ModeFlags & kLineTwoLines) ? line & ~1 : line;
      for (int x = 0; x < kFrameWidth; ++x) {
        for (int seg = 0; seg < 3; ++seg) {
          const int src_x = x / PixelsPerSample(m, seg) * PixelsPerSample(m, seg);
          if (m.ModeFlags & kBlackWhite) {
            wrong += r.frame.at(x, line, 0) != Received8(Grey(source, src_x, src_line));
            break;
          }
          wrong += r.frame.at(x, line, comps[seg]) != Received8(source.at(src_x, src_line, comps[seg]));
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ReceiveStream, RequestedFaults) {
  std::mt19937 random(1);
  sim::ReceiveFaults faults;
  faults.noise_bytes = 500;
  const Bytes start = sim::PictureStart(faults, random);
  ASSERT_EQ(start.size(), 501u);
  EXPECT_EQ(std::count(start.begin(), start.end(), 0xFF), 1);
  EXPECT_EQ(start.back(), 0xFF);
  faults.lose_start = true;
  faults.noise_bytes = 0;
  EXPECT_TRUE(sim::PictureStart(faults, random).empty());

  const ModeParameters& m1 = kModes[kModeM1].params;
  faults.short_line_every = 3;
  const Received r = DecodeStream(sim::PictureLines(sim::TestCard(), m1, faults), m1);
  EXPECT_EQ(r.line_pixels[2], 511);  // short: not stored, so the picture closes up
  EXPECT_LT(r.stored.size() - std::count(r.stored.begin(), r.stored.end(), true), 100u);
  EXPECT_FALSE(r.stored[200]);
}

struct SessionRun {
  std::vector<std::string> log;
  std::vector<Frame> pictures;
  std::unique_ptr<sim::ConverterSession> session;
  sim::TimePoint now = sim::Clock::now();

  explicit SessionRun(sim::ConverterKind kind = sim::ConverterKind::TQ, int eprom = 1) {
    sim::SessionOptions o;
    o.fast = true;
    o.kind = kind;
    o.eprom_set = eprom;
    o.log = [this](const std::string& s) { log.push_back(s); };
    o.picture_received = [this](const Frame& f, int) { pictures.push_back(f); };
    session = std::make_unique<sim::ConverterSession>(o);
  }
  Bytes Send(const Bytes& bytes) {
    session->Feed(bytes, now);
    auto out = session->Output(now);
    Bytes got(out.begin(), out.end());
    session->Consume(got.size());
    return got;
  }
  template <std::size_t N>
  Bytes Send(const std::array<std::uint8_t, N>& block) { return Send(Bytes(block.begin(), block.end())); }
};

Bytes Block(int mode, std::uint16_t slant = 64508) {
  const ModeBlock b = BuildModeBlock(mode, slant);
  return Bytes(b.begin(), b.end());
}

TEST(CommandParsing, ModeBlocksSelectTheirModeAndBrokenBlocksChangeNothing) {
  SessionRun run;
  for (int i = 0; i < kModeCount; ++i) {
    run.Send(Block(i));
    EXPECT_EQ(run.session->mode(), i);
  }
  ASSERT_EQ(run.log.size(), static_cast<std::size_t>(kModeCount));
  EXPECT_EQ(run.log[kModeM1], "mode M1 (VIS 44, colour, slant 64508)");
  EXPECT_EQ(run.log[0], "mode 8 s B/W (VIS 18, B/W)");

  run.Send(Block(kModeM1));
  run.log.clear();
  Bytes cut = Block(6);
  cut.resize(20);                       // breaks off inside the block
  run.Send(cut);
  Bytes garbage = Block(7);
  garbage[8] = 0x7A;                    // no FF before a register
  run.Send(garbage);
  const Bytes dx = Block(8);
  const Bytes no_preamble(dx.begin() + 4, dx.end());
  run.Send(Bytes{0x55});
  run.Send(no_preamble);
  Bytes unknown = Block(9);
  unknown[22] = 0x11;                   // a VIS code of no mode
  run.Send(unknown);
  // The rest of the broken block from before must not complete this one.
  run.Send(Bytes{0, 0, 0, 0, 0xFF, 0x06, 0xFF, 0x08});
  EXPECT_EQ(run.session->mode(), kModeM1);
  EXPECT_EQ(run.log, std::vector<std::string>{"mode block with unknown VIS code 8 ignored"});

  run.Send(Bytes{0, 0, 0, 0, 0xFF, 0x01});
  EXPECT_TRUE(run.session->receiving());
  run.Send(Bytes{0, 0, 0, 0, 0xFF, 0x42, 0xFF, 0x0F});  // an unknown command drops the block
  EXPECT_TRUE(run.session->receiving());
  run.Send(Bytes{0, 0, 0, 0, 0xFF, 0x0F});
  EXPECT_FALSE(run.session->receiving());
}

TEST(Transmit, RepliesAndRebuiltPictureInEveryModeAndBothStartForms) {
  const Frame source = Pattern();
  for (int i = 0; i < kModeCount; ++i) {
    for (int eprom : {0, 1}) {
      SCOPED_TRACE(std::string(kModes[i].menu_text) + (eprom ? " B" : " A"));
      const auto kind = eprom ? sim::ConverterKind::TQ : sim::ConverterKind::SC3;
      SessionRun run(kind, eprom);
      const ModeParameters& m = kModes[i].params;
      run.Send(Block(i));
      run.Send(kReceiveStopBlock);
      const auto start = TransmitStartBlock(eprom);
      EXPECT_EQ(run.Send(Bytes(start.begin(), start.end())), Bytes{sim::kFirstReply});
      Bytes replies;
      const std::vector<int> lines = sim::TransmittedLines(m);
      EXPECT_EQ(lines.size(), (m.ModeFlags & kLineTwoLines) ? 129u : 256u);
      for (std::size_t n = 0; n < lines.size(); ++n) {
        const Bytes got = run.Send(EncodeLine(source, lines[n], m));
        replies.insert(replies.end(), got.begin(), got.end());
        if (n == 0) {
          EXPECT_TRUE(got.empty());
        }
      }
      Bytes expected(lines.size() - 1, 0x01);
      if (kind == sim::ConverterKind::SC3) expected.push_back(0xFF);
      EXPECT_EQ(replies, expected);
      run.Send(kTransmitEndResumeBlock);
      EXPECT_TRUE(run.session->receiving());
      ASSERT_EQ(run.pictures.size(), 1u);
      const Frame& got = run.pictures[0];

      const int comps[3] = {m.FirstComponent, m.SecondComponent, m.ThirdComponent};
      int wrong = 0;
      for (int line : lines) {
        for (int seg = 0; seg < 3; ++seg) {
          const bool half = (m.ModeFlags & kBlackWhite) ? (m.ModeFlags & 1) : seg == 1 ? (m.ModeFlags & 1) : (m.ModeFlags & 5);
          for (int x = 0; x < kFrameWidth; x += half ? 2 : 1) {
            if (m.ModeFlags & kBlackWhite) {
              wrong += got.at(x, line, 1) != TxSample(Grey(source, x, line));
            } else {
              wrong += got.at(x, line, comps[seg]) != TxSample(source.at(x, line, comps[seg]));
            }
          }
          if (m.ModeFlags & kBlackWhite) break;
        }
        if ((m.ModeFlags & kLineTwoLines) && line >= 3) {
          for (int x = 0; x < kFrameWidth; ++x) wrong += got.at(x, line - 1, 0) != got.at(x, line, 0);
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(Transmit, AnInterruptedTransmissionKeepsItsLinesAndStrayLineBytesAreIgnored) {
  SessionRun run;
  run.Send(Bytes{0x01, 0x40, 0x40});  // line bytes with no transmission
  EXPECT_TRUE(run.pictures.empty());
  run.Send(Bytes(kTransmitStartBlockB.begin(), kTransmitStartBlockB.end()));
  const ModeParameters& m = kModes[kModeM1].params;
  for (int line = 0; line < 3; ++line) run.Send(EncodeLine(sim::TestCard(), line, m));
  Bytes partial = EncodeLine(sim::TestCard(), 3, m);
  partial.resize(100);
  run.Send(partial);
  run.Send(kTransmitEndStopBlock);
  ASSERT_EQ(run.pictures.size(), 1u);
  EXPECT_EQ(run.log.back(), "transmission stopped after 3 lines");
  EXPECT_FALSE(run.session->transmitting());
}

}  // namespace
}  // namespace korva::test
