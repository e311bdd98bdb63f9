// FSK IDs heard while receiving, from the sound card and from a recording:
// each goes to the status channel after the picture it follows, and one
// without a picture goes there too. The session is driven directly, its
// time the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "converter/fsk_id_messages.h"
#include "converter/modes.h"
#include "converter/picture_messages.h"
#include "converter/tuning_messages.h"
#include "sstv/fsk_id.h"
#include "sstv/mode_timing.h"
#include "sstv/modulator.h"
#include "tests/sstv/sstv_test_support.h"
#include "tools/converter/converter_session.h"

namespace korva::test {
namespace {

using namespace std::chrono_literals;

constexpr int kAudioRate = 8000;

// A picture (or none) and the ID of `call` after it, then a second of quiet.
sstv::Audio Transmission(std::optional<int> mode, const std::string& call) {
  sstv::Modulator modulator(mode.value_or(0), kAudioRate);
  std::vector<float> audio(kAudioRate / 2, 0.0f);
  if (mode) {
    const sstv::ModeTiming& timing = sstv::TimingOf(*mode);
    const std::vector<float> picture = modulator.Picture(sstv::PixelView::Of(SmoothImage(timing.width, timing.height)));
    audio.insert(audio.end(), picture.begin(), picture.end());
  }
  modulator.FskId(call, audio);
  audio.resize(audio.size() + kAudioRate, 0.0f);
  return {std::move(audio), kAudioRate};
}

// The status messages' kinds in order, a heard call sign as "call DL1ABC"
// (the rows and what the converter hears left out).
std::vector<std::string> Heard(const sstv::Audio& audio, bool live) {
  std::vector<std::string> heard;
  sim::SessionOptions o;
  o.fast = true;
  o.first_delay = 0ms;
  o.interval = 1000s;
  if (live) {
    o.capture_rate = audio.rate;
  } else {
    o.recording = std::make_shared<sstv::Audio>(audio);
  }
  o.announce = [&](const status::Message& m) {
    if (m.kind == status::kCallKind) {
      heard.push_back("call " + status::HeardCallSignFrom(m).sign);
    } else if (m.kind != status::kRowsKind && m.kind != status::kTuningKind) {
      heard.push_back(m.kind);
    }
  };
  sim::ConverterSession session(o);
  sim::TimePoint now{};
  session.Feed(kReceiveStartBlock, now);
  if (live) {
    constexpr std::size_t kBlock = 1024;
    for (std::size_t at = 0; at < audio.samples.size(); at += kBlock) {
      session.AudioIn(std::span(audio.samples).subspan(at, std::min(kBlock, audio.samples.size() - at)));
    }
  } else {
    for (int step = 0; step < 1000; ++step) {
      session.Consume(session.Output(now).size());
      now += 10ms;
    }
  }
  return heard;
}

TEST(FskIdReception, TheSendersCallSignGoesToTheStatusChannelAfterItsPicture) {
  for (bool live : {true, false}) {
    SCOPED_TRACE(live ? "sound card" : "recording");
    EXPECT_EQ(Heard(Transmission(sstv::kRobot36, "DL1ABC/P"), live),
              (std::vector<std::string>{status::kPictureKind, status::kPictureEndKind, "call DL1ABC/P"}));
    EXPECT_EQ(Heard(Transmission(std::nullopt, "VK4/DL1ABC"), live), std::vector<std::string>{"call VK4/DL1ABC"});
  }
}

}  // namespace
}  // namespace korva::test
