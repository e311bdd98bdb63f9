// Reception from a sound card, the session fed audio directly: what it tells
// readers about the signal while a picture comes in, and a picture started
// by a reader without its VIS.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "converter/modes.h"
#include "converter/picture_messages.h"
#include "converter/tuning_messages.h"
#include "sstv/mode_timing.h"
#include "sstv/modulator.h"
#include "tests/sstv/sstv_test_support.h"
#include "tools/converter/converter_session.h"

namespace korva::test {
namespace {

constexpr int kRate = 8000;

struct Live {
  std::vector<status::Tuning> tunings;
  std::vector<status::PictureInfo> pictures;
  std::vector<status::PictureEnd> ends;
  Bytes stream;  // what went to the program's port
  std::unique_ptr<sim::ConverterSession> session;

  Live() {
    sim::SessionOptions o;
    o.capture_rate = kRate;
    o.announce = [this](const status::Message& m) {
      if (m.kind == status::kTuningKind) tunings.push_back(status::TuningFrom(m));
      if (m.kind == status::kPictureKind) pictures.push_back(status::PictureInfoFrom(m));
      if (m.kind == status::kPictureEndKind) ends.push_back(status::PictureEndFrom(m));
    };
    session = std::make_unique<sim::ConverterSession>(o);
  }
  void StartReceiving() { session->Feed(kReceiveStartBlock, sim::TimePoint{}); }
  // In blocks, as a sound card gives it.
  void Hear(const std::vector<float>& audio) {
    constexpr std::size_t kBlock = 1024;
    for (std::size_t at = 0; at < audio.size(); at += kBlock) {
      session->AudioIn(std::span(audio).subspan(at, std::min(kBlock, audio.size() - at)));
      const auto out = session->Output(sim::TimePoint{});
      stream.insert(stream.end(), out.begin(), out.end());
      session->Consume(out.size());
    }
  }
};

// The start of an M1 picture: its VIS and the first lines.
std::vector<float> PictureStart(int lines) {
  sstv::Modulator modulator(kModeM1, kRate, kAmplitude);
  const sim::Frame frame = SmoothPicture();
  std::vector<float> audio;
  modulator.Header(audio);
  for (int n = 0; n < lines; ++n) modulator.Line(n, frame.bytes, audio);
  return audio;
}

TEST(LiveReception, TuningTellsTheOffsetAndSyncsOfThePictureComingIn) {
  for (const double shift : {80.0, -80.0}) {
    SCOPED_TRACE(shift);
    std::vector<float> audio = PictureStart(12);
    ShiftFrequency(audio, kRate, shift);
    Live live;
    live.StartReceiving();
    live.Hear(audio);
    ASSERT_EQ(live.pictures.size(), 1u);
    // From a few lines in: the leader's measure has been followed on the syncs.
    std::vector<status::Tuning> in_picture;
    std::copy_if(live.tunings.begin(), live.tunings.end(), std::back_inserter(in_picture),
                 [](const status::Tuning& t) { return t.mode == "M1" && t.line >= 4; });
    ASSERT_FALSE(in_picture.empty());
    for (const status::Tuning& t : in_picture) {
      EXPECT_NEAR(t.offset_hz, shift, 10);
      EXPECT_GT(t.sync, 0.8);
      EXPECT_EQ(t.lines, 256);
    }
    EXPECT_GT(in_picture.back().line, in_picture.front().line);
    // Before the picture: no mode, no syncs.
    EXPECT_EQ(live.tunings.front().mode, "");
    EXPECT_EQ(live.tunings.front().sync, 0);
  }
}

TEST(LiveReception, AStartFromAReaderTakesAPictureWhoseVisWasLost) {
  const sim::Frame frame = SmoothPicture();
  sstv::Modulator modulator(kModeM1, kRate, kAmplitude);
  std::vector<float> picture;
  modulator.Header(picture);
  const auto vis = static_cast<std::ptrdiff_t>(picture.size());
  for (int n = 0; n < sstv::TimingOf(kModeM1).lines; ++n) modulator.Line(n, frame.bytes, picture);
  // A moment of silence where the VIS was, then the lines.
  picture.erase(picture.begin(), picture.begin() + vis);
  picture.insert(picture.begin(), kRate * 3 / 10, 0.0f);
  picture.resize(picture.size() + kRate / 2, 0.0f);

  Live live;
  live.session->Take(status::ToMessage(status::PictureStartRequest{"M1"}));
  live.StartReceiving();
  live.session->Take(status::ToMessage(status::PictureStartRequest{"NOPE"}));
  EXPECT_TRUE(live.pictures.empty()) << "not receiving yet, or no such mode";

  live.Hear(std::vector<float>(kRate / 10, 0.0f));
  live.session->Take(status::ToMessage(status::PictureStartRequest{"M1"}));
  ASSERT_EQ(live.pictures.size(), 1u) << "started at once";
  EXPECT_EQ(live.pictures[0].mode, "M1");
  EXPECT_EQ(live.pictures[0].vis, -1);

  live.Hear(picture);
  ASSERT_EQ(live.ends.size(), 1u);
  EXPECT_EQ(live.ends[0].lines, 256);
  EXPECT_EQ(live.pictures.size(), 1u);
  EXPECT_GT(Psnr(Assemble(live.stream, kModeM1), frame), 30);
}

}  // namespace
}  // namespace korva::test
